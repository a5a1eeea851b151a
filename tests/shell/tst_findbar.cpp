// Finding and replacing in the active document window with the find bar, Undo and Redo on the Edit menu.

#include "DocumentText.h"
#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "launcher/Form1.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace plotvane;
using namespace plotvane::test;

namespace {

// A new document window holding `rtf`, the caret at the start of the text.
RichTextBox* documentWith(ShellFixture& f, const QByteArray& rtf) {
    RichTextBox* box = f.newDocument();
    if (!qobject_cast<frmDocument*>(box->parentWidget())->loadRtf(rtf))
        qFatal("the fixture is not RTF the program reads");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    return box;
}

// A new document window holding `text` (LF between paragraphs), the caret at the start.
RichTextBox* documentWithText(ShellFixture& f, const QString& text) {
    RichTextBox* box = f.newDocument();
    box->insertPlainText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    return box;
}

// A new document window of 20,000 paragraphs, each of them with "shore", then `last`; the caret at the start.
RichTextBox* longDocument(ShellFixture& f, const QString& last) {
    RichTextBox* box = f.newDocument();
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    for (int i = 0; i < 20000; ++i)
        cursor.insertText(QStringLiteral("Paragraph %1 of a long chapter about the sea and the shore.\n").arg(i));
    cursor.insertText(last);
    cursor.endEditBlock();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    return box;
}

// A new document window holding one paragraph of `lines` lines joined by line breaks (\line in RTF), each of them
// with "shore"; the caret at the start.
RichTextBox* longParagraph(ShellFixture& f, int lines) {
    RichTextBox* box = f.newDocument();
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("Line %1 of a long paragraph about the sea and the shore.").arg(i);
    QTextCursor(box->document()).insertText(text.join(QChar::LineSeparator));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    return box;
}

// What is wrong with the marks of the one-paragraph document in `box`, or nothing: each mark is one of `matches`
// (every match in the paragraph, as [start, end)), near the lines shown, and every match on the lines shown, those
// cut by the edges too, is marked. A line cut by an edge by less than a pixel may be marked or not.
QString marksAgainstScreen(const RichTextBox* box, const QList<QPair<int, int>>& matches) {
    const auto lineAt = [box](int y, QTextCursor::MoveOperation step, QTextCursor::MoveOperation toEdge) {
        QTextCursor cursor = box->cursorForPosition(QPoint(1, y));
        cursor.movePosition(step);
        cursor.movePosition(toEdge);
        return cursor.position();
    };
    const int height = box->viewport()->height();
    const int mustFrom = lineAt(1, QTextCursor::NoMove, QTextCursor::StartOfLine);
    const int mustTo = lineAt(height - 2, QTextCursor::NoMove, QTextCursor::EndOfLine);
    const int mayFrom = lineAt(1, QTextCursor::Up, QTextCursor::StartOfLine);
    const int mayTo = lineAt(height - 2, QTextCursor::Down, QTextCursor::EndOfLine);
    QList<QPair<int, int>> marked;
    for (const auto& mark : box->marks())
        marked << mark;
    for (const QPair<int, int>& mark : std::as_const(marked)) {
        if (!matches.contains(mark))
            return QStringLiteral("%1-%2 is marked and no match").arg(mark.first).arg(mark.second);
        if (mark.second <= mayFrom || mark.first >= mayTo)
            return QStringLiteral("%1-%2 is marked and not shown: the lines shown hold %3-%4")
                .arg(mark.first)
                .arg(mark.second)
                .arg(mustFrom)
                .arg(mustTo);
    }
    for (const QPair<int, int>& match : matches) {
        if (match.second > mustFrom && match.first < mustTo && !marked.contains(match))
            return QStringLiteral("%1-%2 is shown and not marked").arg(match.first).arg(match.second);
    }
    return {};
}

QString markedText(const RichTextBox* box, const std::pair<int, int>& mark) {
    return box->document()->toPlainText().mid(mark.first, mark.second - mark.first);
}

// What is wrong with how the marks of `box` look, or nothing: every mark wholly on the screen shows the text in black
// on yellow in the upper and the lower half of its line (the selected one shows the selection's colours).
QString marksOnScreen(RichTextBox* box) {
    const QImage screen = box->viewport()->grab().toImage();
    const QRect shown(QPoint(0, 0), screen.size() / screen.devicePixelRatio());
    for (const auto& [markStart, markEnd] : box->marks()) {
        QTextCursor start(box->document());
        start.setPosition(markStart);
        QTextCursor end(box->document());
        end.setPosition(markEnd);
        const QRect left = box->cursorRect(start);
        const QRect right = box->cursorRect(end);
        if (markStart == box->textCursor().selectionStart())
            continue; // selected: in the colours of the selection
        if (left.top() != right.top() || !shown.contains(left) || !shown.contains(right))
            continue; // over two lines, or cut by an edge
        const QRect place(left.right() + 1, left.top(), right.left() - left.right() - 1, left.height());
        for (const QRect& half :
             {place.adjusted(0, 0, 0, -place.height() / 2), place.adjusted(0, place.height() / 2, 0, 0)}) {
            bool yellow = false;
            bool black = false;
            for (int y = half.top(); y <= half.bottom(); ++y) {
                for (int x = half.left(); x <= half.right(); ++x) {
                    const QColor colour = screen.pixelColor(QPoint(x, y) * screen.devicePixelRatio());
                    yellow = yellow || colour == QColor(255, 255, 0);
                    black = black || colour.lightness() < 100;
                }
            }
            if (!yellow || (!black && half.top() == place.top()))
                return QStringLiteral("the mark of %1-%2 at %3,%4 shows no %5")
                    .arg(markStart)
                    .arg(markEnd)
                    .arg(half.left())
                    .arg(half.top())
                    .arg(yellow ? QStringLiteral("text") : QStringLiteral("yellow"));
        }
    }
    return {};
}

QWidget* findBar(const ShellFixture& f) {
    return f.main->findChild<QWidget*>(QStringLiteral("findBar"));
}

QLineEdit* findBox(const ShellFixture& f) {
    return find<QLineEdit>(f.main.get(), "txtFind");
}

QString status(const ShellFixture& f) {
    return find<QLabel>(f.main.get(), "lblFindStatus")->text();
}

// Ctrl+F (or Ctrl+H) in the document, then the words typed into the find box.
void findByTyping(ShellFixture& f, RichTextBox* box, const QString& words, Qt::Key shortcut = Qt::Key_F) {
    QTest::keyClick(box, shortcut, Qt::ControlModifier);
    QLineEdit* txtFind = findBox(f);
    QVERIFY(txtFind->hasFocus());
    QTest::keyClick(txtFind, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(txtFind, Qt::Key_Delete);
    QTest::keyClicks(txtFind, words);
}

void tick(const ShellFixture& f, const char* name, bool on) {
    auto* check = find<QCheckBox>(f.main.get(), QString::fromLatin1(name));
    if (check->isChecked() != on)
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
}

// The selection as [start, end) and its text.
QString selection(const RichTextBox* box) {
    const QTextCursor cursor = box->textCursor();
    return QStringLiteral("%1-%2 %3")
        .arg(cursor.selectionStart())
        .arg(cursor.selectionEnd())
        .arg(cursor.selectedText());
}

// A paragraph that PCRE gives up on for "(a|aa)+e" (the tries double with each "a"), though "a+e" finds its "ae".
QString tooComplexParagraph() {
    return QString(60, QLatin1Char('a')) + QStringLiteral(" x ae");
}

// Ctrl+H, the pattern typed into the find box and `replacement` pasted into the replace box (which keeps a pasted
// line break), then Replace All.
void replaceAllWith(ShellFixture& f, RichTextBox* box, const QString& words, const QString& replacement) {
    findByTyping(f, box, words, Qt::Key_H);
    auto* txtReplace = find<QLineEdit>(f.main.get(), "txtReplace");
    QApplication::clipboard()->setText(replacement);
    txtReplace->setFocus();
    QTest::keyClick(txtReplace, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(txtReplace, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(txtReplace->text(), replacement);
    click(f.main.get(), "cmdReplaceAll");
}

} // namespace

class FindBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Enter, Shift+Enter, F3, Shift+F3 and the bar's buttons go from match to match and round the end of the text.
    void findNextAndPreviousGoRoundTheText() {
        ShellFixture f;
        RichTextBox* box = documentWithText(f, QStringLiteral("one two one\nthree one"));
        QVERIFY(findBar(f)->isHidden());
        findByTyping(f, box, QStringLiteral("one"));
        QVERIFY(findBar(f)->isVisible());
        QCOMPARE(selection(box), QStringLiteral("0-3 one"));
        QTRY_COMPARE(status(f), QStringLiteral("1 of 3"));

        QLineEdit* txtFind = findBox(f);
        QTest::keyClick(txtFind, Qt::Key_Return);
        QCOMPARE(selection(box), QStringLiteral("8-11 one"));
        QTRY_COMPARE(status(f), QStringLiteral("2 of 3"));
        QTest::keyClick(txtFind, Qt::Key_F3);
        QCOMPARE(selection(box), QStringLiteral("18-21 one"));
        QTRY_COMPARE(status(f), QStringLiteral("3 of 3"));
        click(f.main.get(), "cmdFindNext");
        QCOMPARE(selection(box), QStringLiteral("0-3 one"));
        QCOMPARE(status(f), QStringLiteral("Wrapped to the top"));

        QTest::keyClick(txtFind, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(selection(box), QStringLiteral("18-21 one"));
        QCOMPARE(status(f), QStringLiteral("Wrapped to the bottom"));
        click(f.main.get(), "cmdFindPrevious");
        QCOMPARE(selection(box), QStringLiteral("8-11 one"));
        QTRY_COMPARE(status(f), QStringLiteral("2 of 3"));
        // The keys work from the document too, with the bar's words.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(selection(box), QStringLiteral("0-3 one"));
        QTRY_COMPARE(status(f), QStringLiteral("1 of 3"));
        f.trigger("mnuEditFindNext");
        QCOMPARE(selection(box), QStringLiteral("8-11 one"));
        QCOMPARE(box->toPlainText(), QStringLiteral("one two one\nthree one")); // finding changes nothing
    }

    // The bar hands its choices to the matcher (tst_searchpattern holds the cases of matching itself).
    void matchingFollowsTheChoices_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QStringList>("found"); // the selections of Find Next from the start, in turn
        QTest::newRow("match case") << "Lamp lamp LAMP"
                                    << "lamp" << true << false << false << QStringList{"5-9 lamp"};
        QTest::newRow("whole words") << "lamplight lamp lamps, lamp."
                                     << "lamp" << false << true << false << QStringList{"10-14 lamp", "22-26 lamp"};
        QTest::newRow("regex") << "cat cot cut"
                               << "c[ao]t" << false << false << true << QStringList{"0-3 cat", "4-7 cot"};
        QTest::newRow("regex, whole words, match case")
            << "Tide tides tide Tides"
            << "[Tt]ide" << true << true << true << QStringList{"0-4 Tide", "11-15 tide"};
        QTest::newRow("a match of nothing is no match") << "abc"
                                                        << "x*" << false << false << true << QStringList{};
    }
    void matchingFollowsTheChoices() {
        QFETCH(QString, text);
        QFETCH(QString, words);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(bool, regex);
        QFETCH(QStringList, found);
        ShellFixture f;
        RichTextBox* box = documentWithText(f, text);
        f.trigger("mnuEditFind");
        tick(f, "chkMatchCase", matchCase);
        tick(f, "chkWholeWords", wholeWords);
        tick(f, "chkRegex", regex);
        findByTyping(f, box, words);
        // What typing finds with a regular expression is looked for on another thread: it shows a moment later.
        if (found.isEmpty()) {
            QTRY_COMPARE(status(f), QStringLiteral("Not found"));
            QCOMPARE(box->textCursor().hasSelection(), false);
            return;
        }
        QTRY_COMPARE(selection(box), found.first());
        for (qsizetype i = 1; i <= found.size(); ++i) {
            QTRY_COMPARE(status(f), QStringLiteral("%1 of %2").arg(i).arg(found.size()));
            QTest::keyClick(findBox(f), Qt::Key_Return);
            QCOMPARE(selection(box), found[i % found.size()]);
        }
        QCOMPARE(status(f), QStringLiteral("Wrapped to the top"));
    }

    // Typing finds as it goes, from where the caret was when the bar opened, and marks every match shown.
    void typingFindsIncrementallyAndMarksTheMatchesShown() {
        ShellFixture f;
        RichTextBox* box = documentWithText(f, QStringLiteral("A lane, a lamp, a lantern and a lamp."));
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(box, Qt::Key_Right); // after "A lane, "
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
        QLineEdit* txtFind = findBox(f);
        QTest::keyClicks(txtFind, QStringLiteral("la"));
        QCOMPARE(selection(box), QStringLiteral("10-12 la"));
        QTRY_VERIFY(box->marks().size() == 4); // "la" four times
        QTest::keyClicks(txtFind, QStringLiteral("m"));
        QCOMPARE(selection(box), QStringLiteral("10-13 lam"));
        QTRY_COMPARE(status(f), QStringLiteral("1 of 2"));
        QTRY_COMPARE(box->marks().size(), 2);
        for (const auto& mark : box->marks())
            QCOMPARE(markedText(box, mark).toLower(), QStringLiteral("lam"));
        QTest::keyClicks(txtFind, QStringLiteral("x"));
        QCOMPARE(status(f), QStringLiteral("Not found"));
        QVERIFY(!box->textCursor().hasSelection());
        QCOMPARE(box->textCursor().position(), 8); // back where the typing started
        QTRY_VERIFY(box->marks().isEmpty());
        QTest::keyClick(txtFind, Qt::Key_Backspace);
        QCOMPARE(selection(box), QStringLiteral("10-13 lam"));

        // Escape closes the bar, takes the marks away and gives the text the keyboard, the match still selected.
        QTest::keyClick(txtFind, Qt::Key_Escape);
        QVERIFY(findBar(f)->isHidden());
        QVERIFY(box->hasFocus());
        QVERIFY(box->marks().isEmpty());
        QCOMPARE(selection(box), QStringLiteral("10-13 lam"));
        QCOMPARE(box->toPlainText(), QStringLiteral("A lane, a lamp, a lantern and a lamp."));

        // Text typed before the marks moves them with their words at once; a mark the typing touches goes at once.
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(box->marks().size(), 2);
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("Oh, "));
        QCOMPARE(box->marks(), (RichTextBox::Marks{{14, 17}, {36, 39}}));
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Backspace); // "lamp." becomes "la"
        QCOMPARE(box->marks(), (RichTextBox::Marks{{14, 17}}));
        QCOMPARE(markedText(box, box->marks().first()), QStringLiteral("lam"));
    }

    // The find box starts with the words selected in the document; the close button closes as Escape does.
    void selectedWordsGoIntoTheFindBox() {
        ShellFixture f;
        RichTextBox* box = documentWithText(f, QStringLiteral("the old mill and the old well"));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(box, Qt::Key_Right);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(findBox(f)->text(), QStringLiteral("old mill"));
        QCOMPARE(findBox(f)->selectedText(), QStringLiteral("old mill")); // typing replaces it
        QTRY_COMPARE(box->marks().size(), 1);
        click(f.main.get(), "cmdFindClose");
        QVERIFY(findBar(f)->isHidden());
        QVERIFY(box->hasFocus());
    }

    void aBrokenPatternIsReportedAndChangesNothing() {
        ShellFixture f;
        RichTextBox* box = documentWithText(f, QStringLiteral("(lamp) lamp"));
        const int undoSteps = box->document()->availableUndoSteps();
        QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
        tick(f, "chkRegex", true);
        findByTyping(f, box, QStringLiteral("(lamp"));
        QVERIFY2(status(f).startsWith(QStringLiteral("Not a valid pattern: missing closing parenthesis")),
                 qPrintable(status(f)));
        QVERIFY(!box->textCursor().hasSelection());
        QVERIFY(box->marks().isEmpty());
        type(find<QLineEdit>(f.main.get(), "txtReplace"), QStringLiteral("x"));
        click(f.main.get(), "cmdReplaceAll");
        click(f.main.get(), "cmdReplace");
        QTest::keyClick(findBox(f), Qt::Key_Return);
        QCOMPARE(box->toPlainText(), QStringLiteral("(lamp) lamp"));
        QCOMPARE(box->document()->availableUndoSteps(), undoSteps);
        QVERIFY(status(f).startsWith(QStringLiteral("Not a valid pattern")));
        // Without regular expressions the same words are plain text.
        tick(f, "chkRegex", false);
        QCOMPARE(selection(box), QStringLiteral("0-5 (lamp"));
    }

    // Replace All changes every match in one step of the undo history; each replacement looks like what it replaced.
    void replaceAllIsOneUndoStepAndKeepsTheLook() {
        ShellFixture f;
        RichTextBox* box = documentWith(
            f, "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0 {\\b Mara} met {\\i\\ul Mara}\\par and mara\\par}");
        const QString before = box->toPlainText();
        QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
        QLineEdit* txtReplace = find<QLineEdit>(f.main.get(), "txtReplace");
        QVERIFY(txtReplace->isVisible());
        QTest::keyClicks(findBox(f), QStringLiteral("mara"));
        type(txtReplace, QStringLiteral("Ilse"));
        click(f.main.get(), "cmdReplaceAll");
        QCOMPARE(box->toPlainText(), QStringLiteral("Ilse met Ilse\nand Ilse"));
        QCOMPARE(status(f), QStringLiteral("Replaced 3"));
        QCOMPARE(formatAt(box->document(), 0).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(box->document(), 3).fontWeight(), int(QFont::Bold));
        QVERIFY(!formatAt(box->document(), 4).font().bold());
        QVERIFY(formatAt(box->document(), 9).fontItalic() && formatAt(box->document(), 9).fontUnderline());
        QVERIFY(formatAt(box->document(), 12).fontItalic());
        QVERIFY(!formatAt(box->document(), 18).fontItalic() &&
                formatAt(box->document(), 18).fontWeight() != QFont::Bold);

        f.trigger("mnuEditUndo");
        QCOMPARE(box->toPlainText(), before);
        QCOMPARE(formatAt(box->document(), 0).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(box->document(), 9).fontItalic());
        f.trigger("mnuEditRedo");
        QCOMPARE(box->toPlainText(), QStringLiteral("Ilse met Ilse\nand Ilse"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), before);
    }

    // The replace box's captures reach the document (tst_searchpattern holds the cases of what they stand for).
    void aRegexReplacementUsesTheCaptures_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("told");
        QTest::newRow("groups swapped") << "(\\w+), (\\w+)"
                                        << "\\2 \\1"
                                        << "John Smith\nJane Doe"
                                        << "Replaced 2";
        QTest::newRow("nothing to replace") << "Brown"
                                            << "x"
                                            << "Smith, John\nDoe, Jane"
                                            << "Not found";
    }
    void aRegexReplacementUsesTheCaptures() {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QFETCH(QString, told);
        ShellFixture f;
        RichTextBox* box = documentWithText(f, QStringLiteral("Smith, John\nDoe, Jane"));
        f.trigger("mnuEditReplace");
        tick(f, "chkRegex", true);
        tick(f, "chkMatchCase", true);
        QTest::keyClicks(findBox(f), pattern);
        type(find<QLineEdit>(f.main.get(), "txtReplace"), replacement);
        click(f.main.get(), "cmdReplaceAll");
        QCOMPARE(box->toPlainText(), expected);
        QCOMPARE(status(f), told);
    }

    // Replace All replaces each match there was when it began, once, whatever the replacement brings (a line break
    // that makes a new paragraph holding the words again, the words themselves, captures), in one undo step.
    void replaceAllReplacesEachMatchThereWasOnce_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("told");
        QTest::newRow("a line break before the words") << "Chapter one. Chapter two."
                                                       << "Chapter" << false << "\nChapter"
                                                       << "\nChapter one. \nChapter two."
                                                       << "Replaced 2";
        QTest::newRow("line breaks around the words") << "Chapter one.\nChapter two."
                                                      << "Chapter" << false << "\nChapter\n"
                                                      << "\nChapter\n one.\n\nChapter\n two."
                                                      << "Replaced 2";
        QTest::newRow("the words twice") << "a b a"
                                         << "a" << false << "aa"
                                         << "aa b aa"
                                         << "Replaced 2";
        QTest::newRow("regex: a group on a line of its own") << "one two\nthree"
                                                             << "^(\\w+)" << true << "\\1\n\\1"
                                                             << "one\none two\nthree\nthree"
                                                             << "Replaced 2";
        QTest::newRow("regex: the match before a line break") << "ab\nb"
                                                              << "b$" << true << "b\nab"
                                                              << "ab\nab\nb\nab"
                                                              << "Replaced 2";
        QTest::newRow("regex: runs, never a match of nothing") << "axxbx"
                                                               << "x*" << true << "\n-"
                                                               << "a\n-b\n-"
                                                               << "Replaced 2";
        QTest::newRow("regex: only matches of nothing") << "one\ntwo"
                                                        << "^|$" << true << "\n"
                                                        << "one\ntwo"
                                                        << "Not found";
    }
    void replaceAllReplacesEachMatchThereWasOnce() {
        QFETCH(QString, text);
        QFETCH(QString, words);
        QFETCH(bool, regex);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QFETCH(QString, told);
        ShellFixture f;
        RichTextBox* box = documentWithText(f, text);
        const int undoSteps = box->document()->availableUndoSteps();
        f.trigger("mnuEditReplace");
        tick(f, "chkRegex", regex);
        replaceAllWith(f, box, words, replacement);
        QCOMPARE(box->toPlainText(), expected);
        QCOMPARE(status(f), told);
        if (expected == text) {
            QCOMPARE(box->document()->availableUndoSteps(), undoSteps);
            return;
        }
        f.trigger("mnuEditUndo");
        QCOMPARE(box->toPlainText(), text);
    }

    // Replace All over a large document shows its progress; Cancel leaves the document as it was, with nothing to
    // undo, and says so.
    void replaceAllOverALargeDocumentCanBeCancelled() {
        ShellFixture f;
        RichTextBox* box = longDocument(f, QStringLiteral("The end of the shore."));
        const QString before = box->toPlainText();
        const int undoSteps = box->document()->availableUndoSteps();
        const qsizetype calls = f.dialogs.calls().size();
        f.dialogs.cancelProgressAt(1);
        replaceAllWith(f, box, QStringLiteral("shore"), QStringLiteral("coast"));
        QCOMPARE(f.dialogs.calls().size(), calls + 1);
        QCOMPARE(f.dialogs.calls().last().kind, ScriptedDialogs::Kind::Progress);
        QCOMPARE(status(f), QStringLiteral("Replace All cancelled: nothing replaced"));
        QCOMPARE(box->document()->availableUndoSteps(), undoSteps);
        QVERIFY(box->toPlainText() == before);

        // Not cancelled, it replaces every match as one step.
        click(f.main.get(), "cmdReplaceAll");
        QCOMPARE(f.dialogs.calls().size(), calls + 2);
        QCOMPARE(status(f), QStringLiteral("Replaced 20,001"));
        QVERIFY(!box->toPlainText().contains(QStringLiteral("shore")));
        QCOMPARE(box->document()->blockCount(), 20001);
        f.trigger("mnuEditUndo");
        QVERIFY(box->toPlainText() == before);
    }

    // A paragraph that PCRE gives up on for a regular expression is named, never reported as holding no match: by
    // the find as the user types, by Find Next going past it, and by Replace All, which leaves it as it was.
    void aParagraphTooComplexForThePatternIsNamed_data() {
        QTest::addColumn<QStringList>("paragraphs");
        QTest::addColumn<QString>("command"); // what the user does after typing the pattern
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("after");
        const QString hard = tooComplexParagraph();
        QTest::newRow("typed, nothing else found") << QStringList{QStringLiteral("no match"), hard} << QString()
                                                   << "Not found elsewhere: pattern too complex for paragraph 2"
                                                   << QString() << QStringList{QStringLiteral("no match"), hard};
        QTest::newRow("typed, a match before it")
            << QStringList{QStringLiteral("an ae"), hard} << QString() << "1 of 1; pattern too complex for paragraph 2"
            << "3-5 ae" << QStringList{QStringLiteral("an ae"), hard};
        QTest::newRow("find next goes past it") << QStringList{QStringLiteral("an ae"), hard, hard} << "cmdFindNext"
                                                << "Skipped: pattern too complex for paragraph 2 and 1 more"
                                                << "3-5 ae" << QStringList{QStringLiteral("an ae"), hard, hard};
        QTest::newRow("replace all leaves it") << QStringList{QStringLiteral("an ae"), hard} << "cmdReplaceAll"
                                               << "Replaced 1; pattern too complex for paragraph 2, left as it was"
                                               << QString() << QStringList{QStringLiteral("an E"), hard};
        QTest::newRow("replace all, nothing else found")
            << QStringList{hard, QStringLiteral("none"), hard} << "cmdReplaceAll"
            << "Nothing replaced: pattern too complex for paragraph 1 and 1 more" << QString()
            << QStringList{hard, QStringLiteral("none"), hard};
    }
    void aParagraphTooComplexForThePatternIsNamed() {
        QFETCH(QStringList, paragraphs);
        QFETCH(QString, command);
        QFETCH(QString, told);
        QFETCH(QString, selected);
        QFETCH(QStringList, after);
        ShellFixture f;
        RichTextBox* box = documentWithText(f, paragraphs.join(QLatin1Char('\n')));
        f.trigger("mnuEditReplace");
        tick(f, "chkRegex", true);
        findByTyping(f, box, QStringLiteral("(a|aa)+e"), Qt::Key_H);
        type(find<QLineEdit>(f.main.get(), "txtReplace"), QStringLiteral("E"));
        // What typing found is selected before the user goes on (a regular expression is looked for aside).
        if (!selected.isEmpty())
            QTRY_COMPARE(selection(box), selected);
        if (!command.isEmpty())
            click(f.main.get(), command);
        QTRY_COMPARE(status(f), told);
        if (command != QLatin1String("cmdReplaceAll"))
            QCOMPARE(box->textCursor().hasSelection() ? selection(box) : QString(), selected);
        QCOMPARE(box->toPlainText(), after.join(QLatin1Char('\n')));
    }

    // Replace changes the selected match and selects the next; a selection that is no match is only moved on from.
    void replaceChangesTheSelectedMatchThenFindsTheNext() {
        ShellFixture f;
        RichTextBox* box = documentWithText(f, QStringLiteral("red, blue, red, red"));
        f.trigger("mnuEditReplace");
        QTest::keyClicks(findBox(f), QStringLiteral("red"));
        type(find<QLineEdit>(f.main.get(), "txtReplace"), QStringLiteral("green"));
        QCOMPARE(selection(box), QStringLiteral("0-3 red"));
        click(f.main.get(), "cmdReplace");
        QCOMPARE(box->toPlainText(), QStringLiteral("green, blue, red, red"));
        QCOMPARE(selection(box), QStringLiteral("13-16 red"));
        QTRY_COMPARE(status(f), QStringLiteral("1 of 2"));
        // The user selects something else: Replace only finds.
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        click(f.main.get(), "cmdReplace");
        QCOMPARE(box->toPlainText(), QStringLiteral("green, blue, red, red"));
        QCOMPARE(selection(box), QStringLiteral("13-16 red"));
        // Enter on the focused button replaces, as a click does.
        find<QPushButton>(f.main.get(), "cmdReplace")->setFocus();
        QTest::keyClick(find<QPushButton>(f.main.get(), "cmdReplace"), Qt::Key_Return);
        QCOMPARE(box->toPlainText(), QStringLiteral("green, blue, green, red"));
        QCOMPARE(selection(box), QStringLiteral("20-23 red"));
        // One step each.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("green, blue, red, red"));
    }

    // A match far down a long document is found, and the matches counted, while the program goes on.
    void aLongDocumentIsSearchedAndCountedInParts() {
        ShellFixture f;
        RichTextBox* box = longDocument(f, QStringLiteral("The lighthouse at last."));
        findByTyping(f, box, QStringLiteral("lighthouse"));
        QTRY_COMPARE(selection(box), QStringLiteral("%1-%2 lighthouse")
                                         .arg(box->document()->characterCount() - 20)
                                         .arg(box->document()->characterCount() - 10));
        QTRY_COMPARE(status(f), QStringLiteral("1 of 1"));
        // From the caret, wherever the last find left it.
        findByTyping(f, box, QStringLiteral("shore"));
        QCOMPARE(status(f), QStringLiteral("Wrapped to the top"));
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        findByTyping(f, box, QStringLiteral("shore"));
        QTRY_COMPARE(status(f), QStringLiteral("1 of 20,000"));
        QTest::keyClick(box, Qt::Key_F3, Qt::ShiftModifier);
        QTRY_COMPARE(status(f), QStringLiteral("Wrapped to the bottom"));
        QTest::keyClick(box, Qt::Key_F3, Qt::ShiftModifier);
        QTRY_COMPARE(status(f), QStringLiteral("19,999 of 20,000"));
    }

    // After the scroll bar is dragged far from the caret and the matches marked before, the matches shown are marked:
    // those of every paragraph shown, the one cut by the bottom edge too, and no others.
    void theMatchesShownAreMarkedAfterAJumpFarAway() {
        ShellFixture f;
        RichTextBox* box = longDocument(f, QStringLiteral("The last of them about the shore."));
        findByTyping(f, box, QStringLiteral("shore"));
        QTRY_VERIFY(!box->marks().isEmpty());
        const auto markedParagraphs = [box] {
            QList<int> numbers;
            for (const auto& mark : box->marks()) {
                if (markedText(box, mark) != QStringLiteral("shore"))
                    return QList<int>{-1};
                numbers << box->document()->findBlock(mark.first).blockNumber();
            }
            return numbers;
        };
        const auto shownParagraphs = [box] {
            const int first = box->cursorForPosition(QPoint(0, 0)).blockNumber();
            const int last = box->cursorForPosition(QPoint(0, box->viewport()->height() - 1)).blockNumber();
            QList<int> numbers;
            for (int number = first; number <= last; ++number)
                numbers << number;
            return numbers;
        };
        QScrollBar* bar = box->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 100000); // laid out far enough
        for (const int value : {bar->maximum() / 2 + 7, bar->maximum() / 4, bar->maximum()}) {
            bar->setValue(value);
            QTRY_COMPARE(markedParagraphs(), shownParagraphs());
        }
    }

    // In a paragraph of thousands of lines, the marks are those of the matches on the lines shown, wherever the user
    // scrolls to; the matches are counted all the same.
    void aLongParagraphMarksTheMatchesOnTheLinesShown_data() {
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QString>("expression"); // what the test looks for in the text itself, case aside
        QTest::newRow("a word on every line") << "shore" << false << false << "shore";
        QTest::newRow("a letter, many times a line") << "e" << false << false << "e";
        QTest::newRow("a regular expression") << "s\\w*e\\b" << true << false << "s\\w*e\\b";
        QTest::newRow("whole words") << "the" << false << true << "\\bthe\\b";
    }
    void aLongParagraphMarksTheMatchesOnTheLinesShown() {
        QFETCH(QString, words);
        QFETCH(bool, regex);
        QFETCH(bool, wholeWords);
        QFETCH(QString, expression);
        ShellFixture f;
        RichTextBox* box = longParagraph(f, 3000);
        const QString text = box->document()->firstBlock().text();
        QList<QPair<int, int>> matches;
        const QRegularExpression pattern(expression, QRegularExpression::CaseInsensitiveOption);
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            matches << qMakePair(int(match.capturedStart()), int(match.capturedEnd()));
        }
        QVERIFY(matches.size() >= 3000);

        f.trigger("mnuEditFind");
        tick(f, "chkRegex", regex);
        tick(f, "chkWholeWords", wholeWords);
        findByTyping(f, box, words);
        QTRY_COMPARE(marksAgainstScreen(box, matches), QString());
        QVERIFY(!box->marks().isEmpty());
        QCOMPARE(marksOnScreen(box), QString());
        QTRY_COMPARE(status(f), QStringLiteral("1 of %1").arg(QLocale().toString(matches.size())));

        // Page by page, to the end and back to the middle with the scroll bar.
        for (int page = 0; page < 3; ++page) {
            QTest::keyClick(box, Qt::Key_PageDown);
            QTRY_COMPARE(marksAgainstScreen(box, matches), QString());
            QCOMPARE(marksOnScreen(box), QString());
        }
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTRY_COMPARE(marksAgainstScreen(box, matches), QString());
        QScrollBar* bar = box->verticalScrollBar();
        bar->setValue(bar->maximum() / 2 + 3);
        QTRY_COMPARE(marksAgainstScreen(box, matches), QString());
        QVERIFY(!box->marks().isEmpty());
    }

    // The matches of a long paragraph are counted a part at a time: the count takes more than one turn of the event
    // loop and the program goes on meanwhile.
    void aLongParagraphIsCountedInParts() {
        ShellFixture f;
        RichTextBox* box = longParagraph(f, 12000);
        const qsizetype letters = box->document()->firstBlock().text().count(QLatin1Char('e'), Qt::CaseInsensitive);
        findByTyping(f, box, QStringLiteral("e"));
        QCOMPARE(selection(box), QStringLiteral("3-4 e"));
        // Counted a part at a time: one turn of the event loop does not count the whole paragraph.
        QCoreApplication::processEvents();
        QCOMPARE(status(f), QString());
        QTRY_COMPARE(status(f), QStringLiteral("1 of %1").arg(QLocale().toString(letters)));
    }

    // The find bar works on the window in front: it follows another document window, and does nothing without one.
    void theBarActsOnTheActiveDocumentWindowOnly() {
        ShellFixture f;
        RichTextBox* first = documentWithText(f, QStringLiteral("tide and tide"));
        findByTyping(f, first, QStringLiteral("tide"));
        QTRY_COMPARE(status(f), QStringLiteral("1 of 2"));
        RichTextBox* second = documentWithText(f, QStringLiteral("no match here, tide"));
        QTRY_VERIFY(first->marks().isEmpty());
        QTest::keyClick(findBox(f), Qt::Key_Return);
        QCOMPARE(selection(second), QStringLiteral("15-19 tide"));
        QTRY_COMPARE(status(f), QStringLiteral("1 of 1"));
        QCOMPARE(selection(first), QStringLiteral("0-4 tide"));

        f.trigger("mnuSM"); // the menu form in front: the bar is greyed
        QVERIFY(qobject_cast<Form1*>(f.main->workspace().activeWindow()));
        QVERIFY(!findBar(f)->isEnabled());
        for (const char* command : {"mnuEditFindNext", "mnuEditFindPrevious", "mnuEditUndo", "mnuEditRedo"})
            f.trigger(command);
        QCOMPARE(selection(second), QStringLiteral("15-19 tide"));
        QCOMPARE(second->toPlainText(), QStringLiteral("no match here, tide"));
        QCOMPARE(first->toPlainText(), QStringLiteral("tide and tide"));
        f.main->workspace().showMaximized(f.documentWindows().last());
        QVERIFY(findBar(f)->isEnabled());
        click(f.main.get(), "cmdFindClose");
        f.trigger("mnuSM");
        f.trigger("mnuEditFind");
        f.trigger("mnuEditReplace");
        QVERIFY(findBar(f)->isHidden());
    }

    // Every control of the bar is reached with Tab, in the order of the work, and has a name for screen readers;
    // Escape from any of them closes the bar.
    void theBarWorksWithTheKeyboardAlone() {
        ShellFixture f;
        RichTextBox* box = documentWithText(f, QStringLiteral("Lamp, lamp."));
        QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
        const QStringList order = {"txtFind",       "txtReplace",   "cmdFindNext",   "cmdFindPrevious", "cmdReplace",
                                   "cmdReplaceAll", "chkMatchCase", "chkWholeWords", "chkRegex",        "cmdFindClose"};
        QStringList reached;
        for (int i = 0; i < order.size(); ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            reached << focus->objectName();
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focus);
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(), qPrintable(focus->objectName()));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(reached, order);

        // Tab went on from the bar into the other windows; back to the document, and to the bar with Ctrl+F.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(findBox(f), QStringLiteral("lamp"));
        QCOMPARE(selection(box), QStringLiteral("0-4 Lamp"));
        QTest::keyClick(findBox(f), Qt::Key_C, Qt::AltModifier);                 // Match case
        QTRY_VERIFY(find<QCheckBox>(f.main.get(), "chkMatchCase")->isChecked()); // pressed after a moment
        QCOMPARE(selection(box), QStringLiteral("6-10 lamp"));
        type(find<QLineEdit>(f.main.get(), "txtReplace"), QStringLiteral("wick"));
        auto* replaceAll = find<QPushButton>(f.main.get(), "cmdReplaceAll");
        replaceAll->setFocus();
        QTest::keyClick(replaceAll, Qt::Key_Space);
        QTRY_COMPARE(box->toPlainText(), QStringLiteral("Lamp, wick."));
        auto* regex = find<QCheckBox>(f.main.get(), "chkRegex");
        regex->setFocus();
        QTest::keyClick(regex, Qt::Key_Escape);
        QVERIFY(findBar(f)->isHidden());
        QVERIFY(box->hasFocus());
    }

    void undoAndRedoFromTheMenu() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        type(box, QStringLiteral("words"));
        f.trigger("mnuEditUndo");
        QCOMPARE(box->toPlainText(), QString());
        f.trigger("mnuEditRedo");
        QCOMPARE(box->toPlainText(), QStringLiteral("words"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QString());
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("words"));
    }
};

QTEST_MAIN(FindBarTest)
#include "tst_findbar.moc"
