#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QTimer>

#include <optional>

class QMenu;
class QPaintEvent;
class QTextBlock;
class QTextDocument;
class QTextEdit;

namespace plotvane {

class Spelling;

namespace spelling {

struct BlockMarks;
struct WordRange;

// The spelling of one box, checked as the user types: a child of the box, living as long as it does.
//
// A paragraph is checked when it is painted, then those near the ones shown in idle time; each keeps its result, in
// its block's user data, until its text or the dictionary changes, so a keystroke checks only the paragraph typed
// in, once. Where its marks go on its lines is kept likewise, until the paragraph is laid out again. The red wavy
// underlines are painted over the box's own painting of its viewport: they are no part of the document, so they are
// never saved, copied, printed or undone, and the document does not change when they do. The word being typed is marked
// only once the caret leaves it.
class CheckedBox : public QObject {
    Q_OBJECT
public:
    CheckedBox(Spelling& spelling, QTextEdit& box);

    // What the spelling checks against changed: paint the marks again.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    bool paint(QPaintEvent* event);
    QList<QRectF> underlines(const QRect& area, int& firstBlock, int& lastBlock);
    enum class Placed { No, Known, Now };
    Placed place(const QTextBlock& block, BlockMarks& marks, size_t fonts);
    void checkNearby();
    BlockMarks& checked(QTextBlock block);
    void updateBlockAt(int position);
    void offerSuggestions(QMenu* menu, QPoint at);
    void replace(int start, const QString& word, const QString& replacement);

    Spelling& spelling_;
    QTextEdit& box_;
    QWidget* const viewport_;
    QPointer<QTextDocument> document_;
    QMetaObject::Connection documentChanges_;
    bool painting_ = false;
    QPixmap wave_;
    QTimer nearbyTimer_;
    // The number of paragraphs, the paragraphs shown when they were last painted, and those still to check near
    // them, by number.
    int blockCount_ = 0;
    int shownFirst_ = -1;
    int shownLast_ = -1;
    int nearbyAbove_ = -1;
    int nearbyBelow_ = -1;
    int nearbyLeft_ = 0;
    quint64 nearbyGeneration_ = 0;
    // Where the text just typed ends, while the caret stays there.
    int typedEnd_ = -1;
    // Where the context menu about to be shown was asked for, in the viewport.
    std::optional<QPoint> menuAt_;
};

} // namespace spelling
} // namespace plotvane
