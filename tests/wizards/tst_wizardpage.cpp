// The controls a wizard page is made of, as the user sees them: check boxes and option buttons, long captions that
// wrap, and controls that start hidden or disabled until the page's window changes them.

#include "UserActions.h"
#include "shell/Look.h"
#include "shell/WizardPage.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>

using namespace plotvane;
using namespace plotvane::test;

namespace {

const char* const longCaption = "Profiles for All Characters and Objects Done? This requires Collaboration with the "
                                "Graphics Designer and the Game Programmer";

class SamplePage : public WizardPage {
public:
    explicit SamplePage(frmMain& main)
        : WizardPage(main, "SamplePage", "Sample", {500, 300},
                     {
                         {Part::CheckBox, "Check1", {8, 8, 0, 0}, "The Design Document"},
                         {Part::Label, "Label2", {200, 8, 0, 0}, "(1-2 months)"},
                         {Part::CheckBox, "Check2", {8, 32, 0, 0}, "The Graphics Designer", {}, Start::Disabled},
                         {Part::Label, "Label3", {200, 32, 0, 0}, "(1-2 months)", {}, Start::Hidden},
                         {Part::CheckBox, "Check3", {8, 56, 300, 40}, longCaption},
                         {Part::Option, "Option1", {8, 120, 0, 0}, "The Design Document"},
                         {Part::Option, "Option2", {8, 144, 300, 40}, longCaption},
                         {Part::Option, "Option3", {8, 200, 0, 0}, "Production Costs", {}, Start::Disabled},
                     },
                     {QStringLiteral("Check1"), QStringLiteral("Check2"), QStringLiteral("Check3")}) {}
};

// A page with the two single-line boxes a wizard has: a text box and a combo box's text field.
class BoxesPage : public WizardPage {
public:
    explicit BoxesPage(frmMain& main)
        : WizardPage(main, "BoxesPage", "Boxes", {500, 100},
                     {
                         {Part::TextBox, "Text1", {8, 8, 200, 19}},
                         {Part::ComboBox, "Combo1", {8, 40, 200, 21}},
                     },
                     {QStringLiteral("Text1"), QStringLiteral("Combo1")}) {}
};

// The rows of `area` in which the page shows some of `wanted`.
QList<int> rowsWith(const QImage& image, const QRect& area, bool (*wanted)(QRgb)) {
    QList<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (wanted(image.pixel(x, y))) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

// The part of a check box or option button right of its indicator, where the caption is drawn.
QRect captionArea(const QAbstractButton* button) {
    QRect area = button->geometry();
    area.setLeft(area.left() + 20);
    return area;
}

} // namespace

class WizardPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void checkBoxesAndOptionsSizeToTheirCaptions_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("check box") << QStringLiteral("Check1");
        QTest::newRow("option button") << QStringLiteral("Option1");
    }
    void checkBoxesAndOptionsSizeToTheirCaptions() {
        QFETCH(QString, name);
        ShellFixture f;
        SamplePage page(*f.main);
        page.show();
        auto* button = find<QAbstractButton>(&page, name);
        QCOMPARE(button->text(), QStringLiteral("The Design Document"));
        QCOMPARE(button->size(), button->sizeHint());
        QVERIFY(button->width() > button->fontMetrics().horizontalAdvance(button->text()));
        QVERIFY(!button->isChecked());
    }

    // A line edit keeps 32,767 characters unless told otherwise; a page's boxes hold whatever the user pastes or
    // types, and whatever the program puts back into them.
    void singleLineBoxesHoldLongTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("text box") << QStringLiteral("Text1");
        QTest::newRow("combo box") << QStringLiteral("Combo1");
    }
    void singleLineBoxesHoldLongTexts() {
        QFETCH(QString, name);
        ShellFixture f;
        BoxesPage page(*f.main);
        page.show();
        QWidget* box = find<QWidget>(&page, name);
        const QString pasted = QString(99'990, QLatin1Char('x')) + QStringLiteral("0123456789");
        QGuiApplication::clipboard()->setText(pasted);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("!"));
        QCOMPARE(page.read(name).size(), 100'001);
        QVERIFY(page.read(name).endsWith(QStringLiteral("0123456789!")));

        page.fill(name, pasted);
        QCOMPARE(page.read(name), pasted);
    }

    void checkBoxTicksAndUnticksWhenClicked() {
        ShellFixture f;
        SamplePage page(*f.main);
        page.show();
        auto* box = find<QCheckBox>(&page, QStringLiteral("Check1"));
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
    }

    void optionButtonsFormOneGroup() {
        ShellFixture f;
        SamplePage page(*f.main);
        page.show();
        auto* first = find<QRadioButton>(&page, QStringLiteral("Option1"));
        auto* second = find<QRadioButton>(&page, QStringLiteral("Option2"));
        QTest::mouseClick(first, Qt::LeftButton);
        QVERIFY(first->isChecked());
        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(second->isChecked());
        QVERIFY(!first->isChecked());
    }

    // A disabled control is greyed and ignores the mouse until the window enables it.
    void disabledControlsIgnoreClicksUntilEnabled_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("check box") << QStringLiteral("Check2");
        QTest::newRow("option button") << QStringLiteral("Option3");
    }
    void disabledControlsIgnoreClicksUntilEnabled() {
        QFETCH(QString, name);
        ShellFixture f;
        SamplePage page(*f.main);
        page.show();
        auto* button = page.findChild<QAbstractButton*>(name);
        QVERIFY(button->isVisible());
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isChecked());
        const QImage greyed = page.grab().toImage();
        QVERIFY(rowsWith(greyed, captionArea(button), isGreen).isEmpty());
        QVERIFY(!rowsWith(greyed, captionArea(button), [](QRgb pixel) { return qGray(pixel) > 60; }).isEmpty());

        button->setEnabled(true);
        QVERIFY(!rowsWith(page.grab().toImage(), captionArea(button), isGreen).isEmpty());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
    }

    void hiddenLabelAppearsWhenShown() {
        ShellFixture f;
        SamplePage page(*f.main);
        page.show();
        auto* hidden = page.findChild<QLabel*>(QStringLiteral("Label3"));
        QVERIFY(!hidden->isVisible());
        QVERIFY(hidden->isHidden());
        QVERIFY(find<QLabel>(&page, QStringLiteral("Label2"))->isVisible());
        QVERIFY(rowsWith(page.grab().toImage(), QRect(200, 32, 100, 16), isGreen).isEmpty());

        hidden->show();
        QVERIFY(hidden->isVisible());
        QCOMPARE(hidden->text(), QStringLiteral("(1-2 months)"));
        QVERIFY(!rowsWith(page.grab().toImage(), hidden->geometry(), isGreen).isEmpty());
    }

    // A caption wider than its place goes on over two lines instead of being cut off at the right edge.
    void longCaptionsWrapWithinTheirPlace_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("check box") << QStringLiteral("Check3");
        QTest::newRow("option button") << QStringLiteral("Option2");
    }
    void longCaptionsWrapWithinTheirPlace() {
        QFETCH(QString, name);
        ShellFixture f;
        SamplePage page(*f.main);
        page.show();
        auto* button = find<QAbstractButton>(&page, name);
        QCOMPARE(button->geometry().size(), QSize(300, 40));
        QCOMPARE(button->text(), QString::fromUtf8(longCaption));
        const QList<int> rows = rowsWith(page.grab().toImage(), captionArea(button), isGreen);
        QVERIFY(!rows.isEmpty());
        // Two lines of text: the caption's green spans more than one line's height.
        const int lineHeight = button->fontMetrics().height();
        QVERIFY2(rows.last() - rows.first() > lineHeight, qPrintable(QString::number(rows.last() - rows.first())));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
    }
};

QTEST_MAIN(WizardPageTest)
#include "tst_wizardpage.moc"
