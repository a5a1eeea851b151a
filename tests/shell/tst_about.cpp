// The About box over the main window, its System Info button and the registry stand-in it reads.

#include "ControlTable.h"
#include "Files.h"
#include "Find.h"
#include "ShellFixture.h"
#include "platform/SystemInformation.h"
#include "shell/Look.h"
#include "shell/frmAbout.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace plotvane;
using namespace plotvane::test;

namespace {

// Message text expected whenever the System Info button starts no program, or the program it tries
// fails to start.
const QString unavailable = QStringLiteral("System Information Is Unavailable At This Time");

// Opens the About box through Help > About and finds it under the main window by object name.
// qFatal stops the whole run instead of failing one test, since every caller needs a visible box
// to go on.
frmAbout* openAbout(ShellFixture& f) {
    f.trigger("mnuHelpAbout");
    auto* about = f.main->findChild<frmAbout*>(QStringLiteral("frmAbout"));
    if (!about || !about->isVisible())
        qFatal("Help > About showed no About box");
    return about;
}

// Owner read, write and execute, so files written into tools and bin count as runnable programs.
const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Sets PATH for the life of one test.
class PathForTest {
public:
    // Keeps the previous PATH bytes and puts them back in the destructor, so only this test sees
    // the one-folder PATH.
    explicit PathForTest(const QString& path) : saved_(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathForTest() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test, so every fixture's main window and About box are built under the
    // application look.
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void aboutBoxShowsModalOverTheMainWindow() {
        ShellFixture f;
        frmAbout* about = openAbout(f);
        QCOMPARE(about->parentWidget(), f.main.get());
        QCOMPARE(about->windowModality(), Qt::ApplicationModal);
        QCOMPARE(about->windowTitle(), QStringLiteral("About Plotvane"));
        // A fixed 429 by 318 size with equal minimum and maximum means the box cannot be resized.
        QCOMPARE(about->size(), QSize(429, 318));
        QCOMPARE(about->minimumSize(), about->maximumSize());
        // Centred on the main window.
        const QPoint offset = about->frameGeometry().center() - f.main->frameGeometry().center();
        // Allows a few pixels between the two centres, such as 2,2, to absorb rounding; on failure
        // the message gives the x,y offset.
        QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
        auto* ok = find<QPushButton>(about, "cmdOK");
        // OK is the default button, so Enter closes the box through OK, as the Enter row below
        // relies on.
        QVERIFY(ok->isDefault());
        QVERIFY(!find<QPushButton>(about, "cmdSysInfo")->isDefault());
    }

    void aboutBoxControlsAtTheirPlaces_data() {
        using enum Control::Kind;
        const QString disclaimer = QStringLiteral("Warning: ...\r\n") + frmAbout::disclaimerText();
        // Each row gives the object name, kind, geometry as x, y, width, height and, where
        // checked, the text. The two lines share a place but are 2 and 1 pixels high, which gives
        // the etched look checked in the next test.
        addControlRows({
            {"picIcon", Picture, {8, 8, 116, 31}},
            {"lblTitle", Label, {134, 8, 273, 32}, "Plotvane"},
            {"lblVersion", Label, {134, 44, 273, 15}, "Version 1.0.0"},
            {"lblDescription", Label, {134, 67, 273, 46}, "A Plotvane..."},
            {"Line1_0", Line, {16, 128, 362, 2}},
            {"Line1_1", Line, {16, 128, 362, 1}},
            {"lblDisclaimer", WrappedLabel, {8, 136, 313, 175}, disclaimer},
            {"cmdOK", Button, {328, 152, 98, 39}, "OK"},
            {"cmdSysInfo", Button, {328, 256, 97, 39}, "&System Info..."},
        });
    }
    void aboutBoxControlsAtTheirPlaces() {
        QFETCH(Control, control);
        ShellFixture f;
        checkControl(openAbout(f), control);
    }

    void etchedLineIsGreenOverWhite() {
        ShellFixture f;
        frmAbout* about = openAbout(f);
        const QImage shot = about->grab().toImage();
        // Row 128, where both lines overlap, is green; row 129, covered only by the 2-pixel line,
        // is white; row 131, below both lines, shows the black background.
        QCOMPARE(QColor(shot.pixel(200, 128)), QColor(0, 255, 0));
        QCOMPARE(QColor(shot.pixel(200, 129)), QColor(Qt::white));
        QCOMPARE(QColor(shot.pixel(200, 131)), QColor(Qt::black));
        // The picture is 112 by 27, smaller than its 116 by 31 label.
        QCOMPARE(find<QLabel>(about, "picIcon")->pixmap().size(), QSize(112, 27));
    }

    void disclaimerShowsOnceEachTimeTheBoxOpens_data() {
        QTest::addColumn<QString>("close");
        QTest::newRow("OK") << "OK";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Esc") << "Esc";
    }
    void disclaimerShowsOnceEachTimeTheBoxOpens() {
        QFETCH(QString, close);
        ShellFixture f;
        const QString expected = QStringLiteral("Warning: ...\r\n") + frmAbout::disclaimerText();
        // Two rounds: each close destroys the box and the next Help > About builds a new one,
        // whose disclaimer must not carry the text a second time.
        for (int time = 0; time < 2; ++time) {
            QPointer<frmAbout> about = openAbout(f);
            QCOMPARE(find<QLabel>(about, "lblDisclaimer")->text(), expected);
            if (close == QLatin1String("OK"))
                QTest::mouseClick(find<QPushButton>(about, "cmdOK"), Qt::LeftButton);
            else
                QTest::keyClick(about, close == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
            // QTRY_VERIFY keeps polling because the box may be deleted later rather than at once;
            // the QPointer turns null when it is.
            QTRY_VERIFY(about.isNull()); // destroyed: the next use creates it again
        }
        // Closing the box by any of the three ways shows no dialog and starts no program.
        QVERIFY(f.dialogs.calls().isEmpty());
        QVERIFY(f.processes.started().isEmpty());
    }

    void systemInfoButton_data() {
        // Rows differ in the registry file, whether MSINFO32.EXE exists, which programs the PATH
        // folder holds and whether starting succeeds.
        QTest::addColumn<QByteArray>("registry"); // Registry.ini; empty: no such file. %DIR% is the test's folder
        QTest::addColumn<bool>("programFile");    // %DIR%/tools/MSINFO32.EXE exists
        QTest::addColumn<QStringList>("onPath");  // programs in the only folder on the PATH
        QTest::addColumn<bool>("startSucceeds");
        QTest::addColumn<QString>("started"); // the program started; empty: none
        const QByteArray first = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                                 "PATH=/opt/sysinfo/bin/system info\n";
        const QByteArray second = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n"
                                  "MSINFO=%DIR%/tools\n";
        // The first key wins even though the tools file and hardinfo also exist; a path with a
        // space is started whole.
        QTest::newRow("first location") << first + second << true << QStringList{"hardinfo"} << true
                                        << "/opt/sysinfo/bin/system info";
        QTest::newRow("second location with the program file")
            << second << true << QStringList{"hardinfo"} << true << "%DIR%/tools/MSINFO32.EXE";
        // A configured second location without its program file starts nothing, even with hardinfo
        // on the PATH.
        QTest::newRow("second location without the program file")
            << second << false << QStringList{"hardinfo"} << true << "";
        // With kinfocenter listed before hardinfo in the folder, hardinfo is still the one
        // started.
        QTest::newRow("nothing configured: the PATH list")
            << QByteArray("; nothing here\n") << false << QStringList{"kinfocenter", "hardinfo"} << true
            << "%DIR%/bin/hardinfo";
        QTest::newRow("no registry file: the PATH list")
            << QByteArray() << false << QStringList{"lshw-gtk"} << true << "%DIR%/bin/lshw-gtk";
        QTest::newRow("nothing configured, nothing on the PATH")
            << QByteArray() << false << QStringList{"gedit"} << true << "";
        // A failed start is still recorded as started, and the message is shown as well.
        QTest::newRow("the program does not start")
            << first << false << QStringList{} << false << "/opt/sysinfo/bin/system info";
    }
    void systemInfoButton() {
        QFETCH(QByteArray, registry);
        QFETCH(bool, programFile);
        QFETCH(QStringList, onPath);
        QFETCH(bool, startSucceeds);
        QFETCH(QString, started);
        ShellFixture f;
        const QString dir = f.dir.path();
        // An empty registry column means no Registry.ini is written at all.
        if (!registry.isEmpty())
            QVERIFY(writeFile(f.registry.filePath(), registry.replace("%DIR%", dir.toUtf8())));
        // Both folders exist in every row, so the PATH folder is there even when empty.
        QVERIFY(QDir(dir).mkpath(QStringLiteral("tools")) && QDir(dir).mkpath(QStringLiteral("bin")));
        if (programFile)
            QVERIFY(writeFile(dir + QStringLiteral("/tools/MSINFO32.EXE"), "program", executable));
        for (const QString& program : onPath)
            QVERIFY(writeFile(dir + QStringLiteral("/bin/") + program, "#!/bin/sh\n", executable));
        PathForTest path(dir + QStringLiteral("/bin"));
        f.processes.setSucceeds(startSucceeds);

        frmAbout* about = openAbout(f);
        QTest::mouseClick(find<QPushButton>(about, "cmdSysInfo"), Qt::LeftButton);

        QCOMPARE(f.processes.started(), started.isEmpty() ? QStringList() : QStringList{started.replace("%DIR%", dir)});
        // The message is shown exactly when nothing was started or the start failed; otherwise no
        // dialog at all.
        const bool told = started.isEmpty() || !startSucceeds;
        QCOMPARE(f.dialogs.calls().size(), told ? 1 : 0);
        if (told) {
            QCOMPARE(f.dialogs.last().kind, ScriptedDialogs::Kind::MessageBox);
            QCOMPARE(f.dialogs.last().text, unavailable);
            QCOMPARE(f.dialogs.last().title, QString()); // the program's title
        }
        QVERIFY(about->isVisible()); // the About box stays open
    }

    void getKeyValue_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("read");
        // On false, KeyVal is always emptied, as the rows with false show.
        QTest::addColumn<QString>("value"); // KeyVal afterwards; it holds "before" when the call starts
        const QString tools = QStringLiteral("SOFTWARE\\Plotvane Tools");
        QTest::newRow("text") << tools << "Text" << true << "/usr/bin/tool";
        // The quotes around the name and the value are removed; the spaces inside the value are
        // kept.
        QTest::newRow("quoted text") << tools << "Quoted" << true << " spaced ";
        QTest::newRow("empty text") << tools << "Empty" << true << "";
        // Key and value names match regardless of case.
        QTest::newRow("names in another case") << tools.toUpper() << "TEXT" << true << "/usr/bin/tool";
        // dword:0000002a gives 42 as decimal text; ffffffff gives 4294967295, so the number is
        // read as unsigned 32-bit.
        QTest::newRow("number") << tools << "Number" << true << "42";
        QTest::newRow("largest number") << tools << "Largest" << true << "4294967295";
        // A hex value counts as read and returns true, but leaves KeyVal unchanged.
        QTest::newRow("bytes leave the text as it was") << tools << "Bytes" << true << "before";
        // 1023 characters are read, while 1024 return false, so the limit lies between the two.
        QTest::newRow("1023 characters") << tools << "Fits" << true << QString(1023, QLatin1Char('x'));
        QTest::newRow("1024 characters") << tools << "TooLong" << false << "";
        // Nine hex digits do not fit a dword, so the call fails.
        QTest::newRow("number written wrongly") << tools << "BadNumber" << false << "";
        // Missing exists only under another key, so it is not found under the tools key.
        QTest::newRow("no such value") << tools << "Missing" << false << "";
        QTest::newRow("no such key") << "SOFTWARE\\Elsewhere"
                                     << "Text" << false << "";
        // A parent key does not reach the values of its child key.
        QTest::newRow("a key's parent") << "SOFTWARE"
                                        << "Text" << false << "";
    }
    void getKeyValue() {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(bool, read);
        QFETCH(QString, value);
        ShellFixture f;
        const QByteArray registry = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Plotvane Tools]\n"
                                    "Text=/usr/bin/tool\n"
                                    "\"Quoted\"=\" spaced \"\n"
                                    "Empty=\n"
                                    "Number=dword:0000002a\n"
                                    "Largest=dword:ffffffff\n"
                                    "Bytes=hex:01,ff,00\n"
                                    "Fits=" +
                                    QByteArray(1023, 'x') +
                                    "\n"
                                    "TooLong=" +
                                    QByteArray(1024, 'x') +
                                    "\n"
                                    "BadNumber=dword:12345678a\n"
                                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
                                    "Missing=in another key\n";
        QVERIFY(writeFile(f.registry.filePath(), registry));
        QString KeyVal = QStringLiteral("before");
        // GetKeyValue is a member of frmAbout, so it is called on an open About box that reads the
        // fixture's registry file.
        const bool result = openAbout(f)->GetKeyValue(MachineRegistry::HKEY_LOCAL_MACHINE, key, name, KeyVal);
        QCOMPARE(result, read);
        QCOMPARE(KeyVal, value);
    }

    void getKeyValueWithoutAStore_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<quint32>("root");
        QTest::newRow("no file") << false << quint32(MachineRegistry::HKEY_LOCAL_MACHINE);
        // The second row uses a root other than HKEY_LOCAL_MACHINE while the file exists.
        QTest::newRow("a root the store does not hold") << true << quint32(0x80000001);
    }
    void getKeyValueWithoutAStore() {
        QFETCH(bool, fileExists);
        QFETCH(quint32, root);
        ShellFixture f;
        if (fileExists)
            QVERIFY(writeFile(f.registry.filePath(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tools]\nText=x\n"));
        QString KeyVal = QStringLiteral("before");
        QVERIFY(!openAbout(f)->GetKeyValue(root, QStringLiteral("SOFTWARE\\Tools"), QStringLiteral("Text"), KeyVal));
        // Even when there is no store, KeyVal is emptied rather than left as "before".
        QCOMPARE(KeyVal, QString());
    }
};

// Builds the application and runs each private slot of AboutTest, with every _data slot feeding
// the rows of its test.
QTEST_MAIN(AboutTest)
#include "tst_about.moc"
