// The five tutorial windows driven as a user drives them: opened from the menu form, read, noted, and the notes
// saved into the document window and from there into the tutorial's notes folder. Also the texts' layout as stored.

#include "Files.h"
#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "launcher/Form1.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"
#include "tutorials/TutorialWindow.h"

#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

struct Expected {
    const char* button; // on the menu form
    const char* name;
    const char* caption;
    const char* kind;
    const char* notesBox;
    QRect text1;
    int notesHeight;
    int commandTop;
    int commandHeight;
    const char* folder; // where File > Save starts once the notes are in the document window
    const char* filterDescription;
    const char* filterPattern;
};

const Expected tutorials[] = {
    {"Command2",
     "tutsprite",
     "Tutorial On Making Sprites",
     "tutsprite",
     "RichTextBox2",
     {8, 8, 777, 305},
     89,
     448,
     33,
     "Sprite Making Tutorial Files",
     "Sprite Making Tutorial Files (*.spritemt)",
     "*.spritemt"},
    {"Command3",
     "tuttex",
     "Tutorial On Making Textures",
     "tuttex",
     "RichTextBox1",
     {8, 8, 769, 305},
     49,
     400,
     57,
     "Texture Making Tutorial Files",
     "Texture Making Tutorial Files (*.texmt)",
     "*.texmt"},
    {"Command4",
     "tutmagifyg",
     "Tutorial On Making And Gathering Images For Your Game",
     "tutmagifyg",
     "RichTextBox1",
     {8, 8, 761, 305},
     97,
     448,
     33,
     "Making and Gathering Images Tutorial Files",
     "Making & Gathering Images Tutorial Files (*.tutmgi)",
     "*.tutmgi"},
    {"Command5",
     "tutmcsam",
     "Tutorial On Making Cut-Scenes and Movies For Your Game",
     "tutmcsam",
     "RichTextBox1",
     {8, 8, 777, 305},
     89,
     440,
     41,
     "Cut-Scene_Movie Tutorial Files",
     "CutScene_Movie Tutorial Files (*.csmt)",
     "*.csmt"},
    {"Command17",
     "tottod",
     "Tutorial On The Tools Of Drama",
     "tuttod",
     "RichTextBox1",
     {8, 8, 761, 297},
     49,
     408,
     33,
     "Tools of Drama Tutorial Files",
     "Tools of Drama Tutorial Files (*.tuttodt)",
     "*.tutodt"},
};

const Expected& expected(const QString& name) {
    for (const Expected& tutorial : tutorials) {
        if (name == QLatin1String(tutorial.name))
            return tutorial;
    }
    qFatal("no tutorial %s", qPrintable(name));
}

// One row per tutorial, named after its window.
void tutorialRows() {
    QTest::addColumn<QString>("name");
    for (const Expected& tutorial : tutorials)
        QTest::newRow(tutorial.name) << QString::fromLatin1(tutorial.name);
}

Form1* menu(const ShellFixture& f) {
    return f.main->workspace().find<Form1>(QStringLiteral("Form1"));
}

// The tutorial as the user opens it: its button on the menu form.
QWidget* open(const ShellFixture& f, const Expected& tutorial) {
    click(menu(f), QString::fromLatin1(tutorial.button));
    return f.main->workspace().find<QWidget>(QString::fromLatin1(tutorial.name));
}

QPlainTextEdit* text1(QWidget* window) {
    return find<QPlainTextEdit>(window, QStringLiteral("Text1"));
}

plotvane::RichTextBox* notes(QWidget* window, const Expected& tutorial) {
    return find<plotvane::RichTextBox>(window, QString::fromLatin1(tutorial.notesBox));
}

// The text as a box shows it: one paragraph per stored line.
QString shown(const QString& name) {
    return TutorialWindow::tutorialText(name).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The share of the pixels in `area` for which `test` holds.
template <class Test> double shareOf(const QImage& image, const QRect& area, Test test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y));
    }
    return double(count) / (area.width() * area.height());
}

} // namespace

class TutorialsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void opensMaximisedWithItsControls_data() { tutorialRows(); }
    void opensMaximisedWithItsControls() {
        QFETCH(QString, name);
        const Expected& tutorial = expected(name);
        ShellFixture f;
        QWidget* window = open(f, tutorial);
        QVERIFY(shownMaximisedInFront(f, window));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        QCOMPARE(window->windowTitle(), QString::fromUtf8(tutorial.caption));

        QPlainTextEdit* text = text1(window);
        QCOMPARE(text->geometry(), tutorial.text1);
        QCOMPARE(text->toPlainText(), shown(name));
        QVERIFY(!text->isReadOnly());
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(text->verticalScrollBar()->isVisible());
        QVERIFY(text->verticalScrollBar()->maximum() > 0); // the text is longer than the box

        auto* label = find<QLabel>(window, QStringLiteral("Label1"));
        QCOMPARE(label->pos(), QPoint(8, 320));
        QCOMPARE(label->text(), QStringLiteral("You can make notes about this tutorial and then save them. To make "
                                               "notes enter them in the box below:"));
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), "the caption is cut off");
        QVERIFY(label->geometry().bottom() < 344);

        // The notes box goes by its own name on each window, and there is only the one.
        plotvane::RichTextBox* notesBox = notes(window, tutorial);
        QCOMPARE(notesBox->geometry(), QRect(8, 344, tutorial.text1.width(), tutorial.notesHeight));
        QVERIFY(notesBox->toPlainText().isEmpty());
        QCOMPARE(window->findChildren<plotvane::RichTextBox*>().size(), 1);

        auto* save = find<QPushButton>(window, QStringLiteral("Command1"));
        QCOMPARE(save->text(), QStringLiteral("Save Your Notes"));
        QCOMPARE(save->geometry(), QRect(8, tutorial.commandTop, tutorial.text1.width(), tutorial.commandHeight));

        // Tab goes from the tutorial to the notes to the button.
        text->setFocus(Qt::TabFocusReason);
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), notesBox);
        QTest::keyClick(notesBox, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), save);
    }

    // Black window, yellow tutorial box with black text, green prompt and button face, white notes box.
    void looksLikeTheProgram_data() { tutorialRows(); }
    void looksLikeTheProgram() {
        QFETCH(QString, name);
        const Expected& tutorial = expected(name);
        ShellFixture f;
        QWidget* window = open(f, tutorial);
        const QImage image = window->grab().toImage();
        QCOMPARE(QColor(image.pixel(4, 4)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(tutorial.text1.right() + 4, 200)), QColor(Qt::black));

        QPlainTextEdit* text = text1(window);
        const QRect page = text->viewport()->geometry().translated(text->pos());
        QVERIFY(shareOf(image, page, [](QRgb pixel) { return pixel == qRgb(255, 255, 0); }) > 0.5);
        QVERIFY(shareOf(image, page, [](QRgb pixel) { return qGray(pixel) < 100; }) > 0.01); // the letters

        QVERIFY(anyGreenIn(image, find<QLabel>(window, QStringLiteral("Label1"))->geometry()));
        const QRect notesBox = notes(window, tutorial)->geometry().adjusted(3, 3, -3, -3);
        QCOMPARE(shareOf(image, notesBox, [](QRgb pixel) { return pixel == qRgb(255, 255, 255); }), 1.0);
        const QRect save = find<QWidget>(window, QStringLiteral("Command1"))->geometry();
        QVERIFY(isGreen(image.pixel(save.left() + 3, save.center().y())));
    }

    // The title and the by-line stand in the middle of the box, each on a line of its own, the title above.
    void titleAndByLineAreCentred_data() { tutorialRows(); }
    void titleAndByLineAreCentred() {
        QFETCH(QString, name);
        const Expected& tutorial = expected(name);
        ShellFixture f;
        QPlainTextEdit* text = text1(open(f, tutorial));
        const double middle = text->viewport()->width() / 2.0;
        int previousTop = -1;
        for (int line = 0; line < 2; ++line) {
            const QTextBlock block = text->document()->findBlockByNumber(line);
            const QString words = block.text().trimmed();
            const int indent = int(block.text().indexOf(words));
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + indent);
            const QRect first = text->cursorRect(cursor);
            cursor.setPosition(block.position() + block.length() - 1);
            const QRect end = text->cursorRect(cursor);
            QCOMPARE(end.top(), first.top()); // not wrapped
            QVERIFY(first.top() > previousTop);
            previousTop = first.top();
            const double centre = (first.left() + end.left()) / 2.0;
            QVERIFY2(qAbs(centre - middle) < text->viewport()->width() * 0.03,
                     qPrintable(QStringLiteral("line %1 centred at %2 in a box of %3")
                                    .arg(line + 1)
                                    .arg(centre)
                                    .arg(text->viewport()->width())));
        }
    }

    void saveYourNotesHandsTheNotesOver_data() { tutorialRows(); }
    void saveYourNotesHandsTheNotesOver() {
        QFETCH(QString, name);
        const Expected& tutorial = expected(name);
        ShellFixture f;
        f.main->setDocumentKind(QStringLiteral("GPlan"));
        f.main->setDefaultDocumentText(QStringLiteral("an earlier document"));
        QPointer<QWidget> window = open(f, tutorial);
        type(notes(window, tutorial), QStringLiteral("Use 32 x 32.\n\n  Save as PNG, not JPEG.\n"));
        click(window, QStringLiteral("Command1"));

        QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("Use 32 x 32.\r\n\r\n  Save as PNG, not JPEG.\r\n"));
        QVERIFY(shownMaximisedInFront(f, f.main->defaultDocument()));
        QCOMPARE(f.main->activeDocument(), f.main->defaultDocument());
        QCOMPARE(f.main->documentKind(), QString::fromLatin1(tutorial.kind));
        QVERIFY(window); // hidden, not closed
        QVERIFY(!f.main->workspace().isShown(window));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        QCOMPARE(notes(window, tutorial)->toPlainText(), QString());
        QVERIFY(f.dialogs.calls().isEmpty()); // nothing asked, nothing written

        // File > Save offers the tutorial's notes folder and filter, and writes the notes there.
        const QString folder =
            f.programFolder() + QLatin1Char('/') + QString::fromUtf8(tutorial.folder) + QLatin1Char('/');
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("my notes") + QString::fromLatin1(tutorial.filterPattern).mid(1);
        f.dialogs.answer(path);
        f.trigger("mnuFileSave");
        QCOMPARE(f.dialogs.calls().size(), 1);
        const ScriptedDialogs::Call& asked = f.dialogs.last();
        QCOMPARE(asked.kind, Kind::SaveFile);
        QCOMPARE(asked.title, QStringLiteral("Save"));
        QCOMPARE(asked.file.initialFolder, folder);
        QCOMPARE(asked.file.filter.description, QString::fromUtf8(tutorial.filterDescription));
        QCOMPARE(asked.file.filter.pattern, QString::fromLatin1(tutorial.filterPattern));
        QCOMPARE(f.main->defaultDocument()->windowTitle(), path);
        QVERIFY(readFile(path).contains("Save as PNG, not JPEG."));
    }

    // Nothing typed: the document window is emptied all the same, shown, and given the tutorial's kind.
    void emptyNotesStillReplaceTheDocument_data() { tutorialRows(); }
    void emptyNotesStillReplaceTheDocument() {
        QFETCH(QString, name);
        const Expected& tutorial = expected(name);
        ShellFixture f;
        f.main->setDocumentKind(QStringLiteral("DesignDoc"));
        f.main->setDefaultDocumentText(QStringLiteral("unsaved\r\ntext"));
        QWidget* window = open(f, tutorial);
        click(window, QStringLiteral("Command1"));
        QCOMPARE(f.main->defaultDocumentText(), QString());
        QVERIFY(shownMaximisedInFront(f, f.main->defaultDocument()));
        QCOMPARE(f.main->documentKind(), QString::fromLatin1(tutorial.kind));
        QVERIFY(!f.main->workspace().isShown(window));
    }

    // Notes pasted with bold, italics, colour, a large size and centring arrive as their words and line breaks only.
    void formattedNotesArriveAsPlainText() {
        const Expected& tutorial = expected(QStringLiteral("tutmcsam"));
        ShellFixture f;
        QWidget* window = open(f, tutorial);
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("text/rtf"),
                      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                      "\\pard\\qc\\f0\\b Bold\\b0  and \\i\\cf1 red\\i0\\cf0\\par"
                      "\\pard\\fs40 two}");
        mime->setText(QStringLiteral("Bold and red\ntwo"));
        QGuiApplication::clipboard()->setMimeData(mime);
        plotvane::RichTextBox* notesBox = notes(window, tutorial);
        notesBox->setFocus();
        QTest::keyClick(notesBox, Qt::Key_V, Qt::ControlModifier);
        // The box shows the formatting it was given.
        bool bold = false;
        for (auto it = notesBox->document()->firstBlock().begin(); !it.atEnd(); ++it)
            bold = bold || it.fragment().charFormat().fontWeight() > QFont::Normal;
        QVERIFY(bold);

        click(window, QStringLiteral("Command1"));
        QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("Bold and red\r\ntwo"));
        const QTextDocument* document = f.main->defaultDocument()->rtfText()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QVERIFY(!block.textList());
            QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                QVERIFY2(format.fontWeight() <= QFont::Normal, qPrintable(it.fragment().text()));
                QVERIFY2(!format.fontItalic(), qPrintable(it.fragment().text()));
                QVERIFY2(!format.hasProperty(QTextFormat::ForegroundBrush), qPrintable(it.fragment().text()));
                QVERIFY2(!format.hasProperty(QTextFormat::FontPointSize), qPrintable(it.fragment().text()));
            }
        }
    }

    // What the user typed into the tutorial stays with the tutorial; the notes go and the box is empty next time.
    void reopenedTutorialKeepsItsTextAndHasEmptyNotes() {
        const Expected& tutorial = expected(QStringLiteral("tutsprite"));
        ShellFixture f;
        QPointer<QWidget> window = open(f, tutorial);
        QPlainTextEdit* text = text1(window);
        text->moveCursor(QTextCursor::End);
        type(text, QStringLiteral("\nmy own step 9"));
        type(notes(window, tutorial), QStringLiteral("try 16 x 16 for coins"));
        click(window, QStringLiteral("Command1"));
        QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("try 16 x 16 for coins"));

        f.trigger("mnuSM");
        QVERIFY(shownMaximisedInFront(f, menu(f)));
        QCOMPARE(open(f, tutorial), window.data());
        QVERIFY(shownMaximisedInFront(f, window));
        QCOMPARE(text1(window)->toPlainText(), shown(QStringLiteral("tutsprite")) + QStringLiteral("\nmy own step 9"));
        QCOMPARE(notes(window, tutorial)->toPlainText(), QString());

        click(window, QStringLiteral("Command1"));
        QCOMPARE(f.main->defaultDocumentText(), QString());
    }

    // Closed with its close box, a tutorial goes with everything typed into it and comes back as at first.
    void closedTutorialComesBackAsAtFirst() {
        const Expected& tutorial = expected(QStringLiteral("tottod"));
        ShellFixture f;
        QPointer<QWidget> window = open(f, tutorial);
        type(text1(window), QStringLiteral("scribble"));
        type(notes(window, tutorial), QStringLiteral("unsaved notes"));
        Workspace::frameOf(window)->close();
        QTRY_VERIFY(window.isNull());

        f.trigger("mnuSM");
        QWidget* again = open(f, tutorial);
        QVERIFY(shownMaximisedInFront(f, again));
        QCOMPARE(text1(again)->toPlainText(), shown(QStringLiteral("tottod")));
        QCOMPARE(notes(again, tutorial)->toPlainText(), QString());
        QCOMPARE(f.main->documentKind(), QString());
    }

    // Each stored text: CR LF line breaks, the title and by-line pushed to the middle by leading spaces, blank lines,
    // then its lists, numbered steps and headings in their order.
    void textsKeepTheirLayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("outline"); // "*" a list item, "1." a numbered paragraph, else a whole line
        const QStringList eightSteps = {"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8."};
        QTest::newRow("tutsprite") << QStringLiteral("tutsprite")
                                   << QStringList{"You will need:", "*", "*", "*"} + eightSteps;
        QTest::newRow("tuttex") << QStringLiteral("tuttex") << QStringList{"You will need:", "*", "*"} + eightSteps;
        QTest::newRow("tutmagifyg") << QStringLiteral("tutmagifyg")
                                    << QStringList{"You will need:", "*",    "*",  "1.",           "2.",
                                                   "1.1.",           "2.2.", "3.", "Making Images"};
        QTest::newRow("tutmcsam") << QStringLiteral("tutmcsam")
                                  << QStringList{"You will Need:", "*", "or", "*", "*", "*", "*", "*", "*"};
        QTest::newRow("tottod") << QStringLiteral("tottod")
                                << QStringList{"Exposition", "Complication", "Climax",    "Resolution", "Conclusion",
                                               "Act One",    "Act Two",      "Act Three", "Suspense"};
    }
    void textsKeepTheirLayout() {
        QFETCH(QString, name);
        QFETCH(QStringList, outline);
        const QString text = TutorialWindow::tutorialText(name);
        QVERIFY(!text.isEmpty());
        QCOMPARE(text.count(QLatin1Char('\n')), text.count(QLatin1String("\r\n")));
        QCOMPARE(text.count(QLatin1Char('\r')), text.count(QLatin1String("\r\n")));
        const QStringList lines = text.split(QLatin1String("\r\n"));

        // Title and by-line, each behind a long run of spaces, then blank lines.
        const QRegularExpression centred(QStringLiteral("^ {40,}(\\S.*\\S)$"));
        const QRegularExpressionMatch title = centred.match(lines[0]);
        QVERIFY2(title.hasMatch(), qPrintable(lines[0]));
        QCOMPARE(title.captured(1), QString::fromUtf8(expected(name).caption));
        const QRegularExpressionMatch byLine = centred.match(lines[1]);
        QVERIFY2(byLine.hasMatch(), qPrintable(lines[1]));
        QVERIFY2(byLine.captured(1).startsWith(QLatin1String("By ")) && byLine.captured(1).size() > 4,
                 qPrintable(lines[1]));
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[3], QString());
        QVERIFY(!lines[4].isEmpty());

        // The lines that carry the layout, in order. The headings of every text are looked for in each, so that a
        // heading in the wrong text, or in the wrong case, shows up too.
        const QStringList headings = {"You will need:", "You will Need:", "or",         "Making Images", "Exposition",
                                      "Complication",   "Climax",         "Resolution", "Conclusion",    "Act One",
                                      "Act Two",        "Act Three",      "Suspense"};
        const QRegularExpression numbered(QStringLiteral("^(\\d+\\.(?:\\d+\\.)*) \\S"));
        QStringList found;
        for (qsizetype i = 4; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (line.startsWith(QLatin1String("* ")) && line.size() > 2) {
                found << QStringLiteral("*");
            } else if (const QRegularExpressionMatch step = numbered.match(line); step.hasMatch()) {
                found << step.captured(1);
                QVERIFY2(lines[i - 1].isEmpty(), qPrintable(line)); // steps are set apart by blank lines
            } else if (headings.contains(line)) {
                found << line;
            }
        }
        QCOMPARE(found, outline);

        // The five parts of a drama stand one under the other.
        if (name == QLatin1String("tottod")) {
            const qsizetype first = lines.indexOf(QStringLiteral("Exposition"));
            QCOMPARE(lines.mid(first, 5), outline.mid(0, 5));
        }
    }
};

QTEST_MAIN(TutorialsTest)
#include "tst_tutorials.moc"
