// The status bar's count of the words and characters of the active document window.

#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "launcher/Form1.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"

#include <QLabel>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace plotvane;
using namespace plotvane::test;

namespace {

// Checks the status bar label sbWords, which shows the active document window's word and character
// counts, or the selected words out of all of them. Each test starts a ShellFixture, fills a new
// document by loading RTF through its frmDocument or by typing, and then waits with QTRY_COMPARE
// because the label changes some time after the edit. panel reads the label's text, which is the
// one value every check compares.
QString panel(const ShellFixture& f) {
    return find<QLabel>(f.main.get(), "sbWords")->text();
}

} // namespace

class WordCountTest : public QObject {
    Q_OBJECT

private slots:
    // Fixes the locale so that the expected counts group their thousands with commas, as in
    // 80,000.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void wordsAreCountedAsAWordProcessorCountsThem_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QByteArray("{\\rtf1 }") << "Words: 0  Characters: 0";
        // There is no word, but every mark and space is a character: 2 + 1 + 3 + 1 + 1 = 8.
        QTest::newRow("only spaces and marks") << QByteArray("{\\rtf1 -- ... !\\par}") << "Words: 0  Characters: 8";
        // The apostrophe and the comma inside 1,234 do not split words, and the characters are
        // spaces and punctuation included: 3+1+8+1+5+1+3+1+5+1+6 = 35.
        QTest::newRow("apostrophes, commas in numbers")
            << QByteArray("{\\rtf1 The keeper's lamp, lit 1,234 times.\\par}") << "Words: 6  Characters: 35";
        // Paragraph marks are not counted: 3 + 9 + 13 ("four", tab, "five six") = 25.
        QTest::newRow("paragraphs and a table")
            << QByteArray(
                   "{\\rtf1 one\\par two three\\par\\trowd\\cellx1000\\cellx2000 four\\cell five six\\cell\\row}")
            << "Words: 6  Characters: 25"; // the cells become a paragraph with a tab
        QTest::newRow("letters of other scripts")
            << QByteArray("{\\rtf1\\uc1 M\\u228?dchen \\u-10916?\\u-21139?\\u-14924? caf\\u233?\\par}")
            << "Words: 3  Characters: 16";
        QTest::newRow("a character beyond 16 bits is one")
            << QByteArray("{\\rtf1\\uc1 tide \\u-10180?\\u-8438? pool\\par}") << "Words: 2  Characters: 11";
    }
    void wordsAreCountedAsAWordProcessorCountsThem() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, shown);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QVERIFY(qobject_cast<frmDocument*>(box->parentWidget())->loadRtf(rtf));
        QTRY_COMPARE(panel(f), shown);
    }

    // Typing changes the count once the typing pauses; a selection shows its own words among all of them.
    void theCountFollowsTypingAndTheSelection() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 0  Characters: 0"));
        // Each line is 17 characters, so 34 in all, with four words in each.
        type(box, QStringLiteral("The tide came in.\nThe lamp was lit."));
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 8  Characters: 34"));
        // A word added at the start, the last word of the first paragraph changed.
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        // Adds 7 characters and one word, giving 41.
        type(box, QStringLiteral("Slowly "));
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 9  Characters: 41"));
        QTest::keyClick(box, Qt::Key_End);
        // Removes "in.", giving 38 characters and 8 words; "ashore." then adds 7 characters back.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 8  Characters: 38"));
        type(box, QStringLiteral("ashore."));
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 9  Characters: 45"));

        // "tide came" and part of "ashore": three words of nine.
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        // Eleven steps pass "Slowly The " and stop before "tide"; the next eleven select "tide
        // came a".
        for (int i = 0; i < 11; ++i)
            QTest::keyClick(box, Qt::Key_Right);
        for (int i = 0; i < 11; ++i)
            QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(box->textCursor().selectedText(), QStringLiteral("tide came a"));
        // The partly selected "ashore" counts as a whole word.
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 3 of 9"));
        // Across the paragraphs.
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 7 of 9"));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 9 of 9"));
        // Collapsing the selection brings back the totals.
        QTest::keyClick(box, Qt::Key_Right);
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 9  Characters: 45"));
    }

    // The panel shows the window in front, and nothing when that is no document window.
    void thePanelShowsTheActiveDocumentWindow() {
        ShellFixture f;
        RichTextBox* first = f.newDocument();
        type(first, QStringLiteral("one two three"));
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 3  Characters: 13"));
        RichTextBox* second = f.newDocument();
        // A new window takes the front, and it starts empty.
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 0  Characters: 0"));
        type(second, QStringLiteral("four"));
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 1  Characters: 4"));
        f.main->workspace().show(first->parentWidget());
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 3  Characters: 13"));
        // The window in front is then Form1, which is no document, so the label is emptied.
        f.trigger("mnuSM");
        QVERIFY(qobject_cast<Form1*>(f.main->workspace().activeWindow()));
        QTRY_COMPARE(panel(f), QString());
    }

    // A long document is counted without holding the window up, and a change counts again only what it touched.
    void aLongDocumentIsCountedInParts() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QByteArray rtf = "{\\rtf1\\ansi ";
        for (int i = 0; i < 20000; ++i)
            rtf += "Paragraph with five words\\par ";
        rtf += "}";
        QVERIFY(qobject_cast<frmDocument*>(box->parentWidget())->loadRtf(rtf));
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 80,000  Characters: 500,000"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        // Adds 3 words and 13 characters at the very end of the document.
        type(box, QStringLiteral(" and one more"));
        QTRY_COMPARE(panel(f), QStringLiteral("Words: 80,003  Characters: 500,013"));
    }
};

QTEST_MAIN(WordCountTest)
#include "tst_wordcount.moc"
