#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

namespace plotvane::test {

// Answers the program's dialogs from a queue and records every call, so that no test ever waits on a modal window.
// An input box or file dialog with no answer queued behaves as if the user cancelled; a print dialog likewise, a
// question is answered No, a Yes/No/Cancel question and a Retry/Cancel message Cancel. A progress box is recorded
// (its label as the call's text) and never cancelled, unless cancelProgressAt() says otherwise.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind {
        InputBox,
        MessageBox,
        Question,
        YesNoCancel,
        RetryCancel,
        Progress,
        OpenFile,
        SaveFile,
        SaveChoice,
        OpenFiles,
        Print
    };

    struct Call {
        Kind kind;
        QString title;          // as the program passed it (empty when it left the title to the dialog)
        QString text;           // prompt or message
        QString defaultText;    // for a question, its default answer: "yes", "no" or "cancel"
        FileDialogRequest file; // for a save dialog with a choice of formats, its first filter
        PrintRequest print;
        QList<FileFilter> filters; // every filter a save dialog with a choice of formats offered
    };

    // The next answers, in order: typed text for input boxes, chosen paths for file dialogs ("" cancels), "yes" or
    // "no" for questions, "yes", "no" or "cancel" for Yes/No/Cancel questions, "retry" or "cancel" for Retry/Cancel
    // messages; for print dialogs "print" (the range the dialog preselected), "print all", "print
    // selection", or "" to cancel. A save dialog with a choice of formats takes a path, with the filter the first
    // one matching its name (else the first), or withFilter(path, index); an open dialog for several files takes
    // files(paths).
    void answer(const QString& reply) { answers_.enqueue(reply); }
    static QString withFilter(const QString& path, int filter) {
        return path + QLatin1Char('\t') + QString::number(filter);
    }
    static QString files(const QStringList& paths) { return paths.join(QLatin1Char('\n')); }

    const QList<Call>& calls() const { return calls_; }
    QList<Call> calls(Kind kind) const;
    const Call& last() const { return calls_.constLast(); }
    int pendingAnswers() const { return int(answers_.size()); }
    // The answers no dialog has taken yet, in order.
    QStringList unusedAnswers() const { return QStringList(answers_.cbegin(), answers_.cend()); }
    void clear();

    // The next progress box reports Cancel once the task has set a value of at least `value`.
    void cancelProgressAt(int value) { cancelProgressAt_ = value; }
    // The values every progress box of this test was set to, in order.
    const QList<int>& progressValues() const { return progressValues_; }

    // Where a confirmed print dialog sends its output: a PDF file.
    void setPrintFile(const QString& path) { printFile_ = path; }

    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override;
    void messageBox(QWidget* parent, const QString& text, const QString& title) override;
    bool question(QWidget* parent, const QString& text, const QString& title, Answer byDefault) override;
    Choice yesNoCancel(QWidget* parent, const QString& text, const QString& title, Choice byDefault) override;
    bool retryCancel(QWidget* parent, const QString& text, const QString& title) override;
    std::unique_ptr<Progress> progress(QWidget* parent, const QString& label, int maximum,
                                       const QString& title) override;
    QString openFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const FileDialogRequest& request) override;
    SaveChoice saveFileChoice(QWidget* parent, const SaveChoiceRequest& request) override;
    QStringList openFileNames(QWidget* parent, const FileDialogRequest& request) override;
    bool print(QWidget* parent, QPrinter& printer, const PrintRequest& request) override;

private:
    QString nextAnswer();
    QString nextAnswerOf(const char* kind, const QStringList& allowed);

    QQueue<QString> answers_;
    QList<Call> calls_;
    QString printFile_;
    int cancelProgressAt_ = -1;
    QList<int> progressValues_;
};

} // namespace plotvane::test
