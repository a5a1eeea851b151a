#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace plotvane::test {

// Answers the program's dialogs from a queue and records every call, so that no test ever waits on a modal window.
// An input box or file dialog with no answer queued behaves as if the user cancelled; a print dialog likewise, and a
// question is answered No.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { InputBox, MessageBox, Question, OpenFile, SaveFile, Print };

    struct Call {
        Kind kind;
        QString title;       // as the program passed it (empty when it left the title to the dialog)
        QString text;        // prompt or message
        QString defaultText; // for a question, its default answer: "yes" or "no"
        FileDialogRequest file;
        PrintRequest print;
    };

    // The next answers, in order: typed text for input boxes, chosen paths for file dialogs ("" cancels), "yes" or
    // "no" for questions; for print dialogs "print" (the range the dialog preselected), "print all", "print
    // selection", or "" to cancel.
    void answer(const QString& reply) { answers_.enqueue(reply); }

    const QList<Call>& calls() const { return calls_; }
    QList<Call> calls(Kind kind) const;
    const Call& last() const { return calls_.constLast(); }
    int pendingAnswers() const { return int(answers_.size()); }
    void clear();

    // Where a confirmed print dialog sends its output: a PDF file.
    void setPrintFile(const QString& path) { printFile_ = path; }

    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override;
    void messageBox(QWidget* parent, const QString& text, const QString& title) override;
    bool question(QWidget* parent, const QString& text, const QString& title, Answer byDefault) override;
    QString openFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const FileDialogRequest& request) override;
    bool print(QWidget* parent, QPrinter& printer, const PrintRequest& request) override;

private:
    QString nextAnswer();

    QQueue<QString> answers_;
    QList<Call> calls_;
    QString printFile_;
};

} // namespace plotvane::test
