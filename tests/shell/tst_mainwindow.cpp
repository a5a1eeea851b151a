// The start-up sequence and the main window's frame: placement, menus, toolbar, status bar, View and Help.

#include "Find.h"
#include "ShellFixture.h"
#include "core/Version.h"
#include "shell/Look.h"
#include "shell/Module1.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "shell/frmDocument.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

using namespace plotvane;
using namespace plotvane::test;

// Each test slot builds its own ShellFixture instead of sharing one between tests, and
// initTestCase runs once before all of them.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // The order is left, top, width, height: restartWith writes values[i] under placementKeys[i],
    // and storedPlacement reads the keys back in the same order, so every list of four values in
    // these tests follows it.
    static constexpr const char* placementKeys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};

    // Starts the main window again over a settings file holding these four placement values.
    static void restartWith(ShellFixture& f, const QStringList& values) {
        // The window is torn down before the store it was started over, and only then is the file
        // rewritten and a new store made from it.
        f.main.reset();
        f.settings.reset();
        {
            // This QSettings lives only inside the braces, so it is destroyed, and its values are
            // written to the file, before the new SettingsStore reads that file.
            QSettings s(f.settingsFile(), QSettings::IniFormat);
            // Only as many keys are written as values are given; any other key in the file keeps
            // what it had.
            for (int i = 0; i < values.size(); ++i)
                s.setValue(QStringLiteral("Settings/") + placementKeys[i], values[i]);
        }
        f.settings = std::make_unique<SettingsStore>(f.settingsFile());
        f.start();
    }
    static QStringList storedPlacement(const ShellFixture& f) {
        // Each value is read back as text, and a key missing from the file gives an empty string,
        // so a comparison with a written list shows what was stored on close.
        QSettings s(f.settingsFile(), QSettings::IniFormat);
        QStringList values;
        for (const char* key : placementKeys)
            values << s.value(QStringLiteral("Settings/") + QLatin1String(key)).toString();
        return values;
    }

private slots:
    // This runs once before every other slot, so each window the tests build is made under the
    // program's look. The cast relies on QTEST_MAIN creating a QApplication for a widget test.
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void startUpShowsSplashThenMainWindow() {
        ShellFixture f; // only for its folders and dialogs
        // This test uses the real start-up path through Module1::Main instead of the fixture's own
        // main window.
        Module1 module(f.context());
        module.Main();

        frmSplash* splash = module.splash();
        QVERIFY(splash->isVisible());
        QCOMPARE(splash->size(), QSize(497, 301));
        QCOMPARE(find<QLabel>(splash, "lblProductName")->text(), QStringLiteral("Plotvane"));
        QCOMPARE(find<QLabel>(splash, "lblPlatform")->text(),
                 QStringLiteral("Platform: Windows 2000, ME, NT, XP (All versions)"));
        QCOMPARE(find<QLabel>(splash, "lblVersion")->text(), QStringLiteral("Version: 1.0.0"));
        const QString warning = find<QLabel>(splash, "lblWarning")->text();
        // The splash joins its first line to the disclaimer with \n, while the About box's caption
        // uses \r\n (see aboutBoxVersionAndDisclaimerOncePerCreation), so only the two ends of the
        // text are compared.
        QVERIFY(warning.startsWith(QStringLiteral("Warning: ...\n")));
        QVERIFY(warning.endsWith(frmAbout::disclaimerText()));
        // The splash borrows the About box's warning without building the box.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<frmAbout*>(window));
        QCOMPARE(find<QLabel>(splash, "picLogo")->pixmap().size(), QSize(112, 27));
        // The timer must be running and the main window absent at this point, which shows the main
        // window is made only when the timer fires.
        QCOMPARE(splash->Timer1()->interval(), 2000);
        QVERIFY(splash->Timer1()->isActive());
        QVERIFY(!module.mainWindow());

        // Up to 5000 ms is allowed, well above the 2000 ms interval, for the timer to fire and the
        // main window to appear. After that the splash must be hidden and its timer stopped.
        QTRY_VERIFY_WITH_TIMEOUT(module.mainWindow() != nullptr, 5000);
        QVERIFY(!splash->isVisible());
        QVERIFY(!splash->Timer1()->isActive());
        frmMain* main = module.mainWindow();
        QVERIFY(main->isVisible());
        QVERIFY(main->isMaximized());
        // A maximised child window adds its caption, as in every multiple-document frame.
        QCOMPARE(main->windowTitle(), QStringLiteral("Plotvane - [Menu]"));
        // No document window at start-up.
        for (QMdiSubWindow* child : main->clientArea()->subWindowList())
            QVERIFY(!qobject_cast<frmDocument*>(child->widget()));

        // programEnded is counted synchronously right after close(), so Module1 must emit it once,
        // within the close itself.
        QSignalSpy ended(&module, &Module1::programEnded);
        main->close();
        QCOMPARE(ended.count(), 1);
    }

    // Every window, in the task bar and on its own title bar, shows the program's logo: the green vane on a black
    // tile with rounded corners (not the toolkit's logo, nor no icon at all).
    void everyWindowShowsTheProgramsLogo() {
        // This is called before this test builds any window, so every icon checked below comes
        // from a window created after it.
        prepareApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        ShellFixture f; // only for its folders and dialogs
        Module1 module(f.context());
        module.Main();
        // The splash's icon is taken now, while the splash is still up, before the wait hands over
        // to the main window.
        QList<QPair<QString, QIcon>> icons{{QStringLiteral("splash"), module.splash()->windowIcon()}};
        QTRY_VERIFY_WITH_TIMEOUT(module.mainWindow() != nullptr, 5000);
        frmMain* main = module.mainWindow();
        // File > New adds a document window, so the sub-window list below holds a document as well
        // as the menu form.
        main->findChild<QAction*>(QStringLiteral("mnuFileNew"))->trigger();
        icons.append({QStringLiteral("main window"), main->windowIcon()});
        for (QMdiSubWindow* child : main->clientArea()->subWindowList())
            icons.append({child->widget()->objectName(), child->windowIcon()});
        frmAbout::instance()->show(); // shown here without the menu's modal loop
        icons.append({QStringLiteral("about box"), frmAbout::instance()->windowIcon()});
        // At least five icons are needed. Any extra sub-windows only add more icons to check.
        QVERIFY(icons.size() >= 5); // splash, main window, menu form, document, About box

        for (const auto& [window, icon] : icons) {
            for (const int size : {16, 32, 48}) {
                // The image is converted to ARGB32 so that pixelColor carries the alpha value the
                // corner check needs.
                const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
                QVERIFY2(image.size() == QSize(size, size), qPrintable(window));
                // Probe points are given on a 32-pixel grid and scaled by size/32 with integer
                // division, so (23, 10) becomes (11, 5) at 16 pixels and (34, 15) at 48.
                const auto at = [&](int x, int y) { return image.pixelColor(x * size / 32, y * size / 32); };
                // A mostly transparent top-left pixel stands for a rounded corner. An opaque one
                // means the tile is square.
                QVERIFY2(at(0, 0).alpha() < 128, qPrintable(window + " has a square corner"));
                // (2, 16) lies just inside the tile's left edge at half height and must be exactly
                // black.
                QVERIFY2(at(2, 16) == QColor(Qt::black), qPrintable(window + " has no black tile"));
                const QColor pointer = at(23, 10); // inside the head of the vane's pointer
                QVERIFY2(pointer.green() > 200 && pointer.red() == 0 && pointer.blue() == 0,
                         qPrintable(window + " shows no green vane"));
            }
        }
        // The About box is closed so it does not stay open into later tests.
        frmAbout::instance()->close();
    }

    // On the splash, between the warning's last line and the green frame around the window lies a band of black,
    // and the warning is shown whole.
    void splashWarningKeepsClearOfTheFrame() {
        // The splash is built on its own, with no Module1 and no fixture, so only its drawing is
        // tested here.
        frmSplash splash;
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // grab renders the widget itself, not the screen, so other windows cannot change the
        // pixels scanned.
        const QImage shot = splash.grab().toImage();
        const QRect inside = shot.rect().adjusted(1, 1, -1, -1); // within the one-pixel frame
        int lowest = -1;
        int leftmost = shot.width();
        int rightmost = -1;
        // Every pixel inside the frame that is not pure black counts as drawn. Rows are visited
        // top to bottom, so lowest ends as the last row holding anything drawn, and leftmost and
        // rightmost end as the outermost drawn columns over all rows.
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (QColor(shot.pixel(x, y)) != QColor(Qt::black)) {
                    lowest = y;
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                }
            }
        }
        auto* warning = find<QLabel>(&splash, "lblWarning");
        // This makes sure the lowest drawn row belongs to the warning, the bottom label, so the
        // gap measured is the one under its text.
        QVERIFY2(lowest > warning->y(), "the warning's last line is the lowest thing drawn");
        // For example, an inside bottom of 299 and lowest drawn row 295 leave 4 clear rows, which
        // passes the minimum of three.
        const int clearBelow = inside.bottom() - lowest;
        QVERIFY2(clearBelow >= 3, qPrintable(QStringLiteral("%1 black rows below the text").arg(clearBelow)));
        QVERIFY(leftmost - inside.left() >= 3);
        QVERIFY(inside.right() - rightmost >= 3);
        // heightForWidth gives the height the wrapped text needs at the label's current width. Any
        // need above the label's height means lines are clipped.
        QVERIFY2(warning->heightForWidth(warning->width()) <= warning->height(), "the warning is cut off");
    }

    void aboutBoxVersionAndDisclaimerOncePerCreation() {
        // instance() hands back the same box until it is closed, and after that it builds a new
        // one.
        frmAbout* about = frmAbout::instance();
        QCOMPARE(find<QLabel>(about, "lblVersion")->text(), QStringLiteral("Version 1.0.0"));
        // Here the two parts are joined by \r\n, unlike the \n the splash shows.
        const QString expected = QStringLiteral("Warning: ...\r\n") + frmAbout::disclaimerText();
        QCOMPARE(about->disclaimerCaption(), expected);
        QCOMPARE(frmAbout::loadedDisclaimerCaption(), expected); // what the splash shows
        QCOMPARE(frmAbout::instance(), about);                   // the same box until it is closed
        QPointer<frmAbout> first(about);
        // Closing must delete the box, and QTRY_VERIFY lets the event loop run until the guarded
        // pointer clears. Only then does the next instance() call build a fresh box whose caption
        // is checked.
        about->close();
        QTRY_VERIFY(first.isNull());
        // A new box runs its load step on the design captions again: the disclaimer appears once.
        QCOMPARE(frmAbout::instance()->disclaimerCaption(), expected);
    }

    // The stored size is the window's outer size, frame included.
    void firstRunOpensMaximisedOverTheDefaultPlacement() {
        ShellFixture f;
        // No restartWith is used here, so the window opens on the fixture's own settings,
        // maximised.
        QVERIFY(f.main->isMaximized());
        f.main->showNormal();
        // Once restored, the outer frame sits at 67,67 and is 433 by 433 pixels, the default
        // placement the fallback test below also relies on.
        QTRY_COMPARE(f.main->frameGeometry(), QRect(67, 67, 433, 433));
        QVERIFY(f.main->geometry().width() < 433 && f.main->geometry().height() < 433); // the frame is drawn
    }

    void placementIsStoredOnClose_data() {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("normal") << Qt::WindowNoState;
        QTest::newRow("maximised") << Qt::WindowMaximized;
        QTest::newRow("minimised") << Qt::WindowMinimized;
    }
    void placementIsStoredOnClose() {
        QFETCH(Qt::WindowState, state);
        ShellFixture f;
        // The stored 1500, 3000, 9000 and 7500 divided by 15 give the pixel frame 100, 200, 600 by
        // 500 that the normal row checks below.
        restartWith(f, {"1500", "3000", "9000", "7500"});

        f.main->setWindowState(state);
        // Only the normal row checks the loaded frame and then moves the window, so the values
        // saved on exit differ from the ones loaded.
        if (state == Qt::WindowNoState) {
            QTRY_COMPARE(f.main->frameGeometry(), QRect(100, 200, 600, 500));
            f.main->setGeometry(120, 90, 640, 480);
            QTRY_COMPARE(f.main->geometry(), QRect(120, 90, 640, 480));
        }
        // The frame is read while the window is still shown. For the maximised row this is the
        // maximised frame, and that is what must be stored.
        const QRect shown = f.main->frameGeometry();
        f.trigger("mnuFileExit");
        QVERIFY(!f.main->isVisible());

        const QStringList values = storedPlacement(f);
        // A minimised window stores nothing new, so the file keeps the four values it was started
        // with.
        if (state == Qt::WindowMinimized) {
            QCOMPARE(values, QStringList({"1500", "3000", "9000", "7500"}));
        } else {
            // Otherwise each stored value is the shown frame's pixel value times 15; for example,
            // a frame left of 100 is stored as 1500.
            QCOMPARE(values, QStringList({QString::number(shown.x() * 15), QString::number(shown.y() * 15),
                                          QString::number(shown.width() * 15), QString::number(shown.height() * 15)}));
            if (state == Qt::WindowNoState) {
                // As a round trip, starting over the values just stored must bring back the same
                // frame.
                restartWith(f, values);
                f.main->showNormal();
                QTRY_COMPARE(f.main->frameGeometry(), shown);
            }
        }
    }

    void unreadablePlacementValuesFallBackToTheirDefaults() {
        ShellFixture f;
        // The unparsable left, the empty top and the out-of-range width each fall back to their
        // own defaults of 67, 67 and 433. The readable 4500 still gives a height of 4500 / 15 =
        // 300, so one bad value does not reset the others.
        restartWith(f, {"left", "", "1e400", "4500"});
        f.main->showNormal();
        QTRY_COMPARE(f.main->frameGeometry(), QRect(67, 67, 433, 300));
    }

    // A stored placement that does not fit the screen opens the window within the screen's free area, as large as
    // fits; the stored values stay as they were until the window is closed. Values in pixels: left, top, width,
    // height; the expected placement is relative to the free area's corners.
    void placementOutsideTheScreenIsBroughtOntoIt_data() {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside") << QList<int>{100, 200, 300, 250} << "100,200 300x250";
        QTest::newRow("far left and below") << QList<int>{-100000, 200000, 400, 300} << "left,bottom 400x300";
        QTest::newRow("far right and above") << QList<int>{200000, -100000, 400, 300} << "right,top 400x300";
        // -1 is a marker that the test replaces before storing, as the comment in the test
        // explains.
        QTest::newRow("partly off the right edge") << QList<int>{-1, 0, 400, 300} << "right,top 400x300";
        QTest::newRow("too large") << QList<int>{67, 67, 66666666, 66666666} << "left,top full";
        QTest::newRow("too wide") << QList<int>{100, 200, 66666666, 250} << "left,200 fullx250";
    }
    void placementOutsideTheScreenIsBroughtOntoIt() {
        QFETCH(QList<int>, stored);
        QFETCH(QString, expected);
        ShellFixture f;
        // The expected rectangle is built from the free area of the screen the window is on, so
        // the rows hold on any screen size.
        const QRect free = f.main->screen()->availableGeometry();
        QList<int> pixels = stored;
        if (pixels[0] == -1)
            pixels[0] = free.right() - 100; // a window starting 100 pixels before the right edge
        QStringList values;
        // Pixels become stored values by multiplying by 15, the reverse of the division the window
        // makes on reading.
        for (int value : pixels)
            values << QString::number(value * 15);
        restartWith(f, values);
        f.main->showNormal();

        // "x,y WxH" where x is a number, left or right, y a number, top or bottom, W and H a number or full.
        const QStringList parts = expected.split(QLatin1Char(' '));
        const QStringList corner = parts[0].split(QLatin1Char(','));
        const QStringList size =
            parts[1] == QLatin1String("full") ? QStringList{"full", "full"} : parts[1].split(QLatin1Char('x'));
        // "full" means the whole free width or height; otherwise the number is read as pixels.
        const int width = size[0] == QLatin1String("full") ? free.width() : size[0].toInt();
        const int height = size[1] == QLatin1String("full") ? free.height() : size[1].toInt();
        // left and top map to the free area's near edge, and right and bottom to the spot that
        // puts the window's far edge on the free area's far edge. Any other word is read as a
        // number.
        const auto place = [](const QString& where, int number, int low, int high) {
            return where == QLatin1String("left") || where == QLatin1String("top")       ? low
                   : where == QLatin1String("right") || where == QLatin1String("bottom") ? high
                                                                                         : number;
        };
        // For example, a 400-wide window placed right on a free area spanning x 0 to 1919 gets a
        // left of 1919 + 1 - 400 = 1520.
        const QRect wanted(place(corner[0], corner[0].toInt(), free.left(), free.right() + 1 - width),
                           place(corner[1], corner[1].toInt(), free.top(), free.bottom() + 1 - height), width, height);
        QTRY_COMPARE(f.main->frameGeometry(), wanted);
        // The stored values are still those written before opening, since the settings are
        // rewritten only on close.
        QCOMPARE(storedPlacement(f), values);
    }

    void menuBarIsExactlyAsDesigned() {
        ShellFixture f;
        struct Item {
            const char* name;
            const char* caption;
            QKeySequence shortcut;
            bool ticked;
        };
        // Items are compared by position, so the order here is the required menu order. An empty
        // caption marks a separator.
        const QList<QPair<QString, QList<Item>>> expected = {
            {"&File",
             {{"mnuFileNew", "&New", QKeySequence("Ctrl+N"), false},
              {"mnuFileOpen", "&Open...", QKeySequence("Ctrl+O"), false},
              {"mnuFileClose", "&Close", {}, false},
              {"mnuFileBar0", "", {}, false},
              {"mnuFileSave", "&Save", {}, false},
              {"mnuFileSaveAs", "Save &As...", {}, false},
              {"mnuFileExport", "&Export...", {}, false},
              {"mnuFileExportBible", "Export &Game Book...", {}, false},
              {"mnuFileRecent", "Recent &Files", {}, false},
              {"mnuFileBar1", "", {}, false},
              {"mnuFilePrint", "&Print...", {}, false},
              {"mnuFileBar2", "", {}, false},
              {"mnuFileExit", "E&xit", {}, false}}},
            {"&Edit",
             {{"mnuEditCut", "Cu&t", QKeySequence("Ctrl+X"), false},
              {"mnuEditCopy", "&Copy", QKeySequence("Ctrl+C"), false},
              {"mnuEditPaste", "&Paste", QKeySequence("Ctrl+V"), false},
              {"mnuEditBar0", "", {}, false},
              {"mnuEditFindInDocuments", "Find in &All Documents...", QKeySequence("Ctrl+Shift+F"), false}}},
            {"&View",
             {{"mnuViewToolbar", "&Toolbar", {}, true},
              {"mnuViewStatusBar", "Status &Bar", {}, true},
              {"mnuViewBar0", "", {}, false},
              {"mnuSpelling", "&Spelling", {}, false}}},
            {"&Help",
             {{"mnuHelpContents", "&Contents", QKeySequence("F1"), false},
              {"mnuHelpBar0", "", {}, false},
              {"mnuHelpAbout", "&About ", {}, false}}},
        };
        const QList<QAction*> top = f.main->menuBar()->actions();
        // There is one more top-level action than there are menus: the trailing Show Menu item,
        // checked after the loop.
        QCOMPARE(top.size(), expected.size() + 1);
        for (int m = 0; m < expected.size(); ++m) {
            QCOMPARE(top[m]->text(), expected[m].first);
            const QList<QAction*> items = top[m]->menu()->actions();
            QCOMPARE(items.size(), expected[m].second.size());
            for (int i = 0; i < items.size(); ++i) {
                const Item& want = expected[m].second[i];
                QCOMPARE(items[i]->objectName(), QString::fromLatin1(want.name));
                // A separator is expected exactly where the caption is empty, and only items that
                // are not separators have their text compared.
                QCOMPARE(items[i]->isSeparator(), QByteArray(want.caption).isEmpty());
                if (!items[i]->isSeparator())
                    QCOMPARE(items[i]->text(), QString::fromLatin1(want.caption));
                // An item with no shortcut in the table expects an empty QKeySequence, so an extra
                // shortcut fails too.
                QCOMPARE(items[i]->shortcut(), want.shortcut);
                // Only Toolbar and Status Bar start ticked, matching their bars, which are shown
                // at start.
                QCOMPARE(items[i]->isChecked(), want.ticked);
            }
        }
        QCOMPARE(top.last()->objectName(), QStringLiteral("mnuSM"));
        QCOMPARE(top.last()->text(), QStringLiteral("&Show Menu"));
        // Show Menu is a plain action on the menu bar, with no submenu.
        QVERIFY(!top.last()->menu());
    }

    void toolBarHasFourteenButtonsAndFiveSeparators() {
        ShellFixture f;
        auto* bar = find<QToolBar>(f.main.get(), "tbToolBar");
        const QStringList expected = {"New",        "Open",   "Save",        "|",    "Print",  "|",         "Cut",
                                      "Copy",       "Paste",  "|",           "Bold", "Italic", "Underline", "|",
                                      "Align Left", "Center", "Align Right", "|",    "Help"};
        QStringList shown;
        for (QAction* action : bar->actions()) {
            // Separators are recorded as "|" and hidden actions are skipped, so only visible
            // buttons count toward the fourteen.
            if (action->isSeparator()) {
                shown << "|";
                continue;
            }
            if (!action->isVisible())
                continue;
            shown << action->text();
            QCOMPARE(action->toolTip(), action->text());
            // Each button's tooltip equals its text, and its object name is tbToolBar_ followed by
            // the text. Other tests trigger buttons by this name, such as tbToolBar_Help.
            QCOMPARE(action->objectName(), QStringLiteral("tbToolBar_") + action->text());
            QCOMPARE(action->icon().pixmap(16, 16).size(), QSize(16, 16));
        }
        QCOMPARE(shown, expected);
        // Label1 sits on the bar but stays hidden and empty.
        auto* label1 = find<QLabel>(bar, "Label1");
        QVERIFY(label1->isHidden());
        QCOMPARE(label1->text(), QString());
    }

    void viewItemsToggleToolBarAndStatusBar_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("bar");
        QTest::newRow("toolbar") << "mnuViewToolbar"
                                 << "tbToolBar";
        QTest::newRow("status bar") << "mnuViewStatusBar"
                                    << "sbStatusBar";
    }
    void viewItemsToggleToolBarAndStatusBar() {
        QFETCH(QString, item);
        QFETCH(QString, bar);
        ShellFixture f;
        auto* widget = find<QWidget>(f.main.get(), bar);
        QVERIFY(widget->isVisible());
        // Each trigger flips the item's tick and the bar's visibility together, and a second
        // trigger restores both.
        f.trigger(item);
        QVERIFY(!f.action(item)->isChecked());
        QVERIFY(!widget->isVisible());
        f.trigger(item);
        QVERIFY(f.action(item)->isChecked());
        QVERIFY(widget->isVisible());
    }

    void statusBarShowsCopyrightDateAndACurrentTime() {
        ShellFixture f;
        // The default locale is used, so the expected texts are formatted the same way as the
        // labels.
        const QLocale locale;
        QVERIFY(find<QLabel>(f.main.get(), "sbStatusBar_1")->text().contains(QStringLiteral("Copyright")));
        QCOMPARE(find<QLabel>(f.main.get(), "sbStatusBar_2")->text(),
                 locale.toString(QDate::currentDate(), QLocale::ShortFormat));
        auto* time = find<QLabel>(f.main.get(), "sbStatusBar_3");
        // The label is cleared first, so the comparison can pass only once the window writes the
        // time again, within 3000 ms.
        time->clear();
        QTRY_COMPARE_WITH_TIMEOUT(time->text(), locale.toString(QTime::currentTime(), QLocale::ShortFormat), 3000);
    }

    void helpContentsShowsTheSupportMessage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("menu") << "mnuHelpContents";
        QTest::newRow("toolbar") << "tbToolBar_Help";
    }
    void helpContentsShowsTheSupportMessage() {
        QFETCH(QString, how);
        ShellFixture f;
        f.trigger(how);
        // The dialogs are scripted, so the message box is recorded as a call, and exactly one is
        // expected.
        QCOMPARE(f.dialogs.calls().size(), 1);
        const ScriptedDialogs::Call& shown = f.dialogs.last();
        QCOMPARE(shown.kind, ScriptedDialogs::Kind::MessageBox);
        QCOMPARE(shown.title, QString()); // the program's title
        QCOMPARE(shown.text,
                 QStringLiteral("This program is very simple to understand how to use. If you are unsure of anything "
                                "or have any problems to report about this program, please send an e-mail to the "
                                "following address: \r\n\r\nsupport@plotvane.example.org"));
    }

    void helpContentsAnswersF1() {
        ShellFixture f;
        // F1 sent to the main window must reach Help > Contents through that item's shortcut.
        QTest::keyClick(f.main.get(), Qt::Key_F1);
        QCOMPARE(f.dialogs.calls(ScriptedDialogs::Kind::MessageBox).size(), 1);
    }

    void showMenuBeforeAnyDocumentCreatesTheDefaultDocumentHidden() {
        ShellFixture f;
        // Show Menu with no document yet creates the default document but leaves it hidden in the
        // workspace.
        f.trigger("mnuSM");
        frmDocument* document = f.main->workspace().find<frmDocument>(QStringLiteral("frmDocument"));
        QVERIFY(document);
        QVERIFY(!f.main->workspace().isShown(document));
        // The text is handed over before the document is shown. Showing then makes it the active
        // document, in a maximised frame.
        f.main->setDefaultDocumentText(QStringLiteral("handed over"));
        f.main->showDefaultDocument();
        QVERIFY(f.main->workspace().isShown(document));
        QCOMPARE(f.main->activeDocument(), document);
        QVERIFY(Workspace::frameOf(document)->isMaximized());
    }

    void exitClosesEveryChildWindowAndEndsTheProgram() {
        ShellFixture f;
        // Guarded pointers let the test see both windows deleted without keeping them alive.
        QPointer<frmDocument> numbered = f.main->CreateDocumentWindow();
        QPointer<frmDocument> byDefault = f.main->defaultDocument();
        QSignalSpy ended(f.main.get(), &frmMain::programEnded);
        f.trigger("mnuFileExit");
        QCOMPARE(ended.count(), 1);
        // QTRY_VERIFY lets events run until both the numbered and the default document are gone.
        QTRY_VERIFY(numbered.isNull() && byDefault.isNull());
        QVERIFY(f.dialogs.calls().isEmpty()); // nothing asked about unsaved text
    }
};

// QTEST_MAIN creates the application object and runs each private slot in order, feeding each
// _data slot's rows to the test of the same name.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
