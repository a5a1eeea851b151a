#pragma once

#include <QTextEdit>

namespace plotvane {

// A multi-line rich-text box. Its plain text is read and written with CR LF line breaks, as generated documents
// and box texts are.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // The plain text, lines joined by CR LF.
    QString text() const;
    // Replaces everything the box holds, text and attributes, with plain text (CR LF or LF line breaks).
    void setText(const QString& text);

    // Sets the paragraph alignment of every paragraph.
    void alignAll(Qt::Alignment alignment);
};

} // namespace plotvane
