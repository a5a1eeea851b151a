#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <optional>

class QMenu;
class QTextBlock;
class QTextDocument;
class QTextEdit;

namespace plotvane {

class Spelling;

namespace spelling {

struct WordRange;

// The spelling of one box, checked as the user types: a child of the box, living as long as it does.
//
// Only the paragraphs on screen are checked when the box changes, scrolls or shows another document, then those
// near them in idle time. Each paragraph keeps its result, in its block's user data, until its text changes or the
// dictionary does. The marks are the box's extra selections: drawn over the text, they are not part of the document
// and so are never saved, copied, printed or undone. The word being typed is marked only once the caret leaves it.
class CheckedBox : public QObject {
    Q_OBJECT
public:
    CheckedBox(Spelling& spelling, QTextEdit& box);

    // What the spelling checks against changed: check what is shown again.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void schedule();
    void pass();
    void checkNearby();
    const QList<WordRange>& misspelt(QTextBlock block);
    void showMarks(const QTextBlock& first, const QTextBlock& last);
    void clearMarks();
    void offerSuggestions(QMenu* menu, QPoint at);
    void replace(int start, const QString& word, const QString& replacement);

    Spelling& spelling_;
    QTextEdit& box_;
    QPointer<QTextDocument> document_;
    QList<QMetaObject::Connection> documentConnections_;
    QTimer passTimer_;
    QTimer nearbyTimer_;
    // The paragraphs still to check near those shown, by number, and how many more may be.
    int nearbyAbove_ = -1;
    int nearbyBelow_ = -1;
    int nearbyLeft_ = 0;
    // Where the text just typed ends, while the caret stays there.
    int typedEnd_ = -1;
    // Where the context menu about to be shown was asked for, in the viewport.
    std::optional<QPoint> menuAt_;
};

} // namespace spelling
} // namespace plotvane
