#pragma once

#include "shell/RecoveryJournal.h"

#include <QPointer>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <optional>

namespace plotvane {

class frmMain;

// A page of a wizard: a child window of the main window whose controls sit at fixed places, in the program's look
// (black, green labels, yellow single-line boxes, white rich-text boxes, a green-faced button). The page only holds
// what the user types; the window that builds a document reads it and empties it. What the user typed into its
// boxes is kept in the recovery journal until the program fills or empties them.
class WizardPage : public QWidget, public JournaledBoxes {
    Q_OBJECT
public:
    enum class Part {
        Label,       // a label: one line sized to its caption, or wrapped within the size it is given
        Heading,     // a section heading: a label in capitals
        Hint,        // a label telling the user what to do next
        Message,     // a label whose caption the page sets
        Count,       // a label holding a value the window sets: one line, centred in the height it is given
        TextBox,     // single-line box, yellow; `text` is what it holds at first
        ComboBox,    // a list under an editable text field, yellow; the window fills the list
        RichTextBox, // multi-line rich-text box, white
        Option,      // option button; the option buttons of a page form one group
        Button,      // button with a green face
        Line,        // green line; `place` is its bounding box
        UpDown,      // spin buttons, an up arrow above a down arrow
        TextArea,    // multi-line plain-text box, yellow, with a vertical scroll bar; wraps at words
        CheckBox,    // check box
        // An option button or check box given no size takes the size of its caption; one whose caption is wider
        // than the place it is given wraps the caption onto further lines within it.
    };

    // How a control looks when the page is created; the page's window changes it later.
    enum class Start {
        Shown,
        Hidden,   // not visible until the window shows it
        Disabled, // visible, greyed and not clickable until the window enables it
    };

    struct Control {
        Part part;
        const char* name;
        QRect place; // a label, option button or check box given no size takes the size of its caption
        const char* text = nullptr;
        const char* toolTip = nullptr;
        Start start = Start::Shown;
    };

    // The caption of the label `name`, or the plain text (CR LF line breaks) of the box `name`, or the text in the
    // text field of the combo box `name`.
    QString read(const QString& name) const;
    // Writes empty text into the box or the combo box's text field `name`.
    void empty(const QString& name);
    // Writes `text` into the box `name` as the program does, not as the user types.
    void fill(const QString& name, const QString& text);

    QHash<QString, QString> typedTexts() const override;
    void restoreTypedTexts(const QHash<QString, QString>& texts) override;

    // The text above a wizard's "Next" button.
    static constexpr const char* nextHint =
        "PLEASE CLICK THE BUTTON BELOW THIS MESSAGE TO GO TO THE NEXT PART. THANK-YOU!!";

protected:
    // Creates the controls in table order, then chains them for the keyboard in `keyboardOrder`.
    WizardPage(frmMain& main, const char* name, const char* caption, QSize clientArea,
               std::initializer_list<Control> controls, const QStringList& keyboardOrder);

    frmMain& main() const { return main_; }
    template <class T> T* control(const QString& name) const { return findChild<T*>(name); }

private:
    QWidget* create(const Control& control);
    void watchBoxes();
    // The text of the box `name`; none when the page has no box of that name.
    std::optional<QString> boxText(const QString& name) const;
    bool setBoxText(const QString& name, const QString& text);

    frmMain& main_;
    QPointer<RecoveryJournal> journal_;
    QSet<QString> typed_; // the boxes whose text the user typed
    bool filling_ = false;
};

} // namespace plotvane
