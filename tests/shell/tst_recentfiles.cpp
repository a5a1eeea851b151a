// File > Recent Files: what was opened and saved is listed newest first, reopens into a new window, survives a
// restart in the settings file, and goes when the file is gone or the user clears the list.

#include "Files.h"
#include "Find.h"
#include "ShellFixture.h"
#include "shell/RecentFiles.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"

#include <QMenu>
#include <QSettings>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// Clear List, found also while it is disabled.
const QAction* clearList(const ShellFixture& f) {
    return f.main->findChild<QAction*>(QStringLiteral("mnuFileRecentClear"));
}

QMenu* recentMenu(const ShellFixture& f) {
    // The Recent Files submenu is looked up by its object name on every call.
    return find<QMenu>(f.main.get(), QStringLiteral("mnuFileRecent"));
}

// The captions of the menu's file items, top to bottom.
QStringList listedCaptions(const ShellFixture& f) {
    // Only actions named mnuFileRecent_ followed by a number count, so Clear List and any
    // separator are left out.
    QStringList captions;
    for (const QAction* item : recentMenu(f)->actions())
        if (item->objectName().startsWith(QLatin1String("mnuFileRecent_")))
            captions << item->text();
    return captions;
}

// A small RTF document holding `text`, written at `path`.
[[nodiscard]] bool writeDocument(const QString& path, const QString& text) {
    // The text is taken as Latin-1 and placed unescaped inside a minimal RTF group. nodiscard
    // makes each caller check that the write succeeded.
    return writeFile(path, "{\\rtf1\\ansi " + text.toLatin1() + "}");
}

void openThroughFileOpen(ShellFixture& f, const QString& path) {
    // Each open goes into a new document window. The scripted dialog is given path as its answer
    // before the menu item prompts for it.
    f.main->CreateDocumentWindow();
    f.dialogs.answer(path);
    f.trigger(QStringLiteral("mnuFileOpen"));
}

QStringList storedFiles(const ShellFixture& f) {
    // Every key under [Recent] is listed as key=value, exactly as the settings file holds it.
    QSettings stored(f.settingsFile(), QSettings::IniFormat);
    stored.beginGroup(QStringLiteral("Recent"));
    QStringList files;
    for (const QString& key : stored.childKeys())
        files << key + QLatin1Char('=') + stored.value(key).toString();
    return files;
}

} // namespace

class RecentFilesTest : public QObject {
    Q_OBJECT

private slots:
    void sitsAfterSaveAsBeforeTheBarBeforePrint() {
        ShellFixture f;
        const QList<QAction*> items = find<QMenu>(f.main.get(), QStringLiteral("mnuFile"))->actions();
        QStringList names;
        for (const QAction* item : items)
            names << item->objectName();
        // Recent Files must come after Save As and be followed directly by the first bar.
        const qsizetype recent = names.indexOf(QStringLiteral("mnuFileRecent"));
        QVERIFY(recent > names.indexOf(QStringLiteral("mnuFileSaveAs")));
        QCOMPARE(names.value(recent + 1), QStringLiteral("mnuFileBar1"));
        QCOMPARE(f.action(QStringLiteral("mnuFileRecent"))->text(), QStringLiteral("Recent &Files"));
        // Nothing opened yet: only Clear List, and it has nothing to clear.
        QVERIFY(listedCaptions(f).isEmpty());
        QVERIFY(!clearList(f)->isEnabled());
        QCOMPARE(clearList(f)->text(), QStringLiteral("&Clear List"));
    }

    void listsOpenedAndSavedFilesNewestFirstAcrossARestart() {
        ShellFixture f;
        const QString folder = f.dir.filePath(QStringLiteral("notes"));
        QStringList paths;
        // Nine notes are written but only eight are opened; one saved file and one reopened note
        // then fill the list past its eight entries.
        for (int i = 1; i <= 9; ++i) {
            paths << folder + QStringLiteral("/note%1.rtf").arg(i);
            QVERIFY(writeDocument(paths.last(), QStringLiteral("Note %1").arg(i)));
        }
        // After eight opens the list reads note8 down to note1. Saving puts saved & sound on top
        // and pushes note1 off the end, and reopening note4 moves it from sixth place to first.
        for (int i = 0; i < 8; ++i)
            openThroughFileOpen(f, paths[i]);
        // Saving lists the file saved to; opening one listed again moves it to the top.
        f.main->CreateDocumentWindow()->rtfText()->setText(QStringLiteral("Saved"));
        const QString saved = folder + QStringLiteral("/saved & sound.rtf");
        f.dialogs.answer(saved);
        f.trigger(QStringLiteral("mnuFileSave"));
        openThroughFileOpen(f, paths[3]);

        // The & in the file name is doubled in the caption, so the menu shows it as text instead
        // of taking it as a mnemonic.
        const QStringList expected = {QStringLiteral("&1 note4.rtf"), QStringLiteral("&2 saved && sound.rtf"),
                                      QStringLiteral("&3 note8.rtf"), QStringLiteral("&4 note7.rtf"),
                                      QStringLiteral("&5 note6.rtf"), QStringLiteral("&6 note5.rtf"),
                                      QStringLiteral("&7 note3.rtf"), QStringLiteral("&8 note2.rtf")};
        QCOMPARE(listedCaptions(f), expected);
        // The status tip holds the folder of the listed file, not its full path.
        QCOMPARE(f.action(QStringLiteral("mnuFileRecent_2"))->statusTip(), folder);
        QVERIFY(clearList(f)->isEnabled());

        // The list is in the settings file and comes back with the program.
        QVERIFY(storedFiles(f).contains(QStringLiteral("File1=") + paths[3]));
        // Only the window is restarted; the same store reads the same file again.
        f.main.reset();
        f.start();
        QCOMPARE(listedCaptions(f), expected);
    }

    void choosingAFileOpensItInANewWindow() {
        ShellFixture f;
        const QString path = f.dir.filePath(QStringLiteral("story.sdgs"));
        QVERIFY(writeDocument(path, QStringLiteral("Once upon a time")));
        openThroughFileOpen(f, path);
        // The kind is set after the first open, so the check below shows that reopening from the
        // list leaves it as it is.
        f.main->setDocumentKind(QStringLiteral("GPlan"));
        const int windowsBefore = int(f.documentWindows().size());

        // mnuFileRecent_1 is the newest entry, the file just opened.
        f.trigger(QStringLiteral("mnuFileRecent_1"));
        QTRY_COMPARE(int(f.documentWindows().size()), windowsBefore + 1);
        frmDocument* opened = f.documentWindows().last();
        QCOMPARE(f.main->activeDocument(), opened);
        QCOMPARE(opened->windowTitle(), path);
        QCOMPARE(opened->rtfText()->text(), QStringLiteral("Once upon a time"));
        // As File > Open: the document kind stays.
        QCOMPARE(f.main->documentKind(), QStringLiteral("GPlan"));
        QVERIFY(f.dialogs.calls(Kind::MessageBox).isEmpty());
    }

    void aFileThatIsGoneIsToldAndLeavesTheList() {
        ShellFixture f;
        const QString kept = f.dir.filePath(QStringLiteral("kept.rtf"));
        const QString gone = f.dir.filePath(QStringLiteral("gone.rtf"));
        QVERIFY(writeDocument(kept, QStringLiteral("Kept")));
        QVERIFY(writeDocument(gone, QStringLiteral("Gone")));
        openThroughFileOpen(f, kept);
        // gone is opened last, so it is entry 1, and it is deleted before it is chosen.
        openThroughFileOpen(f, gone);
        QVERIFY(QFile::remove(gone));
        const int windowsBefore = int(f.documentWindows().size());

        f.trigger(QStringLiteral("mnuFileRecent_1"));
        QTRY_COMPARE(f.dialogs.calls(Kind::MessageBox).size(), 1);
        QCOMPARE(f.dialogs.last().text,
                 QStringLiteral("The file \"%1\" no longer exists. It has been taken off the list of recent files.")
                     .arg(gone));
        // No window is made for a missing file, and the file leaves both the menu and the settings
        // file.
        QCOMPARE(int(f.documentWindows().size()), windowsBefore);
        QTRY_COMPARE(listedCaptions(f), QStringList{QStringLiteral("&1 kept.rtf")});
        QCOMPARE(storedFiles(f), QStringList{QStringLiteral("File1=") + kept});
    }

    void aFileThatCannotBeOpenedLeavesNoWindowBehind() {
        ShellFixture f;
        const QString path = f.dir.filePath(QStringLiteral("plan.gpln"));
        QVERIFY(writeDocument(path, QStringLiteral("Plan")));
        openThroughFileOpen(f, path);
        // The file still exists but no longer holds RTF, so opening it fails in a different way
        // from a file that is gone.
        QVERIFY(writeFile(path, "not a document any more"));
        const int windowsBefore = int(f.documentWindows().size());

        f.trigger(QStringLiteral("mnuFileRecent_1"));
        QTRY_COMPARE(f.dialogs.calls(Kind::MessageBox).size(), 1);
        QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("The file \"%1\" could not be opened").arg(path)));
        // Any window made for the failed attempt must be gone again.
        QTRY_COMPARE(int(f.documentWindows().size()), windowsBefore);
        // It still exists: it stays listed.
        QCOMPARE(listedCaptions(f), QStringList{QStringLiteral("&1 plan.gpln")});
    }

    void clearListEmptiesTheMenuAndTheSettings() {
        ShellFixture f;
        const QString path = f.dir.filePath(QStringLiteral("a.rtf"));
        QVERIFY(writeDocument(path, QStringLiteral("A")));
        openThroughFileOpen(f, path);
        QCOMPARE(listedCaptions(f).size(), 1);

        f.trigger(QStringLiteral("mnuFileRecentClear"));
        QTRY_VERIFY(listedCaptions(f).isEmpty());
        QVERIFY(!clearList(f)->isEnabled());
        QVERIFY(storedFiles(f).isEmpty());
        f.main.reset();
        // A restart confirms that nothing was left in the settings file to load.
        f.start();
        QVERIFY(listedCaptions(f).isEmpty());
    }

    void theKeyboardReachesAListedFile() {
        ShellFixture f;
        const QString path = f.dir.filePath(QStringLiteral("keys.rtf"));
        QVERIFY(writeDocument(path, QStringLiteral("By keys")));
        openThroughFileOpen(f, path);
        const int windowsBefore = int(f.documentWindows().size());

        // Alt+F opens File, F its Recent Files, 1 the first file.
        QTest::keyClick(f.main.get(), Qt::Key_F, Qt::AltModifier);
        auto* file = find<QMenu>(f.main.get(), QStringLiteral("mnuFile"));
        QTRY_VERIFY(file->isVisible());
        // With File open, F is the mnemonic of Recent &Files, and then 1 is the mnemonic of the &1
        // caption.
        QTest::keyClick(file, Qt::Key_F);
        QTRY_VERIFY(recentMenu(f)->isVisible());
        QTest::keyClick(recentMenu(f), Qt::Key_1);
        QTRY_COMPARE(int(f.documentWindows().size()), windowsBefore + 1);
        QCOMPARE(f.documentWindows().last()->rtfText()->text(), QStringLiteral("By keys"));
    }

    void unreadableStoredValuesAreIgnored_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QStringList>("listed");
        // @ABS@ is replaced by the fixture folder's absolute path, so only the first entry here
        // stays relative.
        QTest::newRow("relative path") << QByteArray("File1=notes/a.rtf\nFile2=@ABS@/b.rtf\n")
                                       << QStringList{QStringLiteral("&1 b.rtf")};
        QTest::newRow("empty and a gap") << QByteArray("File1=\nFile3=@ABS@/c.rtf\n")
                                         << QStringList{QStringLiteral("&1 c.rtf")};
        // ./d.rtf names the same file as d.rtf, so it is listed only once.
        QTest::newRow("twice the same file")
            << QByteArray("File1=@ABS@/d.rtf\nFile2=@ABS@/./d.rtf\nFile3=@ABS@/e.rtf\n")
            << QStringList{QStringLiteral("&1 d.rtf"), QStringLiteral("&2 e.rtf")};
        // A value holding two paths and a bare number are both dropped.
        QTest::newRow("a list, a number") << QByteArray("File1=@ABS@/x.rtf, @ABS@/y.rtf\nFile2=42\nFile4=@ABS@/f.rtf\n")
                                          << QStringList{QStringLiteral("&1 f.rtf")};
        // Only keys File1 to File8 are read, so File9 and any other key list nothing.
        QTest::newRow("beyond eight") << QByteArray("File9=@ABS@/g.rtf\nOther=@ABS@/h.rtf\n") << QStringList{};
        // @Variant(...) is the form QSettings uses in an INI file for a value that is not plain
        // text; such a value is skipped.
        QTest::newRow("not text") << QByteArray("File1=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x18)\nFile2=@ABS@/i.rtf\n")
                                  << QStringList{QStringLiteral("&1 i.rtf")};
    }
    void unreadableStoredValuesAreIgnored() {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, listed);
        ShellFixture f;
        // The window is torn down before the file is overwritten, and a new store reads the file,
        // so start sees only this hand-written section.
        f.main.reset();
        section.replace("@ABS@", f.dir.path().toUtf8());
        QVERIFY(writeFile(f.settingsFile(), "[Recent]\n" + section));
        f.settings = std::make_unique<SettingsStore>(f.settingsFile());
        f.start();
        // Gaps in the stored numbering close up: the entries that survive are numbered from &1.
        QCOMPARE(listedCaptions(f), listed);
    }
};

QTEST_MAIN(RecentFilesTest)
#include "tst_recentfiles.moc"
