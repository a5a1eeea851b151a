// Spelling checked as the user types: which words are marked, the suggestions of the context menu, the personal
// dictionary, the View > Spelling menu, and what the marks must never reach (files, the clipboard, undo).

#include "Files.h"
#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "launcher/Form1.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace plotvane;
using namespace plotvane::test;

namespace {

// A dictionary the test writes: its base name, encoding and words (Hunspell's .aff and .dic).
struct TestDictionary {
    QString name;
    QByteArray encoding;
    QStringList words;
};

const TestDictionary english{
    QStringLiteral("en_US"), "UTF-8", {"a",     "and",      "brown", "don't", "fox",   "hello", "here", "home", "is",
                                       "Paris", "player's", "the",   "went",  "world", "bat",   "cat",  "eat",  "fat",
                                       "hat",   "mat",      "oat",   "pat",   "rat",   "sat",   "vat"}};
// Hunspell's default encoding, and that of many dictionaries: its words are not UTF-8 on disk.
const TestDictionary french{QStringLiteral("fr_FR"), "ISO8859-1", {"été", "élève", "forêt", "naïve", "le", "la"}};

// Writes the .aff file with a SET line naming the encoding, and the .dic file with the word count
// on its first line and then one word per line. For the French dictionary, the .dic file holds
// "6", then its six words encoded as ISO8859-1. The SET line and the bytes of the words therefore
// always agree.
void install(const QString& folder, const TestDictionary& dictionary) {
    // The same encoding name that goes after SET also drives the encoder, so a dictionary that
    // declares ISO8859-1 stores its accented words in that encoding and not in UTF-8.
    QStringEncoder encoder(dictionary.encoding.constData());
    const QByteArray affix = "SET " + dictionary.encoding + "\nTRY esianrtolcdugmphbyfvkwz'\n";
    // The count comes from the list and not from the joined bytes, so it matches the number of
    // lines that follow.
    const QByteArray words = QByteArray::number(dictionary.words.size()) + '\n' +
                             QByteArray(encoder.encode(dictionary.words.join(QLatin1Char('\n')))) + '\n';
    QVERIFY(writeFile(folder + QLatin1Char('/') + dictionary.name + QStringLiteral(".aff"), affix));
    QVERIFY(writeFile(folder + QLatin1Char('/') + dictionary.name + QStringLiteral(".dic"), words));
}

// A main window whose dictionaries folder holds `dictionaries`, started afresh on them.
struct SpellingFixture : ShellFixture {
    // Installs every dictionary before start(), so that the main window reads a folder that
    // already holds the files.
    explicit SpellingFixture(const QList<TestDictionary>& dictionaries) {
        for (const TestDictionary& dictionary : dictionaries)
            install(dictionaryFolder(), dictionary);
        start();
    }
    // Tests read this file back byte for byte, so its exact contents after Add to Dictionary are
    // part of what they check.
    QString personalDictionary() const { return dataFolder() + QStringLiteral("/dictionary.txt"); }
};

// Types `text` as keystrokes, any character (QTest::keyClicks keeps only Latin-1).
void typeText(QWidget* box, const QString& text) {
    // Focus is given first so that the box behaves as it does while the user types, even though
    // the events go straight to it.
    box->setFocus();
    for (const QChar c : text) {
        // Letters map to Qt::Key through their upper case, because Qt's letter key codes equal
        // upper-case ASCII: 'w' becomes 'W', which is Qt::Key_W. Digits and the apostrophe map to
        // their own codes as they are. Any other character, such as the typographic apostrophe or
        // a Cyrillic letter, becomes Key_unknown and travels only in the event's text.
        const Qt::Key key = c == QLatin1Char(' ') ? Qt::Key_Space
                            : c.unicode() < 128   ? Qt::Key(c.toUpper().unicode())
                                                  : Qt::Key_unknown;
        // A Click is a press followed by a release, and each event carries the character as its
        // text.
        QTest::sendKeyEvent(QTest::Click, box, key, QString(c), Qt::NoModifier);
    }
}

// Red, or red blended into the white of the box at an anti-aliased edge.
bool isRed(QRgb pixel) {
    // The red channel must be above 150 and beat both green and blue by more than 60. Pure red
    // (255,0,0) passes, and so does an edge blend (230,150,150), since 80 is above 60. White
    // (255,255,255) and black text both fail.
    return qRed(pixel) > 150 && qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 60;
}

// The words (runs between blanks) the user sees underlined in red, in order: the box as it paints itself.
QStringList marked(QTextEdit* box) {
    // The image is in device pixels, while cursorRect gives logical coordinates, so every
    // coordinate is scaled by this ratio before a pixel is read.
    const QImage shot = box->viewport()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    QStringList words;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // The loop advances start to end. A blank moves the scan on by one character, and a word
        // moves it past the word's last character.
        for (qsizetype start = 0, end = 0; start < text.size(); start = end) {
            if (text[start].isSpace()) {
                end = start + 1;
                continue;
            }
            for (end = start; end < text.size() && !text[end].isSpace();)
                ++end;
            QTextCursor from(block);
            from.setPosition(block.position() + int(start));
            QTextCursor to(block);
            to.setPosition(block.position() + int(end));
            // The box to search starts one pixel right of the caret before the word and ends one
            // pixel left of the caret after it, so a mark under a neighbouring word does not
            // count. It reaches two pixels below the line, where the underline is drawn.
            const QRect first = box->cursorRect(from);
            const QRect area(QPoint(first.left() + 1, first.top()),
                             QPoint(box->cursorRect(to).left() - 1, first.bottom() + 2));
            bool red = false;
            // Both loops stop at the first red pixel. shot.valid drops points outside the grabbed
            // viewport, so a word scrolled out of sight is never reported, even if it is marked.
            for (int y = int(area.top() * ratio); !red && y <= int(area.bottom() * ratio); ++y) {
                for (int x = int(area.left() * ratio); !red && x <= int(area.right() * ratio); ++x)
                    red = shot.valid(x, y) && isRed(shot.pixel(x, y));
            }
            if (red)
                words << text.mid(start, end - start);
        }
    }
    // Words come back in document order, block by block, and a word appears once for each time it
    // is marked.
    return words;
}

// Right-clicks the character at `position` and returns the context menu that opens.
QMenu* rightClick(QTextEdit* box, int position) {
    // The caret rectangle at position lies just before the character. Moving its centre one pixel
    // right puts the click over the character itself. For example, position 2 in "Zorblax" lands
    // on the 'r'.
    QTextCursor cursor(box->document());
    cursor.setPosition(position);
    const QPoint at = box->cursorRect(cursor).center() + QPoint(1, 0);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
    // The event goes to the viewport, where QTextEdit handles context menus. The menu that opens
    // is then found as a visible top-level QMenu.
    QApplication::sendEvent(box->viewport(), &click);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible())
            return menu;
    }
    // qFatal ends the whole test run, not just the current test.
    qFatal("no context menu opened");
}

// Separators become "|", so that a test can compare the menu's layout as one list of strings.
QStringList texts(const QList<QAction*>& actions) {
    QStringList found;
    for (const QAction* action : actions)
        found << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return found;
}

// Matches the object name. itemWithText matches the visible text, mnemonic ampersands included.
QAction* itemNamed(QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            return action;
    }
    qFatal("the menu has no %s", qPrintable(name));
}

QAction* itemWithText(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    qFatal("the menu has no \"%s\"", qPrintable(text));
}

QMenu* spellingMenu(const ShellFixture& f) {
    // Looked up again on each call, because f.start() builds a new main window with its own menu.
    return find<QMenu>(f.main.get(), "mnuSpelling");
}

} // namespace

// Each slot builds its own fixture, so no window or dictionary carries over from one test to the
// next.
class SpellingTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a dictionary with one word and says whether the word should be underlined
    // when typed on its own before the sentinel.
    void marksMisspeltWords_data() {
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("marked");
        QTest::newRow("typo") << "en_US"
                              << "wrold" << true;
        QTest::newRow("known word") << "en_US"
                                    << "world" << false;
        QTest::newRow("capital at the start of a sentence") << "en_US"
                                                            << "Hello" << false;
        QTest::newRow("unknown name") << "en_US"
                                      << "Zorblax" << true;
        QTest::newRow("known name") << "en_US"
                                    << "Paris" << false;
        QTest::newRow("name without its capital") << "en_US"
                                                  << "paris" << true;
        QTest::newRow("apostrophe") << "en_US"
                                    << "don't" << false;
        QTest::newRow("possessive") << "en_US"
                                    << "player's" << false;
        QTest::newRow("typographic apostrophe") << "en_US"
                                                << "player\u2019s" << false;
        QTest::newRow("misspelt possessive, marked whole") << "en_US"
                                                           << "playr's" << true;
        QTest::newRow("capitals only") << "en_US"
                                       << "NPC" << false;
        QTest::newRow("digits") << "en_US"
                                << "lvl42" << false;
        QTest::newRow("ordinal") << "en_US"
                                 << "3rd" << false;
        QTest::newRow("web address") << "en_US"
                                     << "https://exampel.org/pgae" << false;
        QTest::newRow("www address") << "en_US"
                                     << "www.exampel.org" << false;
        QTest::newRow("e-mail address") << "en_US"
                                        << "someone@exampel.org" << false;
        QTest::newRow("accented word in ISO-8859-1") << "fr_FR"
                                                     << "forêt" << false;
        QTest::newRow("accented word with a capital") << "fr_FR"
                                                      << "Élève" << false;
        QTest::newRow("accents left out") << "fr_FR"
                                          << "foret" << true;
        QTest::newRow("accent the dictionary lacks") << "fr_FR"
                                                     << "forèt" << true;
        QTest::newRow("script the dictionary cannot hold") << "fr_FR"
                                                           << "жук" << false;
    }
    void marksMisspeltWords() {
        QFETCH(QString, dictionary);
        QFETCH(QString, word);
        QFETCH(bool, marked);
        // The row's name picks english or french. Only that one dictionary is installed.
        SpellingFixture f({dictionary == english.name ? english : french});
        RichTextBox* box = f.newDocument();
        // "zzxq" is misspelt in both dictionaries: once it is marked, the line has been checked.
        typeText(box, word + QStringLiteral(" zzxq "));
        // Checking may happen after typing ends, so the test waits for the sentinel first. The
        // single compare that follows then sees the finished line.
        QTRY_VERIFY(::marked(box).contains(QStringLiteral("zzxq")));
        // marked() returns words in document order, so a marked word comes before the sentinel.
        const QStringList expected = marked ? QStringList({word, QStringLiteral("zzxq")}) : QStringList({"zzxq"});
        QCOMPARE(::marked(box), expected);
    }

    // The word being typed is marked once the caret leaves it, not at every letter.
    void wordBeingTypedIsMarkedWhenFinished() {
        SpellingFixture f({english});
        RichTextBox* box = f.newDocument();
        typeText(box, QStringLiteral("zzxq wrol"));
        // Once "zzxq" is marked, the line has been checked, yet "wrol", where the caret stands, is
        // still unmarked.
        QTRY_COMPARE(marked(box), QStringList{"zzxq"});
        // The space moves the caret past the word, and that finishes it.
        typeText(box, QStringLiteral("d "));
        QTRY_COMPARE(marked(box), QStringList({"zzxq", "wrold"}));
    }

    // After the scroll bar is dragged far down a long document, away from the caret and the lines painted before, the
    // misspelt words shown there are marked: every one of a line shown whole.
    void wordsShownAfterAJumpFarAwayAreMarked() {
        SpellingFixture f({english});
        RichTextBox* box = f.newDocument();
        QTextCursor cursor(box->document());
        // All 3000 lines go in as one edit block instead of 3000 separate insertions.
        cursor.beginEditBlock();
        for (int i = 0; i < 3000; ++i)
            cursor.insertText(i ? QStringLiteral("\nzzxq here") : QStringLiteral("zzxq here"));
        cursor.endEditBlock();
        // Ctrl+Home puts the caret at the top, far from every position the scroll bar jumps to
        // below.
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTRY_VERIFY(marked(box).contains(QStringLiteral("zzxq")));
        QScrollBar* bar = box->verticalScrollBar();
        // The jumps go to the middle, then back up to an eighth, then to the end. Each jump lands
        // on lines that have not been painted before.
        for (const int value : {bar->maximum() / 2, bar->maximum() / 8, bar->maximum()}) {
            bar->setValue(value);
            int whole = 0; // the lines shown whole
            // A block counts as shown whole when the caret rectangle at its start lies inside the
            // viewport. The bool adds 1 or 0.
            for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
                whole += box->viewport()->rect().contains(box->cursorRect(QTextCursor(block)));
            // More than three whole lines must be visible, or the check that follows would prove
            // little.
            QVERIFY(whole > 3);
            // Each line holds one "zzxq", so there are at least as many marks as whole lines.
            // Partly shown lines may add more, hence >=. On failure, the message lists the marks.
            QTRY_VERIFY2(marked(box).size() >= whole, qPrintable(marked(box).join(QLatin1Char(' '))));
            // filter keeps entries that contain "here". It must find none, because the known word
            // on every line stays unmarked.
            QCOMPARE(marked(box).filter(QStringLiteral("here")), QStringList{}); // only the misspelt word
        }
    }

    // The marks stay under their words when the text before them grows wider or the lines wrap elsewhere.
    void marksFollowTheirWords_data() {
        QTest::addColumn<bool>("bold");
        QTest::newRow("words before made bold") << true;
        QTest::newRow("window made narrower") << false;
    }
    void marksFollowTheirWords() {
        QFETCH(bool, bold);
        SpellingFixture f({english});
        RichTextBox* box = f.newDocument();
        // "wrold" comes after 52 characters of known words, enough for bold or a narrower window
        // to move it.
        typeText(box, QStringLiteral("the brown fox went home and the brown fox went home wrold is here "));
        QTRY_COMPARE(marked(box), QStringList{"wrold"});
        if (bold) {
            QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
            // Fifty Shift+Right presses select the first 50 of those 52 characters. Only text
            // before "wrold" turns bold, which pushes the word to the right.
            for (int i = 0; i < 50; ++i)
                QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
            f.trigger("tbToolBar_Bold");
        } else {
            QMdiSubWindow* frame = Workspace::frameOf(box->parentWidget());
            // The frame is first made normal, not maximised, so that the resize takes effect. 260
            // pixels of width makes the lines wrap elsewhere.
            frame->showNormal();
            frame->resize(260, 300);
        }
        // marked() reads the pixels under the word's current place, so this passes only once the
        // mark has moved with the word.
        QTRY_COMPARE(marked(box), QStringList{"wrold"});
    }

    void everyBoxForProseIsChecked_data() {
        QTest::addColumn<QString>("button"); // on the menu form; empty: File > New
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::newRow("document window") << ""
                                         << "frmDocument"
                                         << "rtfText";
        QTest::newRow("design document wizard") << "Command1"
                                                << "CADD"
                                                << "RichTextBox1";
        QTest::newRow("story wizard") << "Command6"
                                      << "CASFSDG"
                                      << "RichTextBox1";
        QTest::newRow("tutorial notes") << "Command2"
                                        << "tutsprite"
                                        << "RichTextBox2";
    }
    void everyBoxForProseIsChecked() {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, box);
        SpellingFixture f({english});
        QWidget* shown = nullptr;
        if (button.isEmpty()) {
            // The document's window is the parent of the box that newDocument returns.
            shown = f.newDocument()->parentWidget();
        } else {
            // The other windows open from a button on the menu form. The form is found in the
            // workspace by its object name, and so is the window that opens.
            click(f.main->workspace().find<Form1>(QStringLiteral("Form1")), button);
            shown = f.main->workspace().find<QWidget>(window);
        }
        QVERIFY(shown);
        auto* prose = find<RichTextBox>(shown, box);
        // "The" is capitalised at the start of a sentence and must stay unmarked, so only "wrold"
        // is expected.
        typeText(prose, QStringLiteral("The wrold "));
        QTRY_COMPARE(marked(prose), QStringList{"wrold"});
    }

    void suggestionReplacesTheWordAsOneUndoStep() {
        SpellingFixture f({english});
        RichTextBox* box = f.newDocument();
        // The layout is "The " at 0–3, "wrold" in bold at 4–8, a space, "is" at 10–11, "here" at
        // 13–16, and "zat" at 18–20.
        typeText(box, QStringLiteral("The "));
        f.trigger("tbToolBar_Bold");
        typeText(box, QStringLiteral("wrold"));
        f.trigger("tbToolBar_Bold");
        typeText(box, QStringLiteral(" is here zat "));
        QTRY_COMPARE(marked(box), QStringList({"wrold", "zat"}));

        // At most eight suggestions, even where the dictionary has more ("bat", "cat", "eat", ...).
        QMenu* menu = rightClick(box, 19);
        // Position 19 is the 'a' of "zat". Eight suggestions fill indices 0–7, the separator takes
        // 8, and Add to Dictionary lands at 9.
        const QStringList many = texts(menu->actions());
        QCOMPARE(many.indexOf(QStringLiteral("Add to Dictionary")), 9);
        menu->close();

        // Position 6 is the 'o' of "wrold".
        menu = rightClick(box, 6);
        const QStringList items = texts(menu->actions());
        QCOMPARE(items.first(), QStringLiteral("world"));
        const qsizetype add = items.indexOf(QStringLiteral("Add to Dictionary"));
        QVERIFY(add >= 2);
        QCOMPARE(items.mid(add - 1, 4), QStringList({"|", "Add to Dictionary", "Ignore All", "|"}));
        // Then the box's usual items.
        QCOMPARE(menu->actions().at(add + 3)->objectName(), QStringLiteral("edit-undo"));
        itemWithText(menu, QStringLiteral("world"))->trigger();
        menu->close();

        QCOMPARE(box->toPlainText(), QStringLiteral("The world is here zat "));
        QTextCursor word(box->document());
        word.setPosition(5);
        // A cursor's char format is that of the character before it. Position 5 reads the 'w' and
        // position 9 the 'd', so both ends of the new word keep their bold, while position 11
        // reads the 'i' of "is".
        QCOMPARE(word.charFormat().fontWeight(), int(QFont::Bold));
        word.setPosition(9);
        QCOMPARE(word.charFormat().fontWeight(), int(QFont::Bold));
        word.setPosition(11);
        QVERIFY(word.charFormat().fontWeight() != int(QFont::Bold));
        QTRY_COMPARE(marked(box), QStringList{"zat"});

        // A single Ctrl+Z brings back the whole misspelt word, which shows that the replacement
        // was one undo step.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("The wrold is here zat "));
        QTRY_COMPARE(marked(box), QStringList({"wrold", "zat"}));
    }

    // Add to Dictionary lasts across runs, in the personal dictionary; Ignore All only until the program ends. Both
    // reach every box at once.
    void addedWordsLastIgnoredOnesDoNot_data() {
        // Holds the object name of the context menu item to trigger.
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("markedNextRun");
        QTest::newRow("Add to Dictionary") << "mnuSpellingAdd" << false;
        QTest::newRow("Ignore All") << "mnuSpellingIgnore" << true;
    }
    void addedWordsLastIgnoredOnesDoNot() {
        QFETCH(QString, item);
        QFETCH(bool, markedNextRun);
        SpellingFixture f({english});
        RichTextBox* first = f.newDocument();
        typeText(first, QStringLiteral("Zorblax went home "));
        RichTextBox* second = f.newDocument();
        typeText(second, QStringLiteral("Zorblax "));
        QTRY_COMPARE(marked(second), QStringList{"Zorblax"});
        // Both boxes must show the mark before the item is used, so that the test can see it
        // vanish from the second box too.
        QTRY_COMPARE(marked(first), QStringList{"Zorblax"});

        // Position 2 falls inside "Zorblax" in the first box.
        QMenu* menu = rightClick(first, 2);
        itemNamed(menu, item)->trigger();
        menu->close();
        QTRY_VERIFY(marked(first).isEmpty());
        QTRY_VERIFY(marked(second).isEmpty());
        // Only Add to Dictionary writes the word, with a line break after it. Ignore All leaves
        // the file's contents empty.
        QCOMPARE(readFile(f.personalDictionary()), markedNextRun ? QByteArray() : QByteArray("Zorblax\n"));

        // A new start() is a new run. What the last run ignored is gone, and what it added is read
        // back from the file.
        f.start();
        RichTextBox* again = f.newDocument();
        typeText(again, QStringLiteral("Zorblax zzxq "));
        // The sentinel shows that checking has run before the test looks at "Zorblax".
        QTRY_VERIFY(marked(again).contains(QStringLiteral("zzxq")));
        QCOMPARE(marked(again).contains(QStringLiteral("Zorblax")), markedNextRun);
    }

    // A personal dictionary written by another program or by hand keeps every line as it was when a word is added:
    // its encoding, its line breaks, its blank lines; the word goes at the end. Its words are known, one that is not
    // UTF-8 (Latin-1) included.
    void addingAWordKeepsThePersonalDictionaryAsItWas_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("known"); // a word of the file that the dictionary does not have
        // CR LF endings and the blank line are kept, and the new word ends with CR LF like the
        // other lines.
        QTest::newRow("Latin-1, CR LF, a blank line")
            << QByteArray("\xe5lesund\r\n\r\nGrok\r\n") << QByteArray("\xe5lesund\r\n\r\nGrok\r\nZorblax\r\n")
            << QStringLiteral("\u00e5lesund");
        // The file has no final line break, so a "\n" goes before the word and another after it.
        QTest::newRow("UTF-8, no line break at the end")
            << QByteArray("Grok\nna\xc3\xafvet") << QByteArray("Grok\nna\xc3\xafvet\nZorblax\n")
            << QStringLiteral("na\u00efvet");
        QTest::newRow("Latin-1 and UTF-8 lines")
            << QByteArray("\xe5lesund\nna\xc3\xafvet\n") << QByteArray("\xe5lesund\nna\xc3\xafvet\nZorblax\n")
            << QStringLiteral("\u00e5lesund na\u00efvet");
    }
    void addingAWordKeepsThePersonalDictionaryAsItWas() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, known);
        SpellingFixture f({english});
        // The data folder is created here so that the file exists before the window starts and
        // reads it.
        QDir().mkpath(f.dataFolder());
        QVERIFY(writeFile(f.personalDictionary(), before));
        f.start();
        RichTextBox* box = f.newDocument();
        typeText(box, QStringLiteral("Zorblax ") + known + QStringLiteral(" went home "));
        // Only "Zorblax" is marked, so the words of the file are already known in this run.
        QTRY_COMPARE(marked(box), QStringList{"Zorblax"});

        QMenu* menu = rightClick(box, 2);
        itemNamed(menu, QStringLiteral("mnuSpellingAdd"))->trigger();
        menu->close();
        QTRY_VERIFY(marked(box).isEmpty());
        QCOMPARE(readFile(f.personalDictionary()), after);
        // Success shows no dialog at all.
        QVERIFY(f.dialogs.calls().isEmpty());

        f.start();
        RichTextBox* again = f.newDocument();
        // The next run reads the rewritten file, the appended word included.
        typeText(again, known + QStringLiteral(" Zorblax zzxq "));
        QTRY_COMPARE(marked(again), QStringList{"zzxq"});
    }

    void unwritablePersonalDictionaryIsNamedAndTheWordIgnored_data() {
        QTest::addColumn<QString>("blocker"); // a folder where the file should be, or a file where its folder should
        QTest::newRow("a folder in its place") << "data/dictionary.txt";
        QTest::newRow("a file in its folder's place") << "data";
    }
    void unwritablePersonalDictionaryIsNamedAndTheWordIgnored() {
        QFETCH(QString, blocker);
        SpellingFixture f({english});
        // The blocker path is relative to the fixture's folder. Whatever stands there is removed
        // first.
        const QString path = f.dir.filePath(blocker);
        QDir(path).removeRecursively();
        // A ".txt" blocker becomes a folder named like the file. Otherwise a plain file takes the
        // place of the data folder.
        if (blocker.endsWith(QLatin1String(".txt")))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeFile(path, "not a folder"));
        // The window starts only after the blocker is in place.
        f.start();
        RichTextBox* box = f.newDocument();
        typeText(box, QStringLiteral("Zorblax went home "));
        QTRY_COMPARE(marked(box), QStringList{"Zorblax"});

        QMenu* menu = rightClick(box, 2);
        itemNamed(menu, QStringLiteral("mnuSpellingAdd"))->trigger();
        menu->close();
        const QList<ScriptedDialogs::Call> messages = f.dialogs.calls(ScriptedDialogs::Kind::MessageBox);
        // Exactly one message box must appear. It names the word and the path, and it ends by
        // saying the word is ignored for this run.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.startsWith(
                     QStringLiteral("\"Zorblax\" could not be added to the personal dictionary \"%1\": ")
                         .arg(f.personalDictionary())),
                 qPrintable(messages[0].text));
        QVERIFY2(messages[0].text.endsWith(QLatin1String(". It is ignored until Plotvane ends.")),
                 qPrintable(messages[0].text));
        // Although the save failed, the word is still ignored, as Ignore All would do.
        QTRY_VERIFY(marked(box).isEmpty());
    }

    // The marks are drawn over the text: a file saved with them is the file saved without them.
    void savedFileIsTheSameWithSpellingOnOrOff() {
        SpellingFixture f({english});
        RichTextBox* box = f.newDocument();
        typeText(box, QStringLiteral("Teh quikc brown fox"));
        // Italic in the middle of the text gives the saved file formatting beyond plain text.
        f.trigger("tbToolBar_Italic");
        typeText(box, QStringLiteral(" jumpd "));
        QTRY_COMPARE(marked(box), QStringList({"Teh", "quikc", "jumpd"}));
        // The count is recorded so that the test can later show that the marks added no undo
        // steps.
        const int undoSteps = box->document()->availableUndoSteps();
        const QString on = f.dir.filePath(QStringLiteral("on.rtf"));
        // The scripted dialog answers the Save As file name with this path.
        f.dialogs.answer(on);
        f.trigger("mnuFileSaveAs");

        // Turning checking off must remove every mark before the second save.
        f.trigger("mnuSpellingAsYouType");
        QVERIFY(!f.action("mnuSpellingAsYouType")->isChecked());
        QTRY_VERIFY(marked(box).isEmpty());
        const QString off = f.dir.filePath(QStringLiteral("off.rtf"));
        f.dialogs.answer(off);
        f.trigger("mnuFileSaveAs");

        QVERIFY(!readFile(on).isEmpty());
        QCOMPARE(readFile(on), readFile(off));
        QVERIFY(!readFile(on).contains("\\ulwave"));
        QCOMPARE(box->document()->availableUndoSteps(), undoSteps);
    }

    void copiedTextCarriesNoMarks() {
        SpellingFixture f({english});
        RichTextBox* box = f.newDocument();
        typeText(box, QStringLiteral("Teh quikc brown fox "));
        QTRY_COMPARE(marked(box), QStringList({"Teh", "quikc"}));
        // Ctrl+A selects all, so the copy includes every marked word.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        f.trigger("mnuEditCopy");
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        // RTF must be on the clipboard, or comparing it with and without marks would prove
        // nothing.
        QVERIFY(copied->hasFormat(QStringLiteral("text/rtf")));
        const QByteArray rtfOn = copied->data(QStringLiteral("text/rtf"));
        const QString htmlOn = copied->html();

        f.trigger("mnuSpellingAsYouType");
        QTRY_VERIFY(marked(box).isEmpty());
        f.trigger("mnuEditCopy");
        copied = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(copied->data(QStringLiteral("text/rtf")), rtfOn);
        QCOMPARE(copied->html(), htmlOn);
        QVERIFY(!rtfOn.contains("\\ul"));
        QVERIFY(!htmlOn.contains(QLatin1String("underline")) && !htmlOn.contains(QLatin1String("wave")));
    }

    void menuOffersEachDictionaryAndKeepsTheChoices() {
        SpellingFixture f({english, french});
        QMenu* menu = spellingMenu(f);
        QCOMPARE(f.action("mnuSpelling")->text(), QStringLiteral("&Spelling"));
        // Each installed dictionary is listed under the name of its language, after a separator.
        QCOMPARE(texts(menu->actions()),
                 QStringList({"Check Spelling as &You Type", "|", "English (United States)", "French (France)"}));
        QAction* asYouType = f.action("mnuSpellingAsYouType");
        QCOMPARE(asYouType->shortcut(), QKeySequence(Qt::Key_F7));
        QVERIFY(asYouType->isEnabled());
        QVERIFY(asYouType->isChecked()); // on by default once a dictionary exists
        const QList<QAction*> languages = menu->findChildren<QAction*>(QStringLiteral("mnuSpellingLanguage"));
        QCOMPARE(languages.size(), 2);
        // Exactly one of the two language items is checked.
        QCOMPARE(std::count_if(languages.begin(), languages.end(), [](QAction* a) { return a->isChecked(); }), 1);

        RichTextBox* box = f.newDocument();
        typeText(box, QStringLiteral("forêt world "));
        // With French chosen, "forêt" is known and "world" is not.
        itemWithText(menu, QStringLiteral("French (France)"))->trigger();
        QTRY_COMPARE(marked(box), QStringList{"world"});
        // F7 reaches the action through the box too, and it turns checking off.
        QTest::keyClick(box, Qt::Key_F7);
        QVERIFY(!asYouType->isChecked());
        QTRY_VERIFY(marked(box).isEmpty());

        // After a restart, both the off state and the French choice are still in place, and the
        // language is kept in the settings under Spelling/Language.
        f.start();
        QVERIFY(!f.action("mnuSpellingAsYouType")->isChecked());
        QVERIFY(itemWithText(spellingMenu(f), QStringLiteral("French (France)"))->isChecked());
        QCOMPARE(f.settings->value(QStringLiteral("Spelling"), QStringLiteral("Language"), {}),
                 QStringLiteral("fr_FR"));
        box = f.newDocument();
        typeText(box, QStringLiteral("forêt world "));
        // F7 turns checking back on, and it uses French.
        QTest::keyClick(box, Qt::Key_F7);
        QVERIFY(f.action("mnuSpellingAsYouType")->isChecked());
        QTRY_COMPARE(marked(box), QStringList{"world"});
    }

    void withoutDictionariesSpellingIsOffAndSaysSo() {
        ShellFixture f; // its dictionaries folder is empty
        QCOMPARE(texts(spellingMenu(f)->actions()),
                 QStringList({"Check Spelling as &You Type", "|", "No dictionaries installed"}));
        // The placeholder shows that there is nothing to choose, and it cannot be triggered.
        QVERIFY(!itemWithText(spellingMenu(f), QStringLiteral("No dictionaries installed"))->isEnabled());
        QAction* asYouType = itemNamed(spellingMenu(f), QStringLiteral("mnuSpellingAsYouType"));
        QVERIFY(!asYouType->isChecked());
        QVERIFY(!asYouType->isEnabled());

        RichTextBox* box = f.newDocument();
        typeText(box, QStringLiteral("Teh wrold "));
        // F7 has no effect while the action is disabled.
        QTest::keyClick(box, Qt::Key_F7);
        QVERIFY(!asYouType->isChecked());
        // No mark is awaited here, since a QTRY would pass at once. Processing events a few times
        // gives any checking a chance to run before the test looks.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QVERIFY(marked(box).isEmpty());
        // The context menu is the box's own.
        QMenu* menu = rightClick(box, 1);
        // The first item is the box's own Undo, so no suggestions or spelling items come before
        // it.
        QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("edit-undo"));
        menu->close();
        QCOMPARE(box->toPlainText(), QStringLiteral("Teh wrold "));
    }

    void brokenDictionaryTurnsSpellingOff_data() {
        QTest::addColumn<QByteArray>("affix");
        QTest::addColumn<QByteArray>("words"); // empty: a folder in the word list's place
        QTest::newRow("no word count") << QByteArray("SET UTF-8\n") << QByteArray("hello\nworld\n");
        QTest::newRow("word count beyond the file") << QByteArray("SET UTF-8\n") << QByteArray("900000\nhello\n");
        QTest::newRow("unknown encoding") << QByteArray("SET NOPE-9\n") << QByteArray("1\nhello\n");
        QTest::newRow("word list unreadable") << QByteArray("SET UTF-8\n") << QByteArray();
        // These byte arrays hold NUL bytes, so their lengths are given outright, which keeps the
        // bytes after the first NUL.
        QTest::newRow("binary noise") << QByteArray("\x00\xff\xfe SET\x01", 9) << QByteArray("\x7f\x00\x01\x02", 4);
        QTest::newRow("words not in the named encoding")
            << QByteArray("SET UTF-8\n") << QByteArray("3\n\xff\xfe\xfa\n\xc3\x28\xa0\n\xe2\x82\n");
    }
    void brokenDictionaryTurnsSpellingOff() {
        QFETCH(QByteArray, affix);
        QFETCH(QByteArray, words);
        ShellFixture f;
        QVERIFY(writeFile(f.dictionaryFolder() + QStringLiteral("/en_US.aff"), affix));
        // With no word list bytes, a folder takes the place of the .dic file, so the file cannot
        // be read.
        if (words.isEmpty())
            QVERIFY(QDir().mkpath(f.dictionaryFolder() + QStringLiteral("/en_US.dic")));
        else
            QVERIFY(writeFile(f.dictionaryFolder() + QStringLiteral("/en_US.dic"), words));
        f.start();

        RichTextBox* box = f.newDocument();
        typeText(box, QStringLiteral("Teh wrold "));
        // The test waits until the menu shows that no dictionary loaded.
        QTRY_COMPARE(texts(spellingMenu(f)->actions()),
                     QStringList({"Check Spelling as &You Type", "|", "No dictionaries installed"}));
        QVERIFY(!itemNamed(spellingMenu(f), QStringLiteral("mnuSpellingAsYouType"))->isChecked());
        QVERIFY(marked(box).isEmpty());
        // A broken dictionary leaves the typed text untouched.
        QCOMPARE(box->toPlainText(), QStringLiteral("Teh wrold "));
    }
};

// Creates the application and runs every private slot, with each _data slot feeding its rows to
// the test of the same name.
QTEST_MAIN(SpellingTest)
#include "tst_spelling.moc"
