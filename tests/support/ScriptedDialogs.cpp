#include "ScriptedDialogs.h"

#include <QPrinter>

namespace plotvane::test {

QList<ScriptedDialogs::Call> ScriptedDialogs::calls(Kind kind) const {
    QList<Call> found;
    for (const Call& call : calls_) {
        if (call.kind == kind)
            found.append(call);
    }
    return found;
}

void ScriptedDialogs::clear() {
    answers_.clear();
    calls_.clear();
}

QString ScriptedDialogs::nextAnswer() {
    return answers_.isEmpty() ? QString() : answers_.dequeue();
}

QString ScriptedDialogs::inputBox(QWidget*, const QString& prompt, const QString& title, const QString& defaultText) {
    calls_.append({Kind::InputBox, title, prompt, defaultText, {}, {}});
    return nextAnswer();
}

void ScriptedDialogs::messageBox(QWidget*, const QString& text, const QString& title) {
    calls_.append({Kind::MessageBox, title, text, {}, {}, {}});
}

bool ScriptedDialogs::question(QWidget*, const QString& text, const QString& title, Answer byDefault) {
    calls_.append(
        {Kind::Question, title, text, byDefault == Answer::Yes ? QStringLiteral("yes") : QStringLiteral("no"), {}, {}});
    const QString reply = nextAnswer();
    if (reply != QLatin1String("yes") && reply != QLatin1String("no") && !reply.isEmpty())
        qFatal("a question answered \"%s\" instead of \"yes\" or \"no\"", qPrintable(reply));
    return reply == QLatin1String("yes");
}

QString ScriptedDialogs::openFileName(QWidget*, const FileDialogRequest& request) {
    calls_.append({Kind::OpenFile, request.title, {}, {}, request, {}});
    return nextAnswer();
}

QString ScriptedDialogs::saveFileName(QWidget*, const FileDialogRequest& request) {
    calls_.append({Kind::SaveFile, request.title, {}, {}, request, {}});
    return nextAnswer();
}

bool ScriptedDialogs::print(QWidget*, QPrinter& printer, const PrintRequest& request) {
    calls_.append({Kind::Print, request.title, {}, {}, {}, request});
    const QString answer = nextAnswer();
    if (answer.isEmpty())
        return false;
    const bool selection =
        answer == QLatin1String("print selection") || (answer == QLatin1String("print") && request.selectionPreset);
    printer.setPrintRange(selection ? QPrinter::Selection : QPrinter::AllPages);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printFile_);
    return true;
}

} // namespace plotvane::test
