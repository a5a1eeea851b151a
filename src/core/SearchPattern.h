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
    bool found() const { return start >= 0; }
};

// What the user looks for, ready to be matched against a paragraph's text, or a whole document's text with its
// paragraphs as lines. A match of whole words neither starts nor ends next to a letter, a digit or an underscore. In a
// regular expression ^ and $ match at every line's start and end; a match of no characters (a regular expression such
// as "x*") is no match. Plain text is looked for as it is, without a regular expression.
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

    // The first match in `text` that starts at or after `from`.
    TextMatch next(const QString& text, qsizetype from = 0) const;
    // The last match in `text` that starts before `before`, among the matches found from the start of the text.
    TextMatch previous(const QString& text, qsizetype before) const;
    // Whether `text` holds a match exactly at [start, end).
    bool matchesAt(const QString& text, qsizetype start, qsizetype end) const;
    // The number of matches in `text`; with `before`, of those starting before that offset.
    int count(const QString& text, qsizetype before = -1) const;
    // Every match in `text`, in order.
    QList<TextMatch> matches(const QString& text) const;
    // Calls `found` with every match in `text`, in order, until it returns false.
    void forEach(const QString& text, const std::function<bool(TextMatch)>& found) const;

    // Every match of `text`, in order, with what replaces it: `replacement` as written, or, for a regular
    // expression, with \0 to \9 standing for what the match and its groups captured and \\ for a backslash.
    struct Replacement {
        TextMatch match;
        QString text;
    };
    QList<Replacement> replacements(const QString& text, const QString& replacement) const;
    // What replaces the match at [start, end) of `text` (which matchesAt).
    QString replacementAt(const QString& text, qsizetype start, const QString& replacement) const;

private:
    TextMatch nextPlain(const QString& text, qsizetype from) const;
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
