#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;
class QWidget;

namespace plotvane {

// One entry of a file dialog's filter list: the text the user reads and the pattern the dialog applies.
// The two may differ ("... (*.tuttodt)" shown, "*.tutodt" applied). An empty pattern lists all files.
struct FileFilter {
    QString description;
    QString pattern;
};

struct FileDialogRequest {
    QString title;
    QString initialFolder; // empty: the dialog's own default folder
    FileFilter filter;
    QString proposedPath; // the path last chosen in any file dialog of this run, or empty
};

// A save dialog that offers several formats: the user picks one by the filter or by the name's extension.
struct SaveChoiceRequest {
    QString title;
    QString initialFolder;     // empty: the folder of `proposedPath`, else the dialog's own default folder
    QList<FileFilter> filters; // in the order shown; the first is selected at first
    QString proposedPath;      // the name (and folder) offered
};

struct SaveChoice {
    QString path;    // empty when the user cancelled
    int filter = -1; // the index in `filters` of the filter selected when the user saved
};

struct PrintRequest {
    QString title;
    bool selectionPreset = false; // preselect "print the selection" instead of "all"
};

// The program's modal dialogs. Windows never call Qt's dialogs directly: they go through this, so that tests can
// answer from a script instead of a user.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A prompt with a text field, OK and Cancel. An empty title shows the program's title. Returns the typed text,
    // or the empty text on Cancel.
    virtual QString inputBox(QWidget* parent, const QString& prompt, const QString& title = {},
                             const QString& defaultText = {}) = 0;

    // A message with only an OK button. An empty title shows the program's title.
    virtual void messageBox(QWidget* parent, const QString& text, const QString& title = {}) = 0;

    enum class Answer { No, Yes };

    // A question with Yes and No buttons; Enter gives the default answer, No unless said otherwise. An empty title
    // shows the program's title. True when the user answered Yes; closing the box answers No.
    virtual bool question(QWidget* parent, const QString& text, const QString& title = {},
                          Answer byDefault = Answer::No) = 0;

    enum class Choice { Yes, No, Cancel };

    // A question with Yes, No and Cancel; Enter gives `byDefault`, Escape and closing the box answer Cancel.
    virtual Choice yesNoCancel(QWidget* parent, const QString& text, const QString& title = {},
                               Choice byDefault = Choice::Yes) = 0;

    // A message with Retry and Cancel, for a failure that may pass (a file another program holds); Enter retries,
    // Escape and closing the box cancel. True when the user chose Retry.
    virtual bool retryCancel(QWidget* parent, const QString& text, const QString& title = {}) = 0;

    // The progress of a long task the user may cancel: shown while it lives (after a short delay, so that a quick
    // task shows nothing), gone when it is destroyed.
    class Progress {
    public:
        virtual ~Progress() = default;
        // `done` of the maximum given; also lets the window repaint and the Cancel button be clicked.
        virtual void setValue(int done) = 0;
        virtual void setLabel(const QString& text) = 0;
        // The user clicked Cancel (or closed the box).
        virtual bool cancelled() const = 0;
    };
    virtual std::unique_ptr<Progress> progress(QWidget* parent, const QString& label, int maximum,
                                               const QString& title = {}) = 0;

    // File dialogs; each returns the chosen full path, or the empty text when the user cancelled.
    virtual QString openFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString saveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    // The save dialog with a choice of formats.
    virtual SaveChoice saveFileChoice(QWidget* parent, const SaveChoiceRequest& request) = 0;
    // An open dialog for one or several files at once; the chosen full paths, none when the user cancelled.
    virtual QStringList openFileNames(QWidget* parent, const FileDialogRequest& request) = 0;

    // The print dialog: sets up `printer` for the chosen printer; false when the user cancelled.
    virtual bool print(QWidget* parent, QPrinter& printer, const PrintRequest& request) = 0;

    static QString applicationTitle() { return QStringLiteral("Plotvane"); }
};

} // namespace plotvane
