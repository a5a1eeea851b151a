#pragma once

#include "core/ShownBlocks.h"
#include "rtf/Rtf.h"

#include <QPointer>
#include <QTextEdit>

#include <functional>
#include <optional>

class QPrinter;

namespace plotvane {

// The paragraph alignments the toolbar offers, numbered as the program numbers them.
enum class ParagraphAlignment { Left = 0, Right = 1, Centre = 2 };

// What the toolbar shows of a selection. An attribute the selection mixes (or an alignment other than the three
// above) is undetermined: no value.
struct SelectionAttributes {
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<ParagraphAlignment> alignment;

    bool operator==(const SelectionAttributes&) const = default;
};

// A multi-line rich-text box. Its plain text is read and written with CR LF line breaks, as generated documents
// and box texts are.
//
// The clipboard and drag and drop carry a selection twice: as RTF ("text/rtf") for this program and any other that
// reads RTF, and as plain text for everything else. What comes in is taken as RTF when it has a readable RTF flavour,
// or when its plain text is RTF markup; otherwise as plain text; without plain text, as HTML with its formatting.
// What holds none of these (a picture, RTF that cannot be read) changes nothing.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // The plain text, lines joined by CR LF.
    QString text() const;
    // Replaces everything the box holds, text and attributes, with plain text (CR LF or LF line breaks), as one
    // undoable step.
    void setText(const QString& text);

    // Sets the paragraph alignment of every paragraph, as part of the undoable step before it (the text a
    // generator just put in).
    void alignAll(Qt::Alignment alignment);

    // Replaces the selection with what the clipboard holds. An empty clipboard removes the selection; one that holds
    // nothing the box can read leaves everything as it was and says so (pasteRefused).
    void pasteClipboard();

    // The bold, italic and underline attributes of the selection's characters (of the caret's when nothing is
    // selected) and the alignment of the paragraphs it touches.
    SelectionAttributes selectionAttributes() const;
    // Sets an attribute on the whole selection (at the caret: for the text typed next), or the alignment of every
    // paragraph the selection touches.
    void setSelectionBold(bool on);
    void setSelectionItalic(bool on);
    void setSelectionUnderline(bool on);
    void setSelectionAlignment(ParagraphAlignment alignment);

    static Qt::Alignment toQt(ParagraphAlignment alignment);

    // Prints as QTextEdit::print does, the same pages with the same page numbers: the selection when the printer's
    // range asks for it (nothing when there is none), else everything. A copy of the text is laid out for the page
    // first; then, before each page and once at the end, `printed(pages done, pages)` is called, and false stops
    // the printing: the job is abandoned and a file printed to is removed. True when every page was printed.
    bool printPages(QPrinter& printer, const std::function<bool(int done, int pages)>& printed) const;

    // The file the content was read from (its canonical path) and what that file held that the box cannot show.
    // Replacing the content with plain text forgets it.
    struct Source {
        QString file;
        rtf::SkippedContent skipped;
    };
    const Source& source() const { return source_; }
    void setSource(const Source& source) { source_ = source; }

    // Stretches of the text shown marked, black on yellow (the find bar's matches): [start, end) positions in the
    // document, in order and apart. They are drawn over the text and under the selection and the caret, and follow
    // the text as it is edited (a mark an edit touches goes); they are not part of the document.
    using Marks = QList<std::pair<int, int>>;
    const Marks& marks() const { return marks_; }
    void setMarks(Marks marks);

signals:
    // A paste or drop brought nothing the box can read; nothing changed.
    void pasteRefused();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What RTF that shows no text at all (only a picture, or cut off at its start) does: an RTF flavour holding it
    // is nothing to paste; RTF markup as the clipboard's plain text replaces the selection with it, as any text does.
    enum class Empty { IsNothing, Pastes };
    bool insertRtf(const QByteArray& data, Empty empty);
    bool insertHtml(const QString& html);
    void insertDocument(const QTextDocument& pasted);
    void followEdit(int position, int removed, int added);
    void paintMarks(const ShownBlocks& shown, const QRect& area, const QPoint& scrolled);

    Source source_;
    Marks marks_;
    QPointer<QTextDocument> marksIn_;
    QMetaObject::Connection marksFollow_;
};

} // namespace plotvane
