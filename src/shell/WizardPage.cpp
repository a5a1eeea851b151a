/*
 * Builds a wizard page from a table of control entries, making each control at its fixed place and
 * naming it so the page can find it again by name. The constructor creates the controls, makes
 * each box the buddy of the label before it and chains the keyboard order. It then calls
 * watchBoxes, which hooks every box's change signal. The `filling_` flag tells that hook whether a
 * change came from fill() or empty() or from the user, and `typed_` holds the names of the boxes
 * the user changed. typedTexts() and restoreTypedTexts() carry those texts to and from the
 * recovery journal.
 */
#include "shell/WizardPage.h"

#include "platform/TextLimits.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/UpDown.h"
#include "shell/frmMain.h"
#include "spelling/Spelling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace plotvane {

namespace {

// A straight line drawn in the labels' green across its whole (one pixel thin) area.
class Line : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints every pixel of the widget, so the line is as long and as thick as the place it was
    // given.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), look::green);
    }
};

// An option button or check box whose caption wraps onto further lines when it is wider than the space beside the
// indicator. A caption that fits is drawn as usual.
template <class Button, QStyle::ControlElement element, QStyle::SubElement contents>
class WrappingButton : public Button {
public:
    using Button::Button;

protected:
    // Compares the caption's one-line width with the contents rectangle the style gives beside the
    // indicator. For example, a 200-pixel caption in a 150-pixel space takes the wrapping path:
    // the control is drawn with no text (indicator and focus only), then the caption is drawn
    // word-wrapped into that same rectangle.
    void paintEvent(QPaintEvent* event) override {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QRect space = this->style()->subElementRect(contents, &option, this);
        if (this->fontMetrics().horizontalAdvance(option.text) <= space.width()) {
            Button::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(element, option);
        painter.drawItemText(space, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, option.palette,
                             this->isEnabled(), caption, QPalette::WindowText);
    }
};

using OptionButton = WrappingButton<QRadioButton, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents>;
using CheckBox = WrappingButton<QCheckBox, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents>;

// Places a control at `place`, or at its top left corner with the size of its caption when `place` has no size.
void place(QWidget* widget, const QRect& place) {
    // QRect::isEmpty is true when the width or height is zero or less, so QRect(10, 20, 0, 0)
    // moves the control to (10, 20) and sizes it to its caption.
    if (place.isEmpty()) {
        widget->move(place.topLeft());
        widget->adjustSize();
    } else {
        widget->setGeometry(place);
    }
}

} // namespace

WizardPage::WizardPage(frmMain& main, const char* name, const char* caption, QSize clientArea,
                       std::initializer_list<Control> controls, const QStringList& keyboardOrder)
    : main_(main) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromUtf8(caption));
    look::applyWindowLook(this);
    resize(clientArea);
    // A box is named, for a screen reader, by the caption above it: the label before it in the table is its buddy
    // (the page's caption names a box no label comes before).
    QLabel* lastLabel = nullptr;
    for (const Control& control : controls) {
        QWidget* widget = create(control);
        switch (control.part) {
        case Part::Label:
        case Part::Heading:
        case Part::Message:
            lastLabel = qobject_cast<QLabel*>(widget);
            break;
        case Part::TextBox:
        case Part::ComboBox:
        case Part::RichTextBox:
        case Part::TextArea:
        case Part::UpDown:
            if (lastLabel)
                lastLabel->setBuddy(widget);
            else
                widget->setAccessibleName(windowTitle());
            break;
        default:
            break;
        }
    }
    // Each pair of neighbouring names is chained, so a list with fewer than two names changes
    // nothing.
    for (qsizetype i = 1; i < keyboardOrder.size(); ++i)
        setTabOrder(findChild<QWidget*>(keyboardOrder[i - 1]), findChild<QWidget*>(keyboardOrder[i]));
    // Runs after every control exists, because watchBoxes walks the page's children.
    watchBoxes();
}

// Every change to a box is the user's, except those the program makes through fill() and empty().
void WizardPage::watchBoxes() {
    // Taken once; the QPointer becomes null if the journal is destroyed, and the hooks below then
    // skip it.
    journal_ = main_.journal();
    // The controls are direct children of the page, and a combo box's own line edit is a child of
    // the combo, so no box is hooked twice.
    for (QObject* child : children()) {
        const QString name = child->objectName();
        // The name is captured by value so that each box's hook keeps its own name.
        const auto changed = [this, name] {
            // A change made while filling_ is set came from fill(), so the box no longer counts as
            // typed.
            if (filling_)
                typed_.remove(name);
            else
                typed_.insert(name);
            if (journal_)
                journal_->boxesChanged(*this);
        };
        // QPlainTextEdit does not derive from QTextEdit, so it needs its own test; RichTextBox is
        // caught by the QTextEdit test.
        if (auto* box = qobject_cast<QLineEdit*>(child))
            connect(box, &QLineEdit::textChanged, this, changed);
        else if (auto* combo = qobject_cast<QComboBox*>(child))
            connect(combo, &QComboBox::editTextChanged, this, changed);
        else if (auto* rich = qobject_cast<QTextEdit*>(child))
            connect(rich, &QTextEdit::textChanged, this, changed);
        else if (auto* area = qobject_cast<QPlainTextEdit*>(child))
            connect(area, &QPlainTextEdit::textChanged, this, changed);
    }
    if (journal_)
        journal_->watchBoxes(*this, *this);
}

std::optional<QString> WizardPage::boxText(const QString& name) const {
    if (const auto* box = control<QLineEdit>(name))
        return box->text();
    // A rich-text box gives CR LF line breaks, while a text area's toPlainText gives LF.
    if (const auto* box = control<RichTextBox>(name))
        return box->text();
    if (const auto* combo = control<QComboBox>(name))
        return combo->currentText();
    if (const auto* area = control<QPlainTextEdit>(name))
        return area->toPlainText();
    return std::nullopt;
}

bool WizardPage::setBoxText(const QString& name, const QString& text) {
    if (auto* box = control<QLineEdit>(name)) {
        box->setText(text);
    } else if (auto* box = control<RichTextBox>(name)) {
        box->setText(text);
    } else if (auto* combo = control<QComboBox>(name)) {
        // Clearing the chosen item first means an empty text also leaves no list item selected,
        // not just an empty text field.
        if (text.isEmpty())
            combo->setCurrentIndex(-1); // no item chosen
        combo->setEditText(text);
    } else if (auto* area = control<QPlainTextEdit>(name)) {
        area->setPlainText(text);
    } else {
        return false;
    }
    return true;
}

// The flag is set only around the write, so that the change signals it raises go to the removing
// branch of the watcher.
void WizardPage::fill(const QString& name, const QString& text) {
    filling_ = true;
    const bool filled = setBoxText(name, text);
    filling_ = false;
    // A name with no box here is a mistake in the page's own code, so the program stops.
    if (!filled)
        qFatal("%s has no box named %s", qPrintable(objectName()), qPrintable(name));
    // Removed here as well, so the box counts as the program's even when no change signal reached
    // the watcher.
    typed_.remove(name);
    if (journal_)
        journal_->boxesChanged(*this);
}

// A typed box that is now empty is left out, so only text worth recovering goes to the journal.
QHash<QString, QString> WizardPage::typedTexts() const {
    QHash<QString, QString> texts;
    for (const QString& name : typed_) {
        const QString text = boxText(name).value_or(QString());
        if (!text.isEmpty())
            texts.insert(name, text);
    }
    return texts;
}

// Written without filling_, so the change signals mark the restored boxes as typed again and they
// stay in the journal.
void WizardPage::restoreTypedTexts(const QHash<QString, QString>& texts) {
    for (auto it = texts.begin(); it != texts.end(); ++it)
        setBoxText(it.key(), it.value()); // a name the page no longer has is passed over
}

QWidget* WizardPage::create(const Control& control) {
    const QString text = QString::fromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (control.part) {
    case Part::Label:
    case Part::Heading:
    case Part::Hint:
    case Part::Message: {
        auto* label = new QLabel(text, this);
        // With no size, the label is one unwrapped line the width of its caption. With a size, it
        // wraps within the rectangle from its top left corner.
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
    case Part::Count: {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(control.place);
        widget = label;
        break;
    }
    case Part::TextBox: {
        auto* box = new QLineEdit(text, this);
        holdAnyLength(*box);
        box->setGeometry(control.place);
        widget = box;
        break;
    }
    case Part::ComboBox: {
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        holdAnyLength(*combo->lineEdit());
        // What the user types stays in the text field; the list holds only the window's items.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setGeometry(control.place);
        widget = combo;
        break;
    }
    case Part::RichTextBox: {
        auto* box = new RichTextBox(this);
        // Tab moves to the next control instead of typing a tab into the box.
        box->setTabChangesFocus(true);
        box->setGeometry(control.place);
        main_.spelling().attach(box);
        widget = box;
        break;
    }
    case Part::Option:
        // All option buttons share the page as parent, and QRadioButton is auto-exclusive among
        // siblings, so they form one group.
        widget = new OptionButton(text, this);
        place(widget, control.place);
        break;
    case Part::CheckBox:
        widget = new CheckBox(text, this);
        place(widget, control.place);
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
    // The name is what findChild, the keyboard order, the box hooks and the journal texts all use
    // to find the control.
    widget->setObjectName(QString::fromLatin1(control.name));
    if (control.toolTip)
        widget->setToolTip(QString::fromUtf8(control.toolTip));
    // Shown needs nothing. Hidden and Disabled last until the page's window changes them.
    switch (control.start) {
    case Start::Shown:
        break;
    case Start::Hidden:
        widget->hide();
        break;
    case Start::Disabled:
        widget->setEnabled(false);
        break;
    }
    return widget;
}

// Any QLabel part (a count or hint as well) is found before the boxes are tried.
QString WizardPage::read(const QString& name) const {
    if (const auto* label = control<QLabel>(name))
        return label->text();
    if (const std::optional<QString> text = boxText(name))
        return *text;
    qFatal("%s has no label or box named %s", qPrintable(objectName()), qPrintable(name));
}

// Goes through fill(), so emptying is the program's change, and a combo box also loses its chosen
// item.
void WizardPage::empty(const QString& name) {
    fill(name, QString());
}

} // namespace plotvane
