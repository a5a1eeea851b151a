/*
 * Builds a wizard page from a table of Control entries. The constructor names and titles the
 * window, gives it the shared look and size, creates one widget per entry, then chains the
 * keyboard order by object name. Each widget takes its entry's name. read and empty find controls
 * by that name, and a name matching no control of the kinds they handle stops the program through
 * qFatal.
 */
#include "wizards/WizardPage.h"

#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "wizards/UpDown.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace plotvane {

namespace {

// A straight line drawn in the labels' green across its whole (one pixel thin) area.
class Line : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Fills the whole widget, so its geometry alone sets the rule's length and thickness.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), look::green);
    }
};

} // namespace

// The tab order is set only after every child exists, because setTabOrder looks each one up by
// name.
WizardPage::WizardPage(frmMain& main, const char* name, const char* caption, QSize clientArea,
                       std::initializer_list<Control> controls, const QStringList& keyboardOrder)
    : main_(main) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromUtf8(caption));
    look::applyWindowLook(this);
    resize(clientArea);
    for (const Control& control : controls)
        create(control);
    // Each name is linked to the one after it: the list A, B, C gives Tab from A to B and from B
    // to C, and a list of one or no names changes nothing.
    for (qsizetype i = 1; i < keyboardOrder.size(); ++i)
        setTabOrder(findChild<QWidget*>(keyboardOrder[i - 1]), findChild<QWidget*>(keyboardOrder[i]));
}

void WizardPage::create(const Control& control) {
    const QString text = QString::fromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (control.part) {
    case Part::Label:
    case Part::Heading:
    case Part::Hint:
    case Part::Message: {
        auto* label = new QLabel(text, this);
        // An empty place (zero width or height) gives a one-line label sized to its text at the
        // place's corner. Any other place gets a wrapped label, aligned top left, that fills it.
        if (control.place.isEmpty()) {
            label->move(control.place.topLeft());
            label->adjustSize();
        } else {
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setGeometry(control.place);
        }
        widget = label;
        break;
    }
    // Count captions do not wrap; they sit vertically centred in the fixed place they are given.
    case Part::Count: {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(control.place);
        widget = label;
        break;
    }
    case Part::TextBox:
        widget = new QLineEdit(text, this);
        widget->setGeometry(control.place);
        break;
    case Part::ComboBox: {
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        // What the user types stays in the text field; the list holds only the window's items.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setGeometry(control.place);
        widget = combo;
        break;
    }
    case Part::RichTextBox: {
        auto* box = new RichTextBox(this);
        // Tab moves to the next control instead of typing a tab character, so the keyboard order
        // from the constructor also passes through these boxes.
        box->setTabChangesFocus(true);
        box->setGeometry(control.place);
        widget = box;
        break;
    }
    case Part::Option:
        widget = new QRadioButton(text, this);
        widget->setGeometry(control.place);
        break;
    case Part::Button:
        widget = new QPushButton(text, this);
        widget->setGeometry(control.place);
        break;
    case Part::Line:
        widget = new Line(this);
        widget->setGeometry(control.place);
        break;
    case Part::UpDown:
        widget = new UpDown(this);
        widget->setGeometry(control.place);
        break;
    case Part::TextArea: {
        auto* box = new QPlainTextEdit(text, this);
        box->setTabChangesFocus(true);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setGeometry(control.place);
        widget = box;
        break;
    }
    }
    // read, empty and the constructor's tab order use this object name to find the widget again.
    widget->setObjectName(QString::fromLatin1(control.name));
    if (control.toolTip)
        widget->setToolTip(QString::fromUtf8(control.toolTip));
}

// Tries a label, a line edit, a rich text box and then a combo box, and returns the text of the
// first match; for a combo box that is the typed or chosen text.
QString WizardPage::read(const QString& name) const {
    if (const auto* label = control<QLabel>(name))
        return label->text();
    if (const auto* box = control<QLineEdit>(name))
        return box->text();
    if (const auto* box = control<RichTextBox>(name))
        return box->text();
    if (const auto* combo = control<QComboBox>(name))
        return combo->currentText();
    qFatal("%s has no label or box named %s", qPrintable(objectName()), qPrintable(name));
}

// Clears the named box if it is one of the three editable kinds; a label is not emptied and
// reaches qFatal, as an unknown name does.
void WizardPage::empty(const QString& name) {
    if (auto* box = control<QLineEdit>(name))
        box->clear();
    else if (auto* box = control<RichTextBox>(name))
        box->setText(QString());
    else if (auto* combo = control<QComboBox>(name)) {
        combo->setCurrentIndex(-1); // no item chosen
        combo->clearEditText();
    } else
        qFatal("%s has no box named %s", qPrintable(objectName()), qPrintable(name));
}

} // namespace plotvane
