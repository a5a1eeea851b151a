#pragma once

#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace plotvane::snippets {

// Colours GML code as it is shown: keywords, literal values, built-in variables and constants, calls, strings
// (verbatim "@" and template "$" strings included), comments with their documentation tags, numbers and colour
// literals, and the directives at the start of a line. Display only: the document's text and formats are untouched,
// so what is written, printed or copied stays plain text. Every colour reads well (at least 4.5:1) on the yellow of
// the program's boxes.
class GmlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum class Token {
        Plain,
        Keyword,
        Literal,
        Variable,
        Constant,
        Call,
        String,
        Comment,
        DocTag,
        Number,
        Directive,
    };

    explicit GmlHighlighter(QTextDocument* document);

    // How tokens of each kind are drawn.
    static QTextCharFormat format(Token token);

protected:
    void highlightBlock(const QString& text) override;

private:
    struct Nesting;
    // Colours the token of code at `at` (not a space); returns where the next one may start, or -1 when the line ends
    // inside a construct that goes on to the next line (the block's state then says which). `nesting` holds the
    // template strings, expressions and braces open around `at`, innermost on top.
    int token(const QString& text, int at, Nesting& nesting, bool firstOnLine);
    // The text of the template string open at `at`: to its closing quote, to the brace that opens an expression, or
    // to the end of the line.
    int templateText(const QString& text, int at, Nesting& nesting);
    int comment(const QString& text, int from, bool documentation);
    int blockComment(const QString& text, int from, bool continued);
    int verbatimString(const QString& text, int from, QChar quote, bool continued);
    void mark(int from, int length, Token token);
};

} // namespace plotvane::snippets
