/*
 * Each dialog method appends a Call describing what the program asked to calls_, then takes the
 * next queued answer through nextAnswer. An empty queue gives an empty string, which each method
 * turns into cancel or No. nextAnswerOf also checks a reply against the words that dialog accepts
 * and stops the run on any other. All progress boxes append to the shared progressValues_, but a
 * cancelProgressAt value reaches only the next box made. A confirmed print dialog sends its output
 * to printFile_ as a PDF.
 */
#include "ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>

#include <QPrinter>

#include <utility>

namespace plotvane::test {

// Copies the matching calls in the order they were recorded.
QList<ScriptedDialogs::Call> ScriptedDialogs::calls(Kind kind) const {
    QList<Call> found;
    for (const Call& call : calls_) {
        if (call.kind == kind)
            found.append(call);
    }
    return found;
}

// Only the queue and the records are dropped; progress values, the print file and a pending cancel
// point stay.
void ScriptedDialogs::clear() {
    answers_.clear();
    calls_.clear();
}

// An empty string here is what every caller reads as the user cancelling.
QString ScriptedDialogs::nextAnswer() {
    return answers_.isEmpty() ? QString() : answers_.dequeue();
}

QString ScriptedDialogs::inputBox(QWidget*, const QString& prompt, const QString& title, const QString& defaultText) {
    calls_.append({Kind::InputBox, title, prompt, defaultText, {}, {}, {}});
    return nextAnswer();
}

void ScriptedDialogs::messageBox(QWidget*, const QString& text, const QString& title) {
    calls_.append({Kind::MessageBox, title, text, {}, {}, {}, {}});
}

// An empty reply skips the check, so an unscripted question falls through to the caller's cancel
// or No branch instead of aborting.
QString ScriptedDialogs::nextAnswerOf(const char* kind, const QStringList& allowed) {
    const QString reply = nextAnswer();
    if (!reply.isEmpty() && !allowed.contains(reply))
        qFatal("a %s answered \"%s\" instead of one of \"%s\"", kind, qPrintable(reply),
               qPrintable(allowed.join(QStringLiteral("\", \""))));
    return reply;
}

bool ScriptedDialogs::question(QWidget*, const QString& text, const QString& title, Answer byDefault) {
    calls_.append({Kind::Question,
                   title,
                   text,
                   byDefault == Answer::Yes ? QStringLiteral("yes") : QStringLiteral("no"),
                   {},
                   {},
                   {}});
    // Anything but "yes", including no answer, gives false.
    return nextAnswerOf("question", {QStringLiteral("yes"), QStringLiteral("no")}) == QLatin1String("yes");
}

Dialogs::Choice ScriptedDialogs::yesNoCancel(QWidget*, const QString& text, const QString& title, Choice byDefault) {
    const QStringList names = {QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("cancel")};
    // Choice values index names both ways: Choice(1) is recorded as "no", and a reply of "no"
    // comes back as Choice(1).
    calls_.append({Kind::YesNoCancel, title, text, names[int(byDefault)], {}, {}, {}});
    const QString reply = nextAnswerOf("Yes/No/Cancel question", names);
    return reply.isEmpty() ? Choice::Cancel : Choice(names.indexOf(reply));
}

bool ScriptedDialogs::retryCancel(QWidget*, const QString& text, const QString& title) {
    calls_.append({Kind::RetryCancel, title, text, {}, {}, {}, {}});
    return nextAnswerOf("Retry/Cancel message", {QStringLiteral("retry"), QStringLiteral("cancel")}) ==
           QLatin1String("retry");
}

namespace {

class ScriptedProgress : public Dialogs::Progress {
public:
    // values_ refers to the owner's progressValues_, so this object must not outlive its
    // ScriptedDialogs.
    ScriptedProgress(QList<int>& values, int cancelAt) : values_(values), cancelAt_(cancelAt) {}
    void setValue(int done) override {
        values_.append(done);
        // With cancelAt 50, setValue(40) leaves it running and setValue(50) cancels it; once set,
        // cancelled stays true. A cancelAt of -1 never cancels.
        if (cancelAt_ >= 0 && done >= cancelAt_)
            cancelled_ = true;
    }
    void setLabel(const QString&) override {}
    bool cancelled() const override { return cancelled_; }

private:
    QList<int>& values_;
    int cancelAt_;
    bool cancelled_ = false;
};

} // namespace

std::unique_ptr<Dialogs::Progress> ScriptedDialogs::progress(QWidget*, const QString& label, int maximum,
                                                             const QString& title) {
    calls_.append({Kind::Progress, title, label, QString::number(maximum), {}, {}, {}});
    // The cancel point is reset to -1 as it is taken, so it applies to this box only.
    const int cancelAt = std::exchange(cancelProgressAt_, -1);
    return std::make_unique<ScriptedProgress>(progressValues_, cancelAt);
}

QString ScriptedDialogs::openFileName(QWidget*, const FileDialogRequest& request) {
    calls_.append({Kind::OpenFile, request.title, {}, {}, request, {}, {}});
    return nextAnswer();
}

QString ScriptedDialogs::saveFileName(QWidget*, const FileDialogRequest& request) {
    calls_.append({Kind::SaveFile, request.title, {}, {}, request, {}, {}});
    return nextAnswer();
}

SaveChoice ScriptedDialogs::saveFileChoice(QWidget*, const SaveChoiceRequest& request) {
    // The call's file records the first filter, or an empty filter when none is offered.
    const FileDialogRequest first{request.title, request.initialFolder,
                                  request.filters.isEmpty() ? FileFilter{} : request.filters.constFirst(),
                                  request.proposedPath};
    calls_.append({Kind::SaveChoice, request.title, {}, {}, first, {}, request.filters});
    const QString reply = nextAnswer();
    if (reply.isEmpty())
        return {};
    // withFilter form: "a.rtf\t2" gives path "a.rtf" and filter 2; a non-number after the tab
    // gives 0.
    const qsizetype tab = reply.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        return {reply.left(tab), reply.mid(tab + 1).toInt()};
    // Matches the file name against each space-separated pattern: "notes.txt" with filters "*.rtf"
    // and "*.txt *.text" gives index 1.
    const QString name = QFileInfo(reply).fileName();
    for (int i = 0; i < request.filters.size(); ++i)
        for (const QString& pattern : request.filters.at(i).pattern.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (QDir::match(pattern, name))
                return {reply, i};
    return {reply, 0};
}

QStringList ScriptedDialogs::openFileNames(QWidget*, const FileDialogRequest& request) {
    calls_.append({Kind::OpenFiles, request.title, {}, {}, request, {}, {}});
    const QString reply = nextAnswer();
    // Paths joined by files() are split back at their line feeds.
    return reply.isEmpty() ? QStringList() : reply.split(QLatin1Char('\n'));
}

bool ScriptedDialogs::print(QWidget*, QPrinter& printer, const PrintRequest& request) {
    calls_.append({Kind::Print, request.title, {}, {}, {}, request, {}});
    const QString answer = nextAnswer();
    if (answer.isEmpty())
        return false;
    // "print" keeps the range the dialog preselected; "print all" or any other non-empty answer
    // prints all pages.
    const bool selection =
        answer == QLatin1String("print selection") || (answer == QLatin1String("print") && request.selectionPreset);
    printer.setPrintRange(selection ? QPrinter::Selection : QPrinter::AllPages);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printFile_);
    return true;
}

} // namespace plotvane::test
