#include "platform/QtDialogs.h"

#include "platform/TextLimits.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QWindow>

namespace plotvane {

namespace {

QString titleOr(const QString& title) {
    return title.isEmpty() ? Dialogs::applicationTitle() : title;
}

// Message texts use CR LF line breaks; a label wants LF alone.
QString displayText(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Every dialog has the platform's own look, wherever it is opened from. As a child of the window that opens it, it
// would take on that window's style sheet (a page's green text and green buttons on the platform's grey), so it has
// no parent widget; it is tied to the window it is opened from instead, which it stays in front of and is centred
// over.
void tieTo(QDialog& dialog, QWidget* owner) {
    QWindow* ownerWindow = owner ? owner->window()->windowHandle() : nullptr;
    if (!ownerWindow)
        return;
    dialog.winId(); // gives the dialog its window now, so that it can be tied
    dialog.windowHandle()->setTransientParent(ownerWindow);
}

// A file dialog that chooses one file. Qt's own dialog reads double quotes in the name box as marks around several
// names ("a" "b"), which turned a"b.rtf into b.rtf. Choosing one file, the name box's text is the name, quotes and
// all; names without quotes go through Qt's own handling unchanged.
class OneFileDialog : public QFileDialog {
public:
    OneFileDialog(const QString& title, AcceptMode mode) : QFileDialog(nullptr, title) {
        setAcceptMode(mode);
        setFileMode(mode == AcceptOpen ? ExistingFile : AnyFile);
    }

    QString chosenFile() const {
        if (!chosen_.isEmpty())
            return chosen_;
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : files.constFirst();
    }

    void accept() override {
        if (!hasQuotedName()) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo file = typedFile();
        if (file.isDir()) {
            setDirectory(file.absoluteFilePath());
            nameBox()->clear();
            return;
        }
        if (fileMode() == ExistingFile && !file.exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                                     .arg(file.fileName()));
            return;
        }
        chosen_ = file.absoluteFilePath();
        QDialog::accept();
    }

protected:
    // Qt builds the dialog's controls when it is first shown; it enables the Open or Save button for the names it
    // reads, so a quoted name is judged here, after it.
    void showEvent(QShowEvent* event) override {
        QFileDialog::showEvent(event);
        if (watching_ || !nameBox())
            return;
        watching_ = true;
        connect(nameBox(), &QLineEdit::textChanged, this, &OneFileDialog::judgeQuotedName);
        if (auto* list = findChild<QListView*>(QStringLiteral("listView")); list && list->selectionModel())
            connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    &OneFileDialog::judgeQuotedName);
    }

private:
    QLineEdit* nameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    QPushButton* acceptButton() const {
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        return buttons ? buttons->button(acceptMode() == AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save)
                       : nullptr;
    }
    bool hasQuotedName() const {
        const QLineEdit* box = nameBox();
        return box && box->text().contains(QLatin1Char('"'));
    }
    QFileInfo typedFile() const { return QFileInfo(directory().absoluteFilePath(nameBox()->text())); }

    void judgeQuotedName() {
        if (QPushButton* button = acceptButton(); button && hasQuotedName())
            button->setEnabled(fileMode() != ExistingFile || typedFile().exists());
    }

    bool watching_ = false;
    QString chosen_;
};

// Qt applies the last parenthesised group and hides it, so the user reads the description only.
QString filterEntry(const FileFilter& filter) {
    return filter.description + QStringLiteral(" (") + filter.pattern + QLatin1Char(')');
}

// What every file dialog of the program shares: the owner, no question before replacing a file (the program never
// asks), the folder, the filters and the proposed name. Returns the filter entries as the dialog lists them.
QStringList prepare(QFileDialog& dialog, QWidget* parent, const QString& initialFolder,
                    const QList<FileFilter>& filters, const QString& proposedPath) {
    tieTo(dialog, parent);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!initialFolder.isEmpty())
        dialog.setDirectory(initialFolder);
    QStringList entries;
    for (const FileFilter& filter : filters)
        if (!filter.pattern.isEmpty())
            entries.append(filterEntry(filter));
    if (!entries.isEmpty()) {
        dialog.setNameFilters(entries);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
    }
    if (!proposedPath.isEmpty()) {
        const QFileInfo proposed(proposedPath);
        if (initialFolder.isEmpty())
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    return entries;
}

QString runFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    OneFileDialog dialog(request.title, mode);
    prepare(dialog, parent, request.initialFolder, {request.filter}, request.proposedPath);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenFile();
}

} // namespace

QString QtDialogs::inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) {
    QInputDialog dialog;
    tieTo(dialog, parent);
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(displayText(prompt));
    dialog.setTextValue(defaultText);
    if (auto* box = dialog.findChild<QLineEdit*>())
        holdAnyLength(*box);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

void QtDialogs::messageBox(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, titleOr(title), displayText(text), QMessageBox::Ok);
    tieTo(box, parent);
    box.exec();
}

bool QtDialogs::question(QWidget* parent, const QString& text, const QString& title, Answer byDefault) {
    QMessageBox box(QMessageBox::Question, titleOr(title), displayText(text), QMessageBox::Yes | QMessageBox::No);
    tieTo(box, parent);
    box.setDefaultButton(byDefault == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Dialogs::Choice QtDialogs::yesNoCancel(QWidget* parent, const QString& text, const QString& title, Choice byDefault) {
    QMessageBox box(QMessageBox::Question, titleOr(title), displayText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    tieTo(box, parent);
    box.setDefaultButton(byDefault == Choice::Yes  ? QMessageBox::Yes
                         : byDefault == Choice::No ? QMessageBox::No
                                                   : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Choice::Yes;
    case QMessageBox::No:
        return Choice::No;
    default:
        return Choice::Cancel;
    }
}

bool QtDialogs::retryCancel(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Warning, titleOr(title), displayText(text), QMessageBox::Retry | QMessageBox::Cancel);
    tieTo(box, parent);
    box.setDefaultButton(QMessageBox::Retry);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Retry;
}

namespace {

class ProgressBox : public Dialogs::Progress {
public:
    ProgressBox(QWidget* parent, const QString& label, int maximum, const QString& title)
        : dialog_(displayText(label), QStringLiteral("Cancel"), 0, maximum) {
        tieTo(dialog_, parent);
        dialog_.setWindowTitle(titleOr(title));
        dialog_.setWindowModality(Qt::ApplicationModal);
        dialog_.setMinimumDuration(500);
        dialog_.setAutoReset(false);
        dialog_.setAutoClose(false);
        dialog_.setValue(0);
    }
    void setValue(int done) override { dialog_.setValue(done); }
    void setLabel(const QString& text) override { dialog_.setLabelText(displayText(text)); }
    bool cancelled() const override { return dialog_.wasCanceled(); }

private:
    QProgressDialog dialog_;
};

} // namespace

std::unique_ptr<Dialogs::Progress> QtDialogs::progress(QWidget* parent, const QString& label, int maximum,
                                                       const QString& title) {
    return std::make_unique<ProgressBox>(parent, label, maximum, title);
}

QString QtDialogs::openFileName(QWidget* parent, const FileDialogRequest& request) {
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFileName(QWidget* parent, const FileDialogRequest& request) {
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

SaveChoice QtDialogs::saveFileChoice(QWidget* parent, const SaveChoiceRequest& request) {
    OneFileDialog dialog(request.title, QFileDialog::AcceptSave);
    prepare(dialog, parent, request.initialFolder, request.filters, request.proposedPath);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    SaveChoice choice{dialog.chosenFile(), -1};
    // Depending on Qt's version, the selected filter is given as set or as shown (its description alone).
    const QString selected = dialog.selectedNameFilter();
    for (int i = 0; i < request.filters.size() && choice.filter < 0; ++i)
        if (selected == filterEntry(request.filters.at(i)) || selected == request.filters.at(i).description)
            choice.filter = i;
    return choice;
}

QStringList QtDialogs::openFileNames(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(nullptr, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    prepare(dialog, parent, request.initialFolder, {request.filter}, request.proposedPath);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

bool QtDialogs::print(QWidget* parent, QPrinter& printer, const PrintRequest& request) {
    QPrintDialog dialog(&printer);
    tieTo(dialog, parent);
    dialog.setWindowTitle(request.title);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    printer.setPrintRange(request.selectionPreset ? QPrinter::Selection : QPrinter::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace plotvane
