// The "GML Code" box of the snippet database window colours the code it shows: each kind of token in its colour, all
// of them readable on the box's yellow, and nothing of it in what is written, printed or copied.

#include "DatabaseWindow.h"
#include "Pixels.h"
#include "SnippetFixture.h"
#include "shell/Look.h"
#include "snippets/GmlHighlighter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

using namespace plotvane;
using namespace plotvane::snippets;
using namespace plotvane::test;
using Token = GmlHighlighter::Token;

// Registers the token kind with Qt's meta-type system so that the data rows below can carry it in
// a column and QFETCH can read it back.
Q_DECLARE_METATYPE(GmlHighlighter::Token)

namespace {

// How the character at `position` of the box is drawn: the highlighter's format there, or none.
QTextCharFormat drawnAt(QPlainTextEdit* box, int position) {
    // Format ranges of a layout count from the start of their own block, so the document position
    // is turned into an offset within its line. For example, position 17 in a block starting at 15
    // gives offset 2.
    const QTextBlock block = box->document()->findBlock(position);
    const int within = position - block.position();
    QTextCharFormat drawn;
    // A later range that covers the offset replaces an earlier one. If no range covers it, the
    // default format comes back, with no foreground brush set.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (within >= range.start && within < range.start + range.length)
            drawn = range.format;
    }
    return drawn;
}

// The one entry of a database, holding `code`.
QVariantList entryWithCode(const QString& code) {
    // ID 1, with the other text columns empty and the yes/no column ticked, as snippet() builds
    // it. The code under test is then the only text in the "GML Code" column.
    return snippet(1, QStringLiteral("Highlighted"), code);
}

// The background the code box is expected to paint, and the colour every token colour must stand
// out against.
const QColor yellow(255, 255, 0);

} // namespace

class GmlHighlighterTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test, so the boxes get the program's palette and fonts. The cast relies
    // on QTEST_MAIN having made a full QApplication.
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    // The test colours each row's code and then finds the first appearance of `token` in it. Each
    // token must therefore appear first at the place where its kind is expected; "exit" and "q"
    // appear only once, for example.
    void eachTokenHasItsColour_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("token"); // its first appearance in the code
        QTest::addColumn<Token>("kind");
        // The code and token are written as UTF-8 literals and turned into QString here, so the
        // rows stay short.
        const auto row = [](const char* name, const char* code, const char* token, Token kind) {
            QTest::newRow(name) << QString::fromUtf8(code) << QString::fromUtf8(token) << kind;
        };
        row("keyword", "if (hp > 0) { exit; }", "if", Token::Keyword);
        row("keyword later on the line", "if (hp > 0) { exit; }", "exit", Token::Keyword);
        // The older block words begin and end count as keywords, like the brace forms.
        row("older keyword", "begin hp = 1 end", "begin", Token::Keyword);
        // A name the user made up stays plain, while built-in names such as x, y and visible take
        // the variable colour in the rows below.
        row("a name of the user's", "var hp = 3;", "hp", Token::Plain);
        row("literal value", "self.visible = true;", "self", Token::Literal);
        row("literal after a dot", "self.visible = noone;", "noone", Token::Literal);
        row("built-in variable", "self.visible = true;", "visible", Token::Variable);
        // A numbered argument (argument15) and argument_count both take the variable colour.
        row("numbered argument", "return argument15 + argument_count;", "argument15", Token::Variable);
        row("argument count", "return argument15 + argument_count;", "argument_count", Token::Variable);
        row("call", "draw_text(8, 8, name);", "draw_text", Token::Call);
        row("call with a space", "draw_set_colour (c_red);", "draw_set_colour", Token::Call);
        row("colour constant", "draw_set_colour (c_red);", "c_red", Token::Constant);
        row("key constant", "if keyboard_check(vk_space) {}", "vk_space", Token::Constant);
        // A prefix such as c_ with nothing after it is not taken as a constant and stays plain.
        row("a prefix alone is no constant", "c_ = 1;", "c_", Token::Plain);
        row("version constant", "show_debug_message(GM_version);", "GM_version", Token::Constant);
        // The escaped quotes inside the string do not end it. The q after the closing quote must
        // come out plain, which proves the string ended at the right quote.
        row("string", "s = \"say \\\"hi\\\" now\"; q = 1;", "\"say \\\"hi\\\" now\"", Token::String);
        row("after a string with escaped quotes", "s = \"say \\\"hi\\\" now\"; q = 1;", "q", Token::Plain);
        row("verbatim string", "s = @\"C:\\path\\\"; q = 1;", "@\"C:\\path\\\"", Token::String);
        row("after a verbatim string", "s = @\"C:\\path\\\"; q = 1;", "q", Token::Plain);
        row("single-quoted string", "s = 'old'; q = 1;", "'old'", Token::String);
        row("verbatim single-quoted string", "s = @'it'; q = 1;", "@'it'", Token::String);
        // For a template string, only the text up to the opening brace is checked as string. The
        // expression inside the braces is checked as code in the next rows, and the text after the
        // closing brace as string again.
        row("template string", "s = $\"Score: {score + 1} pts\";", "$\"Score: ", Token::String);
        row("variable in a template", "s = $\"Score: {score + 1} pts\";", "score", Token::Variable);
        row("number in a template", "s = $\"Score: {score + 1} pts\";", "1", Token::Number);
        row("template after its expression", "s = $\"Score: {score + 1} pts\";", " pts\"", Token::String);
        // Words inside a line comment, such as "if", take the comment colour and not the keyword
        // colour.
        row("line comment", "x = 1; // if so", "// if so", Token::Comment);
        // In a documentation comment, the tag takes its own colour, while the text after it stays
        // in the comment colour.
        row("documentation comment", "/// @param {Real} speed how fast", "{Real} speed how fast", Token::Comment);
        row("documentation tag", "/// @param {Real} speed how fast", "@param", Token::DocTag);
        row("block comment", "x = 1; /* if */ y = 2;", "/* if */", Token::Comment);
        row("after a block comment", "x = 1; /* if */ y = 2;", "y", Token::Variable);
        // A block comment open at the end of one line keeps the next line in the comment colour
        // until its closing mark. The x after the mark is code again.
        row("block comment over lines", "/* first\nif second */ x = 1;", "if second", Token::Comment);
        row("after a block comment over lines", "/* first\nif second */ x = 1;", "x", Token::Variable);
        row("documentation block tag", "/** @return {Real}\n  the speed */", "@return", Token::DocTag);
        // A verbatim string can run over a line break. Its second line is still string up to the
        // closing quote.
        row("verbatim string over lines", "s = @\"one\ntwo\" + x;", "two\"", Token::String);
        row("after a verbatim string over lines", "s = @\"one\ntwo\" + x;", "x", Token::Variable);
        row("whole number", "n = 42;", "42", Token::Number);
        row("decimal", "n = 1.5;", "1.5", Token::Number);
        row("leading point", "n = .5;", ".5", Token::Number);
        row("separators", "n = 1_000_000;", "1_000_000", Token::Number);
        row("hexadecimal with $", "c = $FF00FF;", "$FF00FF", Token::Number);
        row("hexadecimal with 0x", "c = 0x1F;", "0x1F", Token::Number);
        row("binary", "c = 0b1010;", "0b1010", Token::Number);
        row("colour literal", "c = #FF00FF;", "#FF00FF", Token::Number);
        // After "[#", the # starts an accessor and not a colour literal, so the 1 after it is
        // still a number.
        row("accessor is no colour", "v = grid[# 1, 2];", "1", Token::Number);
        row("macro", "#macro SPEED 4", "#macro", Token::Directive);
        row("macro name", "#macro SPEED 4", "SPEED", Token::Constant);
        row("macro value", "#macro SPEED 4", "4", Token::Number);
        row("region", "#region Movement", "#region", Token::Directive);
        // The text after #region takes the comment colour.
        row("region name", "#region Movement", "Movement", Token::Comment);
        row("end of region", "x = 1;\n#endregion", "#endregion", Token::Directive);
        // What a template's expression holds is code, whatever braces and quotes it holds, over lines too.
        row("string with a brace in a template", "s = $\"{ \"}\" + name } pts\";", "pts", Token::String);
        // The braces of a struct literal inside a template's expression do not close the template.
        // The text after the expression's own closing brace is string again.
        row("braces in a template", "s = $\"{ f({a: 1}) } pts\";", "pts", Token::String);
        // A template inside a template's expression is coloured like one at top level. Its inner
        // expression is code, and the outer string resumes after it.
        row("template in a template", "s = $\"{ $\"{hp}\" } pts\";", "pts", Token::String);
        row("variable in a template in a template", "s = $\"{ $\"{health}\" } pts\";", "health", Token::Variable);
        // A block comment inside a template expression can run over lines and hold a closing
        // brace. The brace inside the comment does not end the expression.
        row("block comment over lines in a template", "s = $\"{lives /* the\ncount } */ + 1} left\";", "left",
            Token::String);
        row("number after a block comment in a template", "s = $\"{lives /* the\ncount } */ + 1} left\";", "1",
            Token::Number);
        row("verbatim string over lines in a template", "s = $\"Name: {@\"first\nsecond\" + x} done\";", "done",
            Token::String);
        row("variable after a verbatim string in a template", "s = $\"Name: {@\"first\nsecond\" + x} done\";", "x",
            Token::Variable);
        // A template expression still open at the end of its line leaves the next line coloured as
        // code, so x there takes the variable colour.
        row("template not closed on its line", "s = $\"{ hp\nx = 1;", "x", Token::Variable);
    }
    // Goes through the whole window: the database holds the row's code, the menu opens the window,
    // and the "GML Code" box is checked character by character against the highlighter's format
    // for the expected kind.
    void eachTokenHasItsColour() {
        QFETCH(QString, code);
        QFETCH(QString, token);
        QFETCH(Token, kind);
        DatabaseFixture f;
        createDatabase(f.database(), {entryWithCode(code)});
        f.open();
        // Field 2 is the "GML Code" column, shown in a QPlainTextEdit. The other fields are line
        // edits.
        auto* box = qobject_cast<QPlainTextEdit*>(f.field(2));
        QVERIFY(box);
        const QString shown = box->toPlainText();
        // The search finds the first appearance of the token, which the rows are written to rely
        // on.
        const int at = int(shown.indexOf(token));
        // If the token is missing from the text, its first 80 characters are printed with the
        // failure.
        QVERIFY2(at >= 0, qPrintable(token.left(80)));
        const QTextCharFormat expected = GmlHighlighter::format(kind);
        for (int i = at; i < at + token.size(); ++i) {
            // Spaces are skipped, so a token that holds spaces (a comment, a string) is checked
            // only on the characters that are drawn visibly.
            if (shown.at(i).isSpace())
                continue;
            const QTextCharFormat drawn = drawnAt(box, i);
            QCOMPARE(drawn.foreground(), expected.foreground());
            // Only the foreground and whether the weight is bold are compared. Any weight other
            // than Bold counts as not bold on both sides.
            QCOMPARE(drawn.fontWeight() == QFont::Bold, expected.fontWeight() == QFont::Bold);
        }
    }

    // Template strings nested as deeply as an imported file may hold are coloured in one pass, however deep: the
    // innermost expression, the strings closing around it and the code after them. (On the highlighter's own
    // document: the window adds Qt's layout of one very long line, which snippets_bench measures.)
    void deepNestingIsColouredInOnePass_data() {
        // Each row gives the text that opens one level of nesting and the text that closes it,
        // with and without spaces inside the braces.
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::newRow("close together") << QStringLiteral("$\"{") << QStringLiteral("}\"");
        QTest::newRow("spaced") << QStringLiteral("$\"{ ") << QStringLiteral(" }\"");
    }
    void deepNestingIsColouredInOnePass() {
        QFETCH(QString, open);
        QFETCH(QString, close);
        // At this depth the "close together" row builds a line of 4 + 300000 + 1 + 200000 + 8 =
        // 500013 characters, and the "spaced" row 700013.
        constexpr int depth = 100000;
        const QString code = QStringLiteral("s = ") + open.repeated(depth) + QLatin1Char('x') + close.repeated(depth) +
                             QStringLiteral("; y = 1;");
        // A bare document with no widget, so only the highlighter's own work is measured.
        QTextDocument document(code);
        GmlHighlighter highlighter(&document);
        // Colours the whole document now, without waiting for the event loop.
        highlighter.rehighlight();
        // The code has no line break, so everything lies in the first block.
        const QTextBlock block = document.firstBlock();
        // The same lookup as drawnAt, but on the first block of the bare document.
        const auto drawn = [&](int position) {
            QTextCharFormat format;
            for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
                if (position >= range.start && position < range.start + range.length)
                    format = range.format;
            }
            return format.foreground();
        };
        const auto colour = [](Token kind) { return GmlHighlighter::format(kind).foreground(); };
        // Position 4 is the $ of the outermost template, just after "s = ".
        QCOMPARE(drawn(4), colour(Token::String));
        // The only x in the code is the innermost expression.
        QCOMPARE(drawn(int(code.indexOf(QLatin1Char('x')))), colour(Token::Variable));
        // The last quote is the one that closes the outermost template.
        QCOMPARE(drawn(int(code.lastIndexOf(QLatin1Char('"')))), colour(Token::String));
        // The y and the 1 occur only in the code after all the templates have closed.
        QCOMPARE(drawn(int(code.indexOf(QLatin1Char('y')))), colour(Token::Variable));
        QCOMPARE(drawn(int(code.lastIndexOf(QLatin1Char('1')))), colour(Token::Number));
    }

    // Every colour stands out from the box's yellow as body text should (4.5:1), and differs from the others'.
    void everyColourReadsOnTheYellowBox() {
        DatabaseFixture f;
        createDatabase(f.database(), {entryWithCode(QStringLiteral("x = 1;"))});
        f.open();
        // The background the box is seen to paint must be yellow, since the contrast below is
        // reckoned against that colour.
        QCOMPARE(seenColours(f.field(2)).background, yellow);
        QList<QRgb> seen;
        // Nine kinds are checked: each one's colour must reach a contrast of 4.5 against yellow,
        // and no two of them may share an RGB value.
        for (Token kind : {Token::Keyword, Token::Literal, Token::Variable, Token::Constant, Token::Call, Token::String,
                           Token::Comment, Token::Number, Token::Directive}) {
            const QColor colour = GmlHighlighter::format(kind).foreground().color();
            QVERIFY2(contrast(colour, yellow) >= 4.5, qPrintable(colour.name()));
            QVERIFY2(!seen.contains(colour.rgb()), qPrintable(colour.name()));
            seen << colour.rgb();
        }
    }

    // Typing into the box colours the new code at once; what is written, printed and copied is the text alone.
    void colouringIsForTheEyeOnly() {
        DatabaseFixture f;
        // An entry with empty code, so the box holds only what is typed.
        createDatabase(f.database(), {entryWithCode(QString())});
        f.open();
        auto* box = qobject_cast<QPlainTextEdit*>(f.field(2));
        // Typing through key events, rather than setting the text, shows that colouring follows
        // edits at once.
        type(box, QStringLiteral("if (hp <= 0) {\n  instance_destroy(); // gone\n}"));
        // Position 0 is the "if" that starts the typed code.
        QCOMPARE(drawnAt(box, 0).foreground(), GmlHighlighter::format(Token::Keyword).foreground());
        const int call = int(box->toPlainText().indexOf(QLatin1String("instance_destroy")));
        QCOMPARE(drawnAt(box, call).foreground(), GmlHighlighter::format(Token::Call).foreground());

        box->selectAll();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), box->toPlainText());
        // The HTML may be left off the clipboard. When it is present, it must not carry the
        // keyword, call or comment colour. The colours are compared without regard to case,
        // because name() gives "#rrggbb" in lower case.
        if (copied->hasHtml()) {
            for (Token kind : {Token::Keyword, Token::Call, Token::Comment})
                QVERIFY(!copied->html().contains(GmlHighlighter::format(kind).foreground().color().name(),
                                                 Qt::CaseInsensitive));
        }

        f.click(QStringLiteral("cmdUpdate"));
        // Writing through cmdUpdate stores the code with the box's line breaks turned into CRLF,
        // and with no formatting.
        QCOMPARE(DirectSql(f.database()).rows().first().value(2).toString(),
                 QStringLiteral("if (hp <= 0) {\r\n  instance_destroy(); // gone\r\n}"));
        // Command1 sends the entry to the main window's default document. The code must appear
        // there under "GML Code:" as the same plain CRLF text.
        f.click(QStringLiteral("Command1"));
        QVERIFY(f.main->defaultDocumentText().contains(
            QStringLiteral("GML Code:\r\nif (hp <= 0) {\r\n  instance_destroy(); // gone\r\n}\r\n")));
        // No message box may be shown anywhere along the way.
        QVERIFY(f.messages().isEmpty());
    }
};

// QTEST_MAIN builds a QApplication, which the window and the look above need.
QTEST_MAIN(GmlHighlighterTest)
#include "tst_gmlhighlighter.moc"
