#include "platform/QtDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace plotvane {

namespace {

QString titleOr(const QString& title) {
    return title.isEmpty() ? Dialogs::applicationTitle() : title;
}

// Message texts use CR LF line breaks; a label wants LF alone.
QString displayText(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString runFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The program never asks before replacing a file; the Save dialog does not either.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (!request.filter.pattern.isEmpty()) {
        // Qt applies the last parenthesised group and hides it, so the user reads the description only.
        dialog.setNameFilter(request.filter.description + QStringLiteral(" (") + request.filter.pattern +
                             QLatin1Char(')'));
        dialog.setOption(QFileDialog::HideNameFilterDetails);
    }
    if (!request.proposedPath.isEmpty()) {
        const QFileInfo proposed(request.proposedPath);
        if (request.initialFolder.isEmpty())
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtDialogs::inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, titleOr(title), displayText(prompt), QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

void QtDialogs::messageBox(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, titleOr(title), displayText(text), QMessageBox::Ok, parent);
    box.exec();
}

bool QtDialogs::question(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, titleOr(title), displayText(text), QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::openFileName(QWidget* parent, const FileDialogRequest& request) {
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFileName(QWidget* parent, const FileDialogRequest& request) {
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

bool QtDialogs::print(QWidget* parent, QPrinter& printer, const PrintRequest& request) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(request.title);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    printer.setPrintRange(request.selectionPreset ? QPrinter::Selection : QPrinter::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace plotvane
