// Every window as a screen reader and a keyboard user meet it: each control that takes the focus has a name (and its
// tooltip as its description), and Tab reaches it.

#include "Find.h"
#include "ShellFixture.h"
#include "launcher/Form1.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "shell/frmDocument.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QSet>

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

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void windows_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"Form1",    "CADD",        "CADD2",    "CADD3",     "CADD4",
                                 "CASFSDG",  "PYG",         "PYG2",     "PYGFD",     "tutsprite",
                                 "tuttex",   "tutmagifyg",  "tutmcsam", "tottod",    "PlotvaneGMLDatabase",
                                 "frmAbout", "frmDocument", "frmBible", "frmSearch", "findBar"})
            QTest::newRow(name) << QString::fromLatin1(name);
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
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
