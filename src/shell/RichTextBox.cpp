#include "shell/RichTextBox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace plotvane {

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
}

QString RichTextBox::text() const {
    QString plain = toPlainText();
    return plain.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void RichTextBox::setText(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Start from nothing: no character or paragraph attribute of the old content survives.
    QTextDocument* doc = document();
    doc->clear();
    QTextCursor cursor(doc);
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.setCharFormat(QTextCharFormat());
    cursor.insertText(plain);
    setCurrentCharFormat(QTextCharFormat());
    QTextCursor start(doc);
    setTextCursor(start);
    doc->clearUndoRedoStacks();
}

void RichTextBox::alignAll(Qt::Alignment alignment) {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
}

} // namespace plotvane
