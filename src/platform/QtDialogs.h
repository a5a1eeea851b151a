/*
 * Declares the Dialogs implementation that shows Qt's input, message, progress, file and print
 * dialogs. Each method takes the widget the dialog is opened from. The caller gets the answer as a
 * plain value once the dialog closes, except for progress, which returns an object the caller
 * keeps updating.
 */
#pragma once

#include "platform/Dialogs.h"

namespace plotvane {

// The dialogs a user sees: Qt's input, message, file and print dialogs.
class QtDialogs : public Dialogs {
public:
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override;
    void messageBox(QWidget* parent, const QString& text, const QString& title) override;
    bool question(QWidget* parent, const QString& text, const QString& title, Answer byDefault) override;
    Choice yesNoCancel(QWidget* parent, const QString& text, const QString& title, Choice byDefault) override;
    bool retryCancel(QWidget* parent, const QString& text, const QString& title) override;
    // The box stays open while the returned object lives, and reports the Cancel button through
    // cancelled().
    std::unique_ptr<Progress> progress(QWidget* parent, const QString& label, int maximum,
                                       const QString& title) override;
    QString openFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const FileDialogRequest& request) override;
    // Besides the path, gives the index in request.filters of the filter the user picked, or -1
    // when none matches.
    SaveChoice saveFileChoice(QWidget* parent, const SaveChoiceRequest& request) override;
    QStringList openFileNames(QWidget* parent, const FileDialogRequest& request) override;
    bool print(QWidget* parent, QPrinter& printer, const PrintRequest& request) override;
};

} // namespace plotvane
