#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringMatcher>

#include <functional>

namespace plotvane {

// How the words the user looks for are matched.
struct SearchOptions {
    bool matchCase = false;
    bool wholeWords = false; // a match neither starts nor ends inside a word
    bool regex = false;      // the words are a regular expression (Perl's syntax)
};

// Where a match lies in the text it was found in.
struct TextMatch {
    qsizetype start = -1;
    qsizetype end = -1;
    // No match was found because the regular expression is too complex for the text (see SearchEnd): there may be
    // one all the same.
    bool tooComplex = false;
    bool found() const { return start >= 0; }
};

// How a look through a text ended. PCRE gives up on a regular expression that backtracks past its limit on a text
// (such as "(a|aa)+e" on a long run of a's): the text from where it gave up was not searched, which is not the same
// as holding no match, and the user is told so.
enum class SearchEnd { Complete, TooComplex };

// What the user looks for, ready to be matched against a paragraph's text, or a whole document's text with its
// paragraphs as lines. A match of whole words neither starts nor ends next to a letter, a digit or an underscore. In a
// regular expression ^ and $ match at every line's start and end; a match of no characters is no match (a regular
// expression such as "x*" finds the runs of x, one of "x*|ab" finds "ab"). Plain text is looked for as it is, without
// a regular expression. Every look through a text says whether it was too complex for the regular expression.
class SearchPattern {
public:
    SearchPattern() = default;
    SearchPattern(const QString& text, SearchOptions options);

    const QString& text() const { return text_; }
    SearchOptions options() const { return options_; }
    bool isEmpty() const { return text_.isEmpty(); }
    // False for a regular expression that cannot be read; error() says why.
    bool isValid() const { return error_.isEmpty(); }
    // Why the regular expression cannot be read, for the user: "Not a valid pattern: missing closing parenthesis
    // at position 3".
    const QString& error() const { return error_; }
    // The same in parts, for a window that says it in its own words: "missing closing parenthesis", and 3 (-1 where
    // the error has no position in what the user wrote).
    const QString& errorReason() const { return errorReason_; }
    qsizetype errorPosition() const { return errorPosition_; }
    // Whether anything can be found: the pattern is neither empty nor broken.
    bool isUsable() const { return !isEmpty() && isValid(); }

    // The first match in `text` that starts at or after `from` (none, with `tooComplex`, when the text is too complex
    // for the regular expression from there).
    TextMatch next(const QString& text, qsizetype from = 0) const;
    // The last match in `text` that starts before `before`, among the matches found from the start of the text
    // (none, with `tooComplex`, when the text before `before` is too complex for the regular expression).
    TextMatch previous(const QString& text, qsizetype before) const;
    // Whether `text` holds a match exactly at [start, end).
    bool matchesAt(const QString& text, qsizetype start, qsizetype end) const;
    // The number of matches in `text`; with `before`, of those starting before that offset. `end`, when given, says
    // whether the text was too complex to count them all (the count is then of those found before that place).
    int count(const QString& text, qsizetype before = -1, SearchEnd* end = nullptr) const;
    // Every match in `text`, in order (with `end` as for count()).
    QList<TextMatch> matches(const QString& text, SearchEnd* end = nullptr) const;
    // Calls `found` with every match in `text`, in order, until it returns false. TooComplex when the text was too
    // complex for the regular expression before that: `found` was called for the matches before the place it gave
    // up.
    SearchEnd forEach(const QString& text, const std::function<bool(TextMatch)>& found) const;

    // Every match of `text`, in order, with what replaces it: `replacement` as written, or, for a regular
    // expression, with \0 to \9 standing for what the match and its groups captured and \\ for a backslash
    // (with `end` as for count()).
    struct Replacement {
        TextMatch match;
        QString text;
    };
    QList<Replacement> replacements(const QString& text, const QString& replacement, SearchEnd* end = nullptr) const;
    // What replaces the match at [start, end) of `text` (which matchesAt).
    QString replacementAt(const QString& text, qsizetype start, const QString& replacement) const;

private:
    TextMatch nextPlain(const QString& text, qsizetype from) const;
    // Calls `found` with each match of the regular expression in `text` from `from` on, until it returns false.
    // When the text is too complex, `failedFrom` tells where the look that gave up started.
    SearchEnd forEachRegex(const QString& text, qsizetype from,
                           const std::function<bool(const QRegularExpressionMatch&)>& found,
                           qsizetype* failedFrom = nullptr) const;
    bool isWholeWord(const QString& text, qsizetype start, qsizetype end) const;
    QString expand(const QRegularExpressionMatch& match, const QString& replacement) const;

    QString text_;
    SearchOptions options_;
    QString error_;
    QString errorReason_;
    qsizetype errorPosition_ = -1;
    QRegularExpression expression_; // a regular expression
    QStringMatcher plain_;          // plain text
};

} // namespace plotvane
