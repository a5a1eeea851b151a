// Every window as a screen reader and a keyboard user meet it: each control that takes the focus has a name (and its
// tooltip as its description), and Tab reaches it; each key a caption underlines is that control's alone and does
// what the control does.

#include "Find.h"
#include "ShellFixture.h"
#include "launcher/Form1.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "shell/frmDocument.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>

using namespace plotvane;
using namespace plotvane::test;

namespace {

bool takesTabFocus(const QWidget* widget, const QWidget* window) {
    return widget->isVisibleTo(window) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// The controls of `window` a user can move the focus to, in no order.
QList<QWidget*> focusable(QWidget* window) {
    QList<QWidget*> found;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // A combo box's own text field is the combo box, for the focus and for a screen reader.
        if (takesTabFocus(child, window) && !qobject_cast<QComboBox*>(child->parentWidget()))
            found << child;
    }
    return found;
}

QString nameOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QString descriptionOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Description) : QString();
}

// A control as a failure message names it.
QString described(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The windows, each opened as the program opens it.
QWidget* open(ShellFixture& f, const QString& name) {
    if (name == QLatin1String("Form1"))
        return f.main->workspace().find<Form1>(name);
    if (name == QLatin1String("frmAbout")) {
        frmAbout* about = frmAbout::instance();
        about->setParent(f.main.get(), about->windowFlags());
        about->show();
        QApplication::setActiveWindow(about);
        return QTest::qWaitForWindowActive(about) ? about : nullptr;
    }
    if (name == QLatin1String("frmDocument")) {
        return f.main->CreateDocumentWindow();
    }
    if (name == QLatin1String("findBar")) { // Edit > Find over a document window
        f.main->CreateDocumentWindow();
        find<QAction>(f.main.get(), "mnuEditFind")->trigger();
        return find<QWidget>(f.main.get(), "findBar");
    }
    QWidget* window = Form1::openWindow(*f.main, name);
    if (window)
        f.main->workspace().show(window);
    return window;
}

// The key a caption underlines, pressed with Alt ("E&xport..." gives Alt+X); empty when it underlines none.
QKeySequence accessKey(const QString& caption) {
    return QKeySequence::mnemonic(caption);
}

QString captionOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control); label && label->buddy())
        return label->text();
    return {};
}

// The controls below `root` whose access key the user can press now (shown and enabled): buttons, and labels that
// lead to a box. In the order they were made, which is the same each time a window is made.
QList<QWidget*> keyed(const QWidget* root) {
    QList<QWidget*> found;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->isVisible() && child->isEnabled() && !accessKey(captionOf(child)).isEmpty())
            found << child;
    return found;
}

// The access keys the main window answers besides those of the active child window `window`: the menu bar's, and
// those of the controls outside every child window (the find bar), as "Alt+E (&Edit)".
QMultiHash<QKeySequence, QString> mainWindowKeys(frmMain& main, const QWidget* window) {
    QMultiHash<QKeySequence, QString> keys;
    for (const QAction* menu : main.menuBar()->actions())
        if (!accessKey(menu->text()).isEmpty())
            keys.insert(accessKey(menu->text()), QStringLiteral("the menu bar's ") + menu->text());
    for (const QWidget* control : keyed(&main)) {
        bool inChild = control == window || window->isAncestorOf(control);
        for (const QWidget* up = control; up && !inChild; up = up->parentWidget())
            inChild = qobject_cast<const QMdiSubWindow*>(up);
        if (!inChild)
            keys.insert(accessKey(captionOf(control)), described(control) + QLatin1Char(' ') + captionOf(control));
    }
    return keys;
}

// The window `name` opened after Edit > Replace over a document window: the find bar, with all its controls, is there
// to clash with the window's keys.
QWidget* openBesideFindBar(ShellFixture& f, const QString& name) {
    f.main->CreateDocumentWindow();
    f.trigger(QStringLiteral("mnuEditReplace"));
    return name == QLatin1String("findBar") ? find<QWidget>(f.main.get(), "findBar") : open(f, name);
}

// Every window of the menu form's list, and the find bar, which lives in the main window itself.
QStringList keyedWindows() {
    QStringList names = Form1::windowKeys();
    names.prepend(QStringLiteral("Form1"));
    names << QStringLiteral("findBar");
    return names;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void windows_data() {
        QTest::addColumn<QString>("window");
        for (const QString& name :
             keyedWindows() + QStringList{QStringLiteral("frmAbout"), QStringLiteral("frmDocument")})
            QTest::newRow(qPrintable(name)) << name;
    }

    void keyedWindows_data() {
        QTest::addColumn<QString>("window");
        for (const QString& name : keyedWindows())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyControlHasANameAndItsTooltip_data() { windows_data(); }
    void everyControlHasANameAndItsTooltip() {
        QFETCH(QString, window);
        ShellFixture f;
        QWidget* shown = open(f, window);
        QVERIFY(shown);
        QStringList unnamed;
        QStringList undescribed;
        for (QWidget* control : focusable(shown)) {
            if (nameOf(control).trimmed().isEmpty())
                unnamed << described(control);
            if (!control->toolTip().isEmpty() && descriptionOf(control) != control->toolTip())
                undescribed << described(control);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("no name: ") + unnamed.join(QStringLiteral(", "))));
        QVERIFY2(undescribed.isEmpty(),
                 qPrintable(QStringLiteral("tooltip not told: ") + undescribed.join(QStringLiteral(", "))));
    }

    void tabReachesEveryControl_data() { windows_data(); }
    void tabReachesEveryControl() {
        QFETCH(QString, window);
        ShellFixture f;
        QWidget* shown = open(f, window);
        QVERIFY(shown);
        const QList<QWidget*> controls = focusable(shown);
        QVERIFY(!controls.isEmpty());
        controls.first()->setFocus(Qt::TabFocusReason);
        QSet<QWidget*> reached;
        for (int i = 0; i < 3 * controls.size() + 3; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            if (auto* combo = qobject_cast<QComboBox*>(focus->parentWidget()))
                focus = combo; // its text field is the combo box
            reached << focus;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Tab stops once in a group of option buttons, at the one chosen; the arrow keys move within the group.
        const auto reachedGroupOf = [&reached](const QWidget* control) {
            const auto* option = qobject_cast<const QRadioButton*>(control);
            if (!option || !option->autoExclusive())
                return false;
            for (QWidget* other : reached)
                if (qobject_cast<QRadioButton*>(other) && other->parentWidget() == option->parentWidget())
                    return true;
            return false;
        };
        QStringList missed;
        for (QWidget* control : controls)
            if (!reached.contains(control) && !reachedGroupOf(control))
                missed << described(control);
        QVERIFY2(missed.isEmpty(),
                 qPrintable(QStringLiteral("Tab never reaches: ") + missed.join(QStringLiteral(", "))));
    }

    // Alt and an underlined letter is the control's own: no menu of the main window and no other control of the same
    // window takes it, whatever else the main window shows (the find bar).
    void accessKeysAreTheirControlsOwn_data() { keyedWindows_data(); }
    void accessKeysAreTheirControlsOwn() {
        QFETCH(QString, window);
        ShellFixture f;
        QWidget* shown = openBesideFindBar(f, window);
        QVERIFY(shown);
        const QMultiHash<QKeySequence, QString> taken = mainWindowKeys(*f.main, shown);
        QHash<QKeySequence, QString> own;
        QStringList clashes;
        for (const QWidget* control : keyed(shown)) {
            const QKeySequence key = accessKey(captionOf(control));
            const QString named = described(control) + QLatin1Char(' ') + captionOf(control);
            for (const QString& other : taken.values(key))
                clashes << named + QStringLiteral(" against ") + other;
            if (own.contains(key))
                clashes << named + QStringLiteral(" against ") + own.value(key);
            own.insert(key, named);
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
    }

    // Each control with an access key, in every window that has them.
    void accessKeyDoesWhatItsControlDoes_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        for (const QString& window : keyedWindows()) {
            ShellFixture f;
            const QList<QWidget*> controls = keyed(openBesideFindBar(f, window));
            for (int i = 0; i < controls.size(); ++i)
                QTest::addRow("%s %s", qPrintable(window), qPrintable(captionOf(controls[i])))
                    << window << i << captionOf(controls[i]);
        }
    }
    // Alt and the key clicks the button or ticks the box, or puts the focus into the label's box; no menu opens
    // and Show Menu does not bring the menu form forward.
    void accessKeyDoesWhatItsControlDoes() {
        QFETCH(QString, window);
        QFETCH(int, index);
        QFETCH(QString, caption);
        ShellFixture f;
        QWidget* shown = openBesideFindBar(f, window);
        QVERIFY(shown);
        QWidget* control = keyed(shown).value(index);
        QVERIFY(control);
        QCOMPARE(captionOf(control), caption);
        auto* label = qobject_cast<QLabel*>(control);
        QWidget* target = label ? label->buddy() : control;
        // The focus starts elsewhere in the window, so that only the key can have brought it.
        for (QWidget* other : focusable(shown))
            if (other != target && other != target->focusProxy()) {
                other->setFocus(Qt::OtherFocusReason);
                break;
            }
        QVERIFY(QApplication::focusWidget() != target);
        auto* button = qobject_cast<QAbstractButton*>(control);
        std::unique_ptr<QSignalSpy> clicked;
        if (button)
            clicked = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
        QSignalSpy showMenu(f.action(QStringLiteral("mnuSM")), &QAction::triggered);

        const QKeyCombination key = accessKey(caption)[0];
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());

        QWidget* popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
        QVERIFY2(!popup, "a menu of the main window opened");
        QCOMPARE(showMenu.count(), 0);
        if (button)
            QTRY_COMPARE(clicked->count(), 1);
        else
            QTRY_VERIFY(target->hasFocus() || (target->focusProxy() && target->focusProxy()->hasFocus()));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
