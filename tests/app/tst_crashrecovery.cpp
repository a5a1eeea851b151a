// The built program, started on an X display of its own (under xvfb-run, with a window manager), typed into as a user
// types, killed with SIGKILL, and started again: what was typed comes back.

#include "Files.h"
#include "rtf/Rtf.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

using namespace plotvane::test;

namespace {

constexpr int windowTimeout = 60000; // the program starts slowly under the sanitizers

// Runs a helper program to its end and returns what it printed.
QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    process.waitForFinished(20000);
    return process.readAllStandardOutput();
}

void xdotool(const QStringList& arguments) {
    run(QStringLiteral("xdotool"), arguments);
}

// Waits until `condition` holds, or a minute has passed.
bool becomes(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < windowTimeout) {
        if (condition())
            return true;
        QTest::qWait(100);
    }
    return false;
}

// The visible windows matching `pattern` by title or, with "--class", by class.
QByteArrayList visibleWindows(const QString& pattern, const QString& by = QStringLiteral("--name")) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), by, pattern})
        .split('\n');
}

// Waits until a window whose title matches `pattern` is on the screen.
bool windowShows(const QString& pattern) {
    return becomes([&] { return !visibleWindows(pattern).join().trimmed().isEmpty(); });
}

// Presses the access key of a menu of the program's main window and waits until the menu is open.
bool openMenu(const QString& key) {
    const auto programWindows = [] { return visibleWindows(QStringLiteral("plotvane"), QStringLiteral("--class")); };
    const qsizetype before = programWindows().size();
    xdotool({QStringLiteral("key"), QStringLiteral("alt+") + key});
    return becomes([&] { return programWindows().size() > before; });
}

} // namespace

class TestCrashRecovery : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QProcess windowManager_;

    // The program as the user starts it, with its settings, data and recovery copies in this test's folder.
    void start(QProcess& program) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            environment.insert(QString::fromLatin1(folder), home_.filePath(QString::fromLatin1(folder)));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(PLOTVANE_EXECUTABLE), {});
        QVERIFY(program.waitForStarted());
        QVERIFY2(windowShows(QStringLiteral("^Plotvane - ")), "the main window did not show");
    }

    QString recoveryFolder() const { return home_.filePath(QStringLiteral("XDG_STATE_HOME/Plotvane/recovery")); }

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display: run under xvfb-run");
        for (const char* tool : {"xdotool", "xclip", "xprop", "openbox"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("needs %1").arg(QString::fromLatin1(tool))));
        windowManager_.start(QStringLiteral("openbox"), {});
        QVERIFY(windowManager_.waitForStarted());
        // The window manager has taken over the screen once it names itself on the root window.
        QVERIFY(becomes([] {
            return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains("window id");
        }));
    }

    void cleanupTestCase() {
        windowManager_.kill();
        windowManager_.waitForFinished();
    }

    void typedTextComesBackAfterTheProgramWasKilled() {
        QProcess first;
        start(first);
        if (QTest::currentTestFailed())
            return;
        // File > New, some typing, and formatted text pasted from another program: a bold word and a centred line.
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")});
        QVERIFY(windowShows(QStringLiteral("Document 1")));
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("Plain ")});
        run(QStringLiteral("xclip"),
            {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
             QStringLiteral("text/rtf"), QStringLiteral("-i")},
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b bold}\\par\\pard\\qc centred\\par}");
        QVERIFY(becomes([] {
            return run(QStringLiteral("xclip"),
                       {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                        QStringLiteral("text/rtf"), QStringLiteral("-o")})
                .contains("centred");
        }));
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")});

        // A while after typing stops the copy is on disk; then the program is killed.
        QStringList copies;
        QTRY_VERIFY_WITH_TIMEOUT((copies = filesBelow(recoveryFolder(), QStringLiteral("*.rtf"))).size() == 1 &&
                                     readFile(copies.first()).contains("centred"),
                                 20000);
        const QByteArray copy = readFile(copies.first());
        first.kill(); // SIGKILL
        QVERIFY(first.waitForFinished());
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        QCOMPARE(readFile(copies.first()), copy);

        // Started again, the program asks; Y answers Yes.
        QProcess second;
        start(second);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(windowShows(QStringLiteral("^Plotvane$")), "no question was asked");
        xdotool({QStringLiteral("key"), QStringLiteral("y")});
        QVERIFY2(windowShows(QStringLiteral("Document 1")), "no document window was restored");

        // Saved with File > Save As, the restored window writes what the killed program had.
        const QString saved = home_.filePath(QStringLiteral("restored.rtf"));
        QVERIFY2(openMenu(QStringLiteral("f")), "the File menu did not open");
        xdotool({QStringLiteral("key"), QStringLiteral("a")});
        QVERIFY2(windowShows(QStringLiteral("^Save As$")), "the Save As dialog did not show");
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), saved});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saved), 10000);
        QCOMPARE(readFile(saved), copy);
        QTextDocument restored;
        QVERIFY(rtf::read(readFile(saved), restored));
        QCOMPARE(restored.toPlainText(), QStringLiteral("Plain bold\ncentred"));
        QTextCursor inBold(&restored);
        inBold.setPosition(8);
        QCOMPARE(inBold.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(restored.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        // File > Exit: a normal end leaves no copy behind.
        QVERIFY2(openMenu(QStringLiteral("f")), "the File menu did not open");
        xdotool({QStringLiteral("key"), QStringLiteral("x")});
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, windowTimeout);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(filesBelow(recoveryFolder(), QStringLiteral("*")), QStringList());
    }
};

QTEST_MAIN(TestCrashRecovery)
#include "tst_crashrecovery.moc"
