// The Edit commands and the clipboard, the toolbar's attribute and alignment buttons and the state they show.

#include "DocumentText.h"
#include "Files.h"
#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "launcher/Form1.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"

#include <QBuffer>
#include <QClipboard>
#include <QMdiArea>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

#include <memory>

#include <unistd.h>

using namespace plotvane;
using namespace plotvane::test;

namespace {

// MIME type under which RTF is put on and read from the clipboard and drag data in these tests.
// Other RTF names, such as application/rtf, are written out where they are used.
const QString rtfFlavour = QStringLiteral("text/rtf");

// Selects characters [start, end) as a user does: caret to the start of the text, then Shift+Right.
void select(RichTextBox* box, int start, int end) {
    // Each Right press moves one document position, and a paragraph break counts as one. So in
    // "Intro\nBig title", position 6 is the "B". If end is not greater than start, no Shift press
    // happens and only the caret moves.
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    // Plain Right presses move the caret from position 0 to start without selecting anything.
    for (int i = 0; i < start; ++i)
        QTest::keyClick(box, Qt::Key_Right);
    // Shift+Right extends the selection by end - start characters. For example, (4, 8) in "keep
    // cut" selects " cut".
    for (int i = start; i < end; ++i)
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
}

// A selection of zero length leaves the caret at position with nothing selected. Tests use this to
// make the toolbar show the attributes at one spot.
void moveCaretTo(RichTextBox* box, int position) {
    select(box, position, position);
}

// Loads an RTF document into the box, as File > Open would.
void loadRtf(RichTextBox* box, const QByteArray& rtf) {
    // The box is loaded through the document window that holds it, so the box's parent widget must
    // be an frmDocument.
    QVERIFY(qobject_cast<frmDocument*>(box->parentWidget())->loadRtf(rtf));
}

// Only the horizontal flags are kept. A paragraph that also carries a vertical or other flag then
// still compares equal to AlignLeft, AlignRight, AlignHCenter or AlignJustify.
Qt::Alignment alignmentOfParagraph(RichTextBox* box, int paragraph) {
    return box->document()->findBlockByNumber(paragraph).blockFormat().alignment() &
           (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
}

bool pressed(const ShellFixture& f, const QString& key) {
    // Each toolbar action is found by "tbToolBar_" followed by its key, such as "tbToolBar_Align
    // Left". A button counts as pressed when its action is checked.
    return f.action(QStringLiteral("tbToolBar_") + key)->isChecked();
}

// The pressed look of Bold, Italic, Underline, Align Left, Center and Align Right, as a string of six 0/1.
QString toolbarLook(const ShellFixture& f) {
    // The characters follow the order of the list below. For example, "100010" means Bold and
    // Center are pressed and the other four are not.
    QString look;
    for (const char* key : {"Bold", "Italic", "Underline", "Align Left", "Center", "Align Right"})
        look += pressed(f, QLatin1String(key)) ? QLatin1Char('1') : QLatin1Char('0');
    return look;
}

// Runs an Edit command the way the row names it: the menu item, the toolbar button, or the box's own keys.
void runEditCommand(ShellFixture& f, RichTextBox* box, const QString& how, const QString& command) {
    // The "menu" row triggers "mnuEdit" plus the command, for example "mnuEditCopy". The "toolbar"
    // row triggers "tbToolBar_" plus the command.
    if (how == QLatin1String("menu")) {
        f.trigger(QStringLiteral("mnuEdit") + command);
    } else if (how == QLatin1String("toolbar")) {
        f.trigger(QStringLiteral("tbToolBar_") + command);
    } else {
        // Any other value of how sends the shortcut to the box itself. Cut maps to Ctrl+X, Copy to
        // Ctrl+C, and every other command, Paste included, to Ctrl+V.
        const Qt::Key key = command == QLatin1String("Cut")    ? Qt::Key_X
                            : command == QLatin1String("Copy") ? Qt::Key_C
                                                               : Qt::Key_V;
        QTest::keyClick(box, key, Qt::ControlModifier);
    }
}

// The text of a PDF file, as pdftotext reads it.
QString pdfText(const QString& path) {
    QProcess pdftotext;
    // The "-layout" option keeps the page layout, and "-" sends the text to standard output.
    // pdftotext ends each page with a form feed, which the progress test counts as pages.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The tool gets 30000 ms. If it is missing, times out or fails, qFatal stops the whole test
    // run rather than failing one row.
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        qFatal("pdftotext (poppler-utils) could not read %s", qPrintable(path));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// A document of many pages, opened with File > Open into a new window: numbered paragraphs with a bold word, every
// third one centred.
RichTextBox* openLongDocument(ShellFixture& f) {
    // The document has 300 paragraphs, each long enough to wrap. Paragraphs 0, 3, 6 and so on
    // start with \qc. Each paragraph ends with \par\pard, so the centring is reset and does not
    // carry into the next one.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0 ";
    for (int i = 0; i < 300; ++i)
        rtf += QStringLiteral("%1Paragraph %2 has {\\b bold} words and enough of them to wrap round the right "
                              "margin of a printed page at least once.\\par\\pard ")
                   .arg(i % 3 == 0 ? QStringLiteral("\\qc ") : QString())
                   .arg(i)
                   .toLatin1();
    // This closing brace matches the "{\rtf1" group opened above.
    rtf += "}";
    const QString path = f.dir.filePath(QStringLiteral("long.rtf"));
    QFile file(path);
    // If the file cannot be opened or is only partly written, the run stops here, before any
    // dialog is scripted.
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    // The path is queued as the dialog answer before File > Open is triggered. The queue is
    // cleared afterwards, so the answer cannot feed a later dialog in the same test.
    f.dialogs.answer(path);
    f.trigger("mnuFileOpen");
    f.dialogs.clear();
    // The opened box is taken from the window that is active once File > Open returns.
    return find<RichTextBox>(f.main->activeDocument(), "rtfText");
}

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

// A paragraph of plain text, then a centred one that reads "Bold heading" with "Bold" in bold.
const QByteArray plainThenCentred = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0 "
                                    "Plain line\\par\\qc{\\b Bold} heading\\par}";

} // namespace

class EditingTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before each test function, so every test starts with a cleared clipboard.
    // Text left by one test cannot be pasted in the next. The empty-clipboard paste test also
    // relies on this.
    void init() { clipboard()->clear(); }

    // The same copy and paste scenario runs three ways: through the Edit menu, the toolbar, and
    // the box's own Ctrl keys.
    void copiedBoldCentredTextPastesWithItsLookIntoAnotherDocument_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Edit menu") << "menu";
        QTest::newRow("toolbar") << "toolbar";
        QTest::newRow("Ctrl+C, Ctrl+V") << "keys";
    }
    void copiedBoldCentredTextPastesWithItsLookIntoAnotherDocument() {
        QFETCH(QString, how);
        ShellFixture f;
        RichTextBox* from = f.newDocument();
        QTest::keyClicks(from, QStringLiteral("Intro"));
        QTest::keyClick(from, Qt::Key_Return);
        QTest::keyClicks(from, QStringLiteral("Big title"));
        // Formatted with the toolbar: the second paragraph's text bold, the paragraph centred.
        select(from, 6, 15);
        f.trigger("tbToolBar_Bold");
        f.trigger("tbToolBar_Center");
        runEditCommand(f, from, how, QStringLiteral("Copy"));

        // Any other program reads the plain flavour: the words, no markup.
        const QMimeData* copied = clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->text(), QStringLiteral("Big title"));
        // The rich flavour is put on the clipboard beside the plain one; only its RTF header is
        // checked here.
        QVERIFY(copied->data(rtfFlavour).startsWith("{\\rtf1"));

        RichTextBox* to = f.newDocument();
        // The new, empty document starts with Bold not pressed. A pressed Bold after the paste
        // therefore comes from the pasted text.
        QVERIFY(!pressed(f, "Bold"));
        runEditCommand(f, to, how, QStringLiteral("Paste"));
        QCOMPARE(to->toPlainText(), QStringLiteral("Big title"));
        // Each of the nine pasted characters, positions 0 to 8, must be bold, not just the first.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(formatAt(to->document(), i).fontWeight(), int(QFont::Bold));
        QCOMPARE(alignmentOfParagraph(to, 0), Qt::AlignHCenter);
        // "100010" means Bold and Center. The toolbar shows the pasted text's look as soon as the
        // paste ends, without the caret being moved.
        QCOMPARE(toolbarLook(f), QStringLiteral("100010"));
        QCOMPARE(from->toPlainText(), QStringLiteral("Intro\nBig title")); // copying took nothing away
    }

    void cutMovesTheSelectionToTheClipboard_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Edit menu") << "menu";
        QTest::newRow("toolbar") << "toolbar";
        QTest::newRow("Ctrl+X") << "keys";
    }
    // "keep cut" with positions 4 to 8 selected is " cut". Cutting leaves "keep" in the box and
    // puts " cut", leading space included, on the clipboard.
    void cutMovesTheSelectionToTheClipboard() {
        QFETCH(QString, how);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QTest::keyClicks(box, QStringLiteral("keep cut"));
        select(box, 4, 8);
        runEditCommand(f, box, how, QStringLiteral("Cut"));
        QCOMPARE(box->toPlainText(), QStringLiteral("keep"));
        QCOMPARE(clipboard()->text(), QStringLiteral(" cut"));
        // Undo brings the text back in one step.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("keep cut"));
    }

    void copyingNothingLeavesTheClipboardAlone_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("copy") << "Copy";
        QTest::newRow("cut") << "Cut";
    }
    // After typing, the caret sits at the end with nothing selected. Copy and Cut run from the
    // Edit menu must then keep the clipboard's earlier text and leave the box unchanged.
    void copyingNothingLeavesTheClipboardAlone() {
        QFETCH(QString, command);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QTest::keyClicks(box, QStringLiteral("text"));
        clipboard()->setText(QStringLiteral("copied earlier"));
        f.trigger(QStringLiteral("mnuEdit") + command);
        QCOMPARE(clipboard()->text(), QStringLiteral("copied earlier"));
        QCOMPARE(box->toPlainText(), QStringLiteral("text"));
    }

    void pastedClipboardFlavours_data() {
        QTest::addColumn<QByteArray>("rtf"); // the RTF flavour, when the clipboard has one
        QTest::addColumn<QString>("plain");  // the plain-text flavour
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QList<int>>("bold"); // positions of bold characters in the result
        // When both flavours are present, the RTF one is used. Characters 0 to 3 ("Rich") come out
        // bold and the plain text is ignored.
        QTest::newRow("RTF flavour is preferred")
            << QByteArray("{\\rtf1\\ansi {\\b Rich} text\\par}") << "Rich text as plain"
            << "Rich text" << QList<int>{0, 1, 2, 3};
        // Plain text that begins with "{\rtf" is read as RTF. "plain " takes positions 0 to 5, so
        // "strong" is bold at 6 to 11.
        QTest::newRow("RTF markup as plain text") << QByteArray() << "{\\rtf1\\ansi plain {\\b strong}\\par}"
                                                  << "plain strong" << QList<int>{6, 7, 8, 9, 10, 11};
        // Leading CR, LF and spaces before "{\rtf" do not stop the text being read as RTF.
        QTest::newRow("markup after blank space") << QByteArray() << "\r\n {\\rtf1 {\\b x}}"
                                                  << "x" << QList<int>{0};
        // Braces and a backslash alone do not make RTF. Without the "{\rtf" start, the text is
        // pasted as it stands and nothing is bold.
        QTest::newRow("plain text") << QByteArray() << "{\\b not rtf}"
                                    << "{\\b not rtf}" << QList<int>{};
        // CR LF in plain text becomes a single paragraph break, not two.
        QTest::newRow("plain text with CR LF") << QByteArray() << "one\r\ntwo"
                                               << "one\ntwo" << QList<int>{};
        // An RTF flavour that does not parse is passed over in favour of the plain-text flavour.
        QTest::newRow("unreadable RTF flavour falls back to plain") << QByteArray("not rtf at all") << "fallback"
                                                                    << "fallback" << QList<int>{};
    }
    void pastedClipboardFlavours() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, plain);
        QFETCH(QString, expected);
        QFETCH(QList<int>, bold);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        // Data is allocated with new because QClipboard::setMimeData takes ownership of it. Rows
        // with an empty rtf get only the plain-text flavour.
        auto* data = new QMimeData;
        if (!rtf.isEmpty())
            data->setData(rtfFlavour, rtf);
        data->setText(plain);
        clipboard()->setMimeData(data);
        f.trigger("mnuEditPaste");
        QCOMPARE(box->toPlainText(), expected);
        // Every character of the result is checked both ways. Bold must hold exactly at the listed
        // positions, so an empty list means no character may be bold.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(formatAt(box->document(), i).fontWeight() == QFont::Bold, bold.contains(i));
    }

    void pasteWithAnEmptyClipboardRemovesTheSelection_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("menu") << "menu";
        QTest::newRow("Ctrl+V") << "keys";
    }
    // init has emptied the clipboard. Pasting over " world" (positions 5 to 11) must still remove
    // the selection, leaving "hello" and no status-bar message.
    void pasteWithAnEmptyClipboardRemovesTheSelection() {
        QFETCH(QString, how);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QTest::keyClicks(box, QStringLiteral("hello world"));
        select(box, 5, 11);
        runEditCommand(f, box, how, QStringLiteral("Paste"));
        QCOMPARE(box->toPlainText(), QStringLiteral("hello"));
        QCOMPARE(f.main->statusBar()->currentMessage(), QString());
    }

    // A clipboard that holds something, but nothing the box can read, changes nothing, and the status bar says so
    // for a few seconds.
    void pasteOfNothingReadableKeepsTheSelection_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("flavour"); // "picture" for an image put on the clipboard as a program does
        QTest::addColumn<QByteArray>("data");
        // A 4×4 image is encoded as PNG bytes through a QBuffer. This makes a clipboard that holds
        // only the image/png flavour, with no image set through setImage.
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QTest::newRow("a picture, menu") << "menu"
                                         << "picture" << QByteArray();
        QTest::newRow("a picture, Ctrl+V") << "keys"
                                           << "picture" << QByteArray();
        QTest::newRow("only PNG, toolbar") << "toolbar"
                                           << "image/png" << png;
        // The \bin control word claims more bytes than the data that follows, so the RTF is cut
        // short.
        QTest::newRow("broken RTF") << "menu"
                                    << "text/rtf" << QByteArray("{\\rtf1 {\\b cut off by \\bin99999 x}}");
        QTest::newRow("RTF flavour that is not RTF") << "keys"
                                                     << "text/rtf" << QByteArray("just words");
        QTest::newRow("another RTF name, broken") << "menu"
                                                  << "application/rtf" << QByteArray("{\\rtf1 {");
        // This RTF parses, but it holds only a picture group and no text.
        QTest::newRow("RTF holding only a picture") << "menu"
                                                    << "text/rtf" << QByteArray("{\\rtf1{\\pict\\pngblip 00}}");
    }
    void pasteOfNothingReadableKeepsTheSelection() {
        QFETCH(QString, how);
        QFETCH(QString, flavour);
        QFETCH(QByteArray, data);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QTest::keyClicks(box, QStringLiteral("hello world"));
        // "picture" rows put a QImage on the clipboard with setImage. Every other row builds a
        // QMimeData with only the row's single flavour and bytes.
        if (flavour == QLatin1String("picture")) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            clipboard()->setImage(picture);
        } else {
            auto* content = new QMimeData;
            content->setData(flavour, data);
            clipboard()->setMimeData(content);
        }
        // Positions 6 to 11 of "hello world" are "world". The test checks that this exact
        // selection is still in place after the refused paste, not only the text.
        select(box, 6, 11);
        runEditCommand(f, box, how, QStringLiteral("Paste"));
        QCOMPARE(box->toPlainText(), QStringLiteral("hello world"));
        QCOMPARE(box->textCursor().selectedText(), QStringLiteral("world"));
        QCOMPARE(f.main->statusBar()->currentMessage(),
                 QStringLiteral("The clipboard holds nothing Plotvane can paste."));
    }

    // The message goes by itself, and boxes in other windows (a tutorial's notes) tell it the same way.
    void theRefusedPasteMessageGoesAfterAFewSeconds() {
        ShellFixture f;
        // Clicking Command2 on Form1 must bring up a window named tutsprite. Its first RichTextBox
        // child is the notes box typed into below.
        click(find<QWidget>(f.main.get(), "Form1"), "Command2");
        RichTextBox* notes = find<QWidget>(f.main.get(), "tutsprite")->findChild<RichTextBox*>();
        QTest::keyClicks(notes, QStringLiteral("notes"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clipboard()->setImage(picture);
        // The paste is sent as Ctrl+V to the notes box itself, not through the Edit menu.
        QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(notes->toPlainText(), QStringLiteral("notes"));
        QCOMPARE(f.main->statusBar()->currentMessage(),
                 QStringLiteral("The clipboard holds nothing Plotvane can paste."));
        // QTRY_COMPARE_WITH_TIMEOUT polls while the event loop runs. The message must be gone
        // within 15000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(f.main->statusBar()->currentMessage(), QString(), 15000);
    }

    // HTML alone on the clipboard (as from a web page) is rich text: it is pasted with its formatting, without its
    // pictures.
    void htmlAloneIsPastedWithItsFormatting() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QTest::keyClicks(box, QStringLiteral("Start end"));
        auto* content = new QMimeData;
        content->setHtml(QStringLiteral("<p>Some <b>bold</b> <img src=\"missing.png\"><i>words</i></p>"
                                        "<p align=\"center\">Centred</p>"));
        clipboard()->setMimeData(content);
        // In "Start end", positions 6 to 9 are "end". The pasted text replaces it, and its first
        // paragraph joins "Start ".
        select(box, 6, 9); // "end"
        f.trigger("mnuEditPaste");
        QCOMPARE(box->toPlainText(), QStringLiteral("Start Some bold words\nCentred"));
        QVERIFY(!box->toPlainText().contains(QChar::ObjectReplacementCharacter));
        // In "Start Some bold words", position 6 is the "S" of "Some" (normal), 11 is the "b" of
        // "bold" (bold), and 16 is the "w" of "words" (italic).
        QCOMPARE(formatAt(box->document(), 6).fontWeight(), int(QFont::Normal));
        QCOMPARE(formatAt(box->document(), 11).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(box->document(), 16).fontItalic());
        // The first paragraph keeps the left alignment of the paragraph it was pasted into. The
        // second keeps the centring it had in the HTML.
        QCOMPARE(alignmentOfParagraph(box, 0), Qt::AlignLeft);
        QCOMPARE(alignmentOfParagraph(box, 1), Qt::AlignHCenter);
        QCOMPARE(f.main->statusBar()->currentMessage(), QString());
        // One step of the undo history.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("Start end"));
    }

    void pasteReplacesTheSelectionAndKeepsTheHostParagraph() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        // The host paragraph is right-aligned by \qr.
        loadRtf(box, "{\\rtf1\\ansi\\qr one two three\\par}");
        // The clipboard holds only plain text, but it begins with "{\rtf", so it is read as RTF
        // with an italic "new" and its own \qc.
        clipboard()->setText(QStringLiteral("{\\rtf1\\ansi\\qc {\\i new}\\par}"));
        select(box, 4, 7); // "two"
        f.trigger("mnuEditPaste");
        // In "one new three", position 4 is the "n" of "new" (italic) and position 8 is the "t" of
        // "three" (not italic). So only the pasted word takes the pasted formatting.
        QCOMPARE(box->toPlainText(), QStringLiteral("one new three"));
        QVERIFY(formatAt(box->document(), 4).fontItalic());
        QVERIFY(!formatAt(box->document(), 8).fontItalic());
        // Pasted into the middle of a paragraph, the words join it and take its alignment.
        QCOMPARE(alignmentOfParagraph(box, 0), Qt::AlignRight);
    }

    void droppedTextGoesThroughTheSameFlavours() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        // The data lives on the stack because the drag events only borrow it; no clipboard takes
        // ownership here. Both flavours are set, so the underline proves the RTF one was chosen.
        QMimeData data;
        data.setData(rtfFlavour, "{\\rtf1\\ansi {\\ul dropped}\\par}");
        data.setText(QStringLiteral("dropped"));
        QWidget* viewport = box->viewport();
        const QPoint at(5, 5);
        // The drag-enter event goes to the viewport first and must be accepted. Otherwise the drop
        // that follows is not a valid drag target.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QCOMPARE(box->toPlainText(), QStringLiteral("dropped"));
        QVERIFY(formatAt(box->document(), 0).fontUnderline());
    }

    // Fourteen commands get one row each, named by the action's object name: the Edit commands,
    // Print, and every attribute and alignment button.
    void commandsWithoutADocumentWindowEndQuietly_data() {
        QTest::addColumn<QString>("command");
        for (const char* name :
             {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuFilePrint", "tbToolBar_Cut", "tbToolBar_Copy",
              "tbToolBar_Paste", "tbToolBar_Print", "tbToolBar_Bold", "tbToolBar_Italic", "tbToolBar_Underline",
              "tbToolBar_Align Left", "tbToolBar_Center", "tbToolBar_Align Right"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // The setup leaves a box with all of "untouched" selected. If a command reached it, the
    // command would have something to cut, copy, format or print.
    void commandsWithoutADocumentWindowEndQuietly() {
        QFETCH(QString, command);
        ShellFixture f;
        // A document window exists, but the menu form is the active child window.
        RichTextBox* box = f.newDocument();
        QTest::keyClicks(box, QStringLiteral("untouched"));
        select(box, 0, 9);
        // Triggering mnuSM must make the Form1 window the active child window, with the document
        // window still open behind it.
        f.trigger("mnuSM");
        QVERIFY(qobject_cast<Form1*>(f.main->workspace().activeWindow()));
        // The toolbar's look is recorded before the command, so the check afterwards shows the
        // command did not change any button.
        const QString look = toolbarLook(f);
        clipboard()->setText(QStringLiteral("on the clipboard"));

        f.trigger(command);
        // No dialog of any kind may be recorded, so Print must not even open its dialog.
        QVERIFY(f.dialogs.calls().isEmpty()); // no print dialog either
        QCOMPARE(box->toPlainText(), QStringLiteral("untouched"));
        QVERIFY(!formatAt(box->document(), 0).font().bold());
        QCOMPARE(clipboard()->text(), QStringLiteral("on the clipboard"));
        QCOMPARE(toolbarLook(f), look);
    }

    void printPrintsWhatTheUserChose_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("selected");     // "Second line" selected before printing
        QTest::addColumn<QString>("answer");    // what the user does in the print dialog
        QTest::addColumn<QStringList>("shown"); // lines in the printed file
        QTest::addColumn<QStringList>("absent");
        // The text is "First line", a break at position 10, then "Second line" at 11 to 21.
        // Selecting 11 to 22 covers exactly the second line.
        const QStringList both = {"First line", "Second line"};
        // A selection makes the print dialog open with the selection range preset. The "print"
        // answer keeps that preset, while "print all" changes it to every page.
        QTest::newRow("selection, as preselected")
            << "mnuFilePrint" << true << "print" << QStringList{"Second line"} << QStringList{"First line"};
        QTest::newRow("selection, user picks all") << "tbToolBar_Print" << true << "print all" << both << QStringList{};
        QTest::newRow("nothing selected") << "mnuFilePrint" << false << "print" << both << QStringList{};
    }
    void printPrintsWhatTheUserChose() {
        QFETCH(QString, how);
        QFETCH(bool, selected);
        QFETCH(QString, answer);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QTest::keyClicks(box, QStringLiteral("First line"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("Second line"));
        if (selected)
            select(box, 11, 22);
        const QString pdf = f.dir.filePath(QStringLiteral("printed.pdf"));
        f.dialogs.setPrintFile(pdf);
        f.dialogs.answer(answer);

        f.trigger(how);
        // Exactly one dialog must be recorded: the print dialog, titled "Print". Its selection
        // preset must match whether text was selected.
        QCOMPARE(f.dialogs.calls().size(), 1);
        const ScriptedDialogs::Call dialog = f.dialogs.last();
        QCOMPARE(dialog.kind, ScriptedDialogs::Kind::Print);
        QCOMPARE(dialog.title, QStringLiteral("Print"));
        QCOMPARE(dialog.print.selectionPreset, selected);
        // The printed PDF is read back as text. Each expected line must appear and each excluded
        // line must not; on failure the whole printed text is shown.
        const QString printed = pdfText(pdf);
        for (const QString& line : shown)
            QVERIFY2(printed.contains(line), qPrintable(printed));
        for (const QString& line : absent)
            QVERIFY2(!printed.contains(line), qPrintable(printed));
    }

    // A document of several pages prints page by page with a progress box; what is printed is what Qt's own printing
    // of the box prints, page numbers included. (A single page prints without one: printPrintsWhatTheUserChose.)
    void printingShowsItsProgress_data() {
        QTest::addColumn<bool>("selected"); // from the sixth line to the end
        QTest::newRow("everything") << false;
        QTest::newRow("the selection") << true;
    }
    void printingShowsItsProgress() {
        QFETCH(bool, selected);
        ShellFixture f;
        RichTextBox* box = openLongDocument(f);
        if (selected) {
            // Down moves by visual lines. Because paragraphs wrap, the selection starts five lines
            // below the top, which need not be the sixth paragraph, and runs to the end with
            // Ctrl+Shift+End.
            QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(box, Qt::Key_Down);
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        }
        const QString pdf = f.dir.filePath(QStringLiteral("printed.pdf"));
        f.dialogs.setPrintFile(pdf);
        f.dialogs.answer(QStringLiteral("print"));
        f.trigger("mnuFilePrint");

        // A reference PDF is made with the same selection and a matching print range. The print
        // under test must give the same text, page breaks included.
        QPrinter reference(QPrinter::HighResolution);
        reference.setOutputFormat(QPrinter::PdfFormat);
        reference.setOutputFileName(f.dir.filePath(QStringLiteral("reference.pdf")));
        reference.setPrintRange(selected ? QPrinter::Selection : QPrinter::AllPages);
        // The qualified call runs QTextEdit's own print, even if RichTextBox declares a print of
        // its own.
        box->QTextEdit::print(&reference);
        const QString expected = pdfText(reference.outputFileName());
        QCOMPARE(pdfText(pdf), expected);
        // Paragraph 0 appears only when everything is printed. Paragraph 299 appears in both rows,
        // since the selection runs to the end.
        QCOMPARE(expected.contains(QStringLiteral("Paragraph 0 ")), !selected);
        QVERIFY(expected.contains(QStringLiteral("Paragraph 299 ")));
        // pdftotext ends every page with a form feed, so the count of '\f' is the number of pages.
        // More than five pages makes the progress box appear.
        const int pages = int(expected.count(QLatin1Char('\f')));
        QVERIFY(pages > 5);

        const QList<ScriptedDialogs::Call> progress = f.dialogs.calls(ScriptedDialogs::Kind::Progress);
        QCOMPARE(progress.size(), 1);
        // There is one progress box. Its text names page 1 of the total, and its defaultText field
        // holds the maximum as a number string.
        QCOMPARE(progress.first().text, QStringLiteral("Printing page 1 of %1").arg(pages));
        QCOMPARE(progress.first().defaultText, QString::number(pages)); // its maximum
        QList<int> counted;
        // The progress values must run from 0 to pages inclusive, one step per page. For example,
        // seven pages give 0, 1, 2, 3, 4, 5, 6, 7.
        for (int page = 0; page <= pages; ++page)
            counted << page;
        QCOMPARE(f.dialogs.progressValues(), counted);
    }

    // Cancel stops the printing and leaves no partial file.
    void cancellingThePrintingLeavesNoFile() {
        ShellFixture f;
        openLongDocument(f);
        const QString pdf = f.dir.filePath(QStringLiteral("printed.pdf"));
        f.dialogs.setPrintFile(pdf);
        f.dialogs.answer(QStringLiteral("print"));
        // The scripted progress box reports Cancel once it is set to 3. The values stop at 3, and
        // the partly printed PDF must not exist afterwards.
        f.dialogs.cancelProgressAt(3);
        f.trigger("mnuFilePrint");
        QCOMPARE(f.dialogs.progressValues(), (QList<int>{0, 1, 2, 3}));
        QVERIFY(!QFile::exists(pdf));
        // A cancel is not an error, so no message box appears. The busy cursor must also be
        // removed.
        QVERIFY(f.dialogs.calls(ScriptedDialogs::Kind::MessageBox).isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void cancellingThePrintDialogPrintsNothing() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QTest::keyClicks(box, QStringLiteral("text"));
        const QString pdf = f.dir.filePath(QStringLiteral("printed.pdf"));
        f.dialogs.setPrintFile(pdf);
        f.trigger("mnuFilePrint"); // no answer queued: the user cancels
        // The print dialog still opens exactly once, even though nothing is printed.
        QCOMPARE(f.dialogs.calls(ScriptedDialogs::Kind::Print).size(), 1);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(f.dialogs.calls(ScriptedDialogs::Kind::MessageBox).isEmpty());
    }

    // Printing to a PDF file that cannot be written tells the user the file and the reason, as File > Export does,
    // and leaves nothing where the file should have been.
    void printingToAFileThatCannotBeWrittenSaysWhy_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("no such folder") << "missing";
        QTest::newRow("a file where the folder should be") << "file";
        QTest::newRow("folder not writable") << "read-only";
        QTest::newRow("disk full") << "full";
    }
    void printingToAFileThatCannotBeWrittenSaysWhy() {
        QFETCH(QString, failure);
        // A process running with effective user id 0 ignores folder permissions. The read-only row
        // could not fail, so it is skipped.
        if (failure == QLatin1String("read-only") && ::geteuid() == 0)
            QSKIP("the superuser writes into any folder");
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QTest::keyClicks(box, QStringLiteral("First line"));
        const QString out = f.dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QString folder = out;
        // "missing" prints into a folder under out that was never created.
        if (failure == QLatin1String("missing"))
            folder += QStringLiteral("/not here");
        // "file" puts a regular file named "a file" where the folder would be. The PDF path then
        // runs through that file.
        if (failure == QLatin1String("file")) {
            folder += QStringLiteral("/a file");
            QVERIFY(writeFile(folder, "not a folder"));
        }
        // "read-only" leaves the owner only read and execute rights on out, so no file can be
        // created inside it.
        if (failure == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner));
        const QString pdf = folder + QStringLiteral("/printed.pdf");
        f.dialogs.setPrintFile(pdf);
        f.dialogs.answer(QStringLiteral("print"));
        {
            // The limit exists only for the "full" row and only inside this block. It ends before
            // the checks run, while the pointer stays empty in the other rows.
            std::unique_ptr<FileSizeLimit> limit;
            if (failure == QLatin1String("full"))
                limit = std::make_unique<FileSizeLimit>(100);
            f.trigger("mnuFilePrint");
        }
        // Write permission is given back to out whatever the row, before the folder is listed
        // below.
        QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QList<ScriptedDialogs::Call> messages = f.dialogs.calls(ScriptedDialogs::Kind::MessageBox);
        QCOMPARE(messages.size(), 1);
        const QString prefix = QStringLiteral("The file \"%1\" could not be written: ").arg(pdf);
        // The message must start with the file and the fixed wording, then carry more than five
        // characters of reason.
        QVERIFY2(messages.first().text.startsWith(prefix) && messages.first().text.size() > prefix.size() + 5,
                 qPrintable(messages.first().text));
        QVERIFY(!QFile::exists(pdf));
        // Hidden files are listed too, so no leftover partial or temporary file can escape the
        // check. Only the "file" row may leave one entry: "a file" itself.
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
                 failure == QLatin1String("file") ? QStringList{QStringLiteral("a file")} : QStringList());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void toolbarFollowsTheCharacterAttributesOfTheSelection_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("control");
        QTest::newRow("bold") << "Bold" << QByteArray("\\b");
        QTest::newRow("italic") << "Italic" << QByteArray("\\i");
        QTest::newRow("underline") << "Underline" << QByteArray("\\ul");
        QTest::newRow("dotted underline") << "Underline" << QByteArray("\\uld");
    }
    void toolbarFollowsTheCharacterAttributesOfTheSelection() {
        QFETCH(QString, key);
        QFETCH(QByteArray, control);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        // "plain " takes positions 0 to 5, the marked word 6 to 11, and " plain" 12 to 17.
        loadRtf(box, "{\\rtf1\\ansi plain {" + control + " marked} plain\\par}");
        select(box, 6, 12); // "marked"
        QVERIFY(pressed(f, key));
        moveCaretTo(box, 2); // into plain text
        QVERIFY(!pressed(f, key));
        moveCaretTo(box, 9); // the caret inside the marked word
        QVERIFY(pressed(f, key));
        // Positions 3 to 9 cover "in " from plain and "mar" from the marked word. Mixed text shows
        // the button released.
        select(box, 3, 9); // plain and marked: mixed
        QVERIFY(!pressed(f, key));
    }

    void toolbarFollowsTheParagraphAlignment_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("look");
        // Paragraphs: "Left" (0-4), "Middle" centred (5-11), "Right" right-aligned (12-17), "Both" justified.
        QTest::newRow("caret in a left paragraph") << 1 << 1 << "000100";
        QTest::newRow("inside the centred paragraph") << 6 << 9 << "000010";
        QTest::newRow("inside the right paragraph") << 13 << 14 << "000001";
        // A selection across paragraphs with different alignments shows no alignment button
        // pressed.
        QTest::newRow("left and centred paragraphs") << 2 << 8 << "000000";
        QTest::newRow("centred and right paragraphs") << 8 << 14 << "000000";
        // Positions 19 to 20 lie in "Both". Justified has no button, so all six stay released.
        QTest::newRow("justified paragraph") << 19 << 20 << "000000";
    }
    void toolbarFollowsTheParagraphAlignment() {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, look);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        loadRtf(box, "{\\rtf1\\ansi Left\\par\\pard\\qc Middle\\par\\pard\\qr Right\\par\\pard\\qj Both\\par}");
        // This checks that each \pard ends the previous paragraph's alignment, so the data rows'
        // positions hold.
        QCOMPARE(box->toPlainText(), QStringLiteral("Left\nMiddle\nRight\nBoth"));
        select(box, start, end);
        QCOMPARE(toolbarLook(f), look);
    }

    void attributeButtonsSetTheWholeSelection_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("bold") << "Bold";
        QTest::newRow("italic") << "Italic";
        QTest::newRow("underline") << "Underline";
    }
    void attributeButtonsSetTheWholeSelection() {
        QFETCH(QString, key);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        // Only "cd", at positions 2 to 3, has all three attributes. "ab" and "ef" are plain.
        loadRtf(box, "{\\rtf1\\ansi ab{\\b\\i\\ul cd}ef\\par}");
        const auto has = [&](int position) {
            const QTextCharFormat format = formatAt(box->document(), position);
            return key == QLatin1String("Bold")     ? format.fontWeight() == QFont::Bold
                   : key == QLatin1String("Italic") ? format.fontItalic()
                                                    : format.fontUnderline();
        };
        // The selection covers b, c, d and e: two plain and two formatted characters, so the
        // button shows released.
        select(box, 1, 5); // "bcde": mixed
        QVERIFY(!pressed(f, key));
        f.trigger(QStringLiteral("tbToolBar_") + key);
        for (int i = 1; i < 5; ++i)
            QVERIFY(has(i));
        QVERIFY(!has(0) && !has(5));
        QVERIFY(pressed(f, key));
        // Nothing is left selected in a mixed state now. The second click removes the attribute
        // from all of positions 1 to 4, including "cd", which had it at load.
        f.trigger(QStringLiteral("tbToolBar_") + key); // all set: the button takes it off again
        for (int i = 0; i < 6; ++i)
            QVERIFY(!has(i));
        QVERIFY(!pressed(f, key));
    }

    // In a document window the keys do what the buttons do, and the buttons keep their tooltips.
    void keysDoWhatTheAttributeAndAlignmentButtonsDo_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("look"); // Bold, Italic, Underline, Align Left, Center, Align Right after the key
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << "Bold"
                                << "100000";
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << "Italic"
                                << "010000";
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << "Underline"
                                << "001000";
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << "Align Left"
                                << "000100";
        QTest::newRow("Ctrl+E") << int(Qt::Key_E) << "Center"
                                << "000010";
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << "Align Right"
                                << "000001";
    }
    void keysDoWhatTheAttributeAndAlignmentButtonsDo() {
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(QString, look);
        ShellFixture f;
        // \qj is never reset by \pard, so both paragraphs, "one two" and "three", are justified.
        const QByteArray rtf = "{\\rtf1\\ansi\\qj one two\\par three\\par}";
        // The button, in one window.
        RichTextBox* byButton = f.newDocument();
        loadRtf(byButton, rtf);
        // "one two" takes 0 to 6 and the break 7. So 4 to 11 selects "two", the break and "thr",
        // across both paragraphs.
        select(byButton, 4, 11); // from "two" into "three"
        f.trigger(QStringLiteral("tbToolBar_") + button);
        // The document saved after the button click is kept as RTF bytes. The keyboard route must
        // produce the same bytes.
        const QByteArray clicked = qobject_cast<frmDocument*>(byButton->parentWidget())->saveRtf();
        QCOMPARE(f.action(QStringLiteral("tbToolBar_") + button)->toolTip(), button);

        // The key, in another: the same document, the same look of the toolbar.
        RichTextBox* byKey = f.newDocument();
        loadRtf(byKey, rtf);
        select(byKey, 4, 11);
        QTest::keyClick(byKey, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(toolbarLook(f), look);
        QCOMPARE(qobject_cast<frmDocument*>(byKey->parentWidget())->saveRtf(), clicked);
        QCOMPARE(byKey->toPlainText(), QStringLiteral("one two\nthree"));

        // Pressed again, an attribute comes off; an alignment stays.
        QTest::keyClick(byKey, Qt::Key(key), Qt::ControlModifier);
        // Rows whose look has a 1 among the first three characters are attributes. A second press
        // clears them to "000000", while an alignment row keeps its look.
        QCOMPARE(toolbarLook(f), look.left(3).contains(QLatin1Char('1')) ? QStringLiteral("000000") : look);
    }

    // Without a document window in front the keys change nothing.
    void attributeKeysNeedADocumentWindow() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QTest::keyClicks(box, QStringLiteral("text"));
        select(box, 0, 4);
        // The paragraph's alignment is recorded before the keys, so any change they make shows.
        const Qt::Alignment alignment = alignmentOfParagraph(box, 0);
        f.trigger("mnuSM");
        QWidget* menuForm = f.main->workspace().activeWindow();
        QVERIFY(qobject_cast<Form1*>(menuForm));
        // The shortcuts go to the Form1 window, which is active, not to the box behind it.
        for (const Qt::Key key : {Qt::Key_B, Qt::Key_I, Qt::Key_U, Qt::Key_E, Qt::Key_R})
            QTest::keyClick(menuForm, key, Qt::ControlModifier);
        QVERIFY(!formatAt(box->document(), 1).font().bold());
        QVERIFY(!formatAt(box->document(), 1).fontItalic());
        QCOMPARE(alignmentOfParagraph(box, 0), alignment);
    }

    void attributeAtTheCaretAppliesToWhatIsTypedNext() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        // After "plain " the caret is at position 6 with nothing selected. So Bold applies only to
        // what is typed next.
        QTest::keyClicks(box, QStringLiteral("plain "));
        f.trigger("tbToolBar_Bold");
        QVERIFY(pressed(f, "Bold"));
        QTest::keyClicks(box, QStringLiteral("bold"));
        // Bold stays pressed while typing, because each new character carries the bold format.
        QVERIFY(pressed(f, "Bold"));
        QVERIFY(!formatAt(box->document(), 2).font().bold());
        // "bold" fills positions 6 to 9, and each must be bold. Position 2, typed earlier, must
        // not be.
        for (int i = 6; i < 10; ++i)
            QCOMPARE(formatAt(box->document(), i).fontWeight(), int(QFont::Bold));
    }

    void alignmentButtonsActOnEveryParagraphTheSelectionTouches_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::addColumn<QString>("look");
        QTest::newRow("Center") << "Center" << Qt::Alignment(Qt::AlignHCenter) << "000010";
        QTest::newRow("Align Right") << "Align Right" << Qt::Alignment(Qt::AlignRight) << "000001";
        QTest::newRow("Align Left") << "Align Left" << Qt::Alignment(Qt::AlignLeft) << "000100";
    }
    void alignmentButtonsActOnEveryParagraphTheSelectionTouches() {
        QFETCH(QString, key);
        QFETCH(Qt::Alignment, alignment);
        QFETCH(QString, look);
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        // Every paragraph is justified at first, so a changed paragraph is easy to tell from an
        // untouched one.
        loadRtf(box, "{\\rtf1\\ansi\\qj one\\par two\\par three\\par}");
        // "one" takes 0 to 2 and the break 3. So 1 to 6 reaches into "two" and touches paragraphs
        // 0 and 1 but not "three".
        select(box, 1, 6); // from "one" into "two"
        f.trigger(QStringLiteral("tbToolBar_") + key);
        QCOMPARE(alignmentOfParagraph(box, 0), alignment);
        QCOMPARE(alignmentOfParagraph(box, 1), alignment);
        QCOMPARE(alignmentOfParagraph(box, 2), Qt::AlignJustify);
        QCOMPARE(toolbarLook(f), look);
        // Clicking the pressed button again keeps it pressed: one of the group is always the paragraphs' own.
        f.trigger(QStringLiteral("tbToolBar_") + key);
        QCOMPARE(toolbarLook(f), look);
        QCOMPARE(alignmentOfParagraph(box, 0), alignment);
    }

    void toolbarShowsTheDocumentWindowThatBecomesActive() {
        ShellFixture f;
        RichTextBox* first = f.newDocument();
        loadRtf(first, "{\\rtf1\\ansi\\qc{\\b bold}\\par}");
        // Position 2 lies inside the bold, centred word "bold", so the toolbar shows "100010".
        moveCaretTo(first, 2);
        QCOMPARE(toolbarLook(f), QStringLiteral("100010"));
        f.newDocument();
        // A new, empty document becomes active. The toolbar switches to its state, with only Align
        // Left pressed.
        QCOMPARE(toolbarLook(f), QStringLiteral("000100"));
        // Workspace::frameOf is given the first box's parent widget. Activating the frame it
        // returns makes the first document active again, and the toolbar must show its look once
        // more.
        f.main->clientArea()->setActiveSubWindow(Workspace::frameOf(first->parentWidget()));
        QCOMPARE(toolbarLook(f), QStringLiteral("100010"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot as a test, with the _data
// slots feeding their rows. The moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(EditingTest)
#include "tst_editing.moc"
