#pragma once

#include "rtf/DocumentFile.h"
#include "rtf/Rtf.h"

#include <QWidget>

#include <functional>

namespace plotvane {

class RichTextBox;

// A document window: one rich-text box, rtfText, inside a 100-unit (1/1440 inch) margin. The window keeps no
// state beyond the box's content and its caption, except in a window restored from a recovery copy: the file its
// content belongs to.
class frmDocument : public QWidget {
    Q_OBJECT
public:
    explicit frmDocument(QWidget* parent = nullptr);

    RichTextBox* rtfText() const { return rtfText_; }

    // Replaces the whole content with the RTF document in `data`; on failure the content stays as it was.
    rtf::ReadResult loadRtf(const QByteArray& data);
    // The same with the document file at `path`.
    rtf::FileResult loadFile(const QString& path);
    // The whole content as RTF.
    QByteArray saveRtf() const;

    // The file a restored window's content was last opened from or saved to (its caption is "Document N"), or empty.
    QString recoveredFile() const { return recoveredFile_; }
    void setRecoveredFile(const QString& path) { recoveredFile_ = path; }

    // Asked whenever the window is about to close (its close box, or the main window closing); false keeps it open.
    void setCloseGuard(std::function<bool(frmDocument&)> guard) { closeGuard_ = std::move(guard); }

signals:
    // loadRtf or loadFile put a new document into the box.
    void contentReplaced();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTextBox();
    template <class Read> auto load(Read read);

    RichTextBox* rtfText_;
    QString recoveredFile_;
    std::function<bool(frmDocument&)> closeGuard_;
};

} // namespace plotvane
