#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

class QTextDocument;
class QTextEdit;

namespace plotvane {

// The words and characters of a box's text, and the words of its selection, as the status bar shows them: "Words:
// 1,234  Characters: 7,890", or "Words: 12 of 1,234" while something is selected.
//
// Words are found as a word processor finds them (Unicode's word boundaries), characters are those of the text
// without paragraph breaks. Each paragraph's counts are kept, so that a change counts again only the paragraphs it
// touched, once the typing pauses. The first count of a long text goes a few milliseconds at a time, in the turns of
// the event loop. A child of the box, living as long as it does.
class WordCount : public QObject {
    Q_OBJECT
public:
    explicit WordCount(QTextEdit& box);

    // Every paragraph is counted.
    bool isComplete() const { return enabled_ && uncounted_ == 0; }
    qint64 words() const { return words_; }
    qint64 characters() const { return characters_; }
    // The words the selection touches, or -1 when nothing is selected.
    qint64 selectedWords() const;
    // What the status bar shows; while paragraphs wait to be counted, what it showed last (nothing for a new
    // document).
    QString text() const;

    // Stops counting (and forgets the counts), or starts again with a full count.
    void setEnabled(bool enabled);
    // The box was given another document.
    void restart();

    static int wordsIn(const QString& text);

signals:
    // The counts or the selection changed; text() tells the new state.
    void changed();

private:
    struct Counts {
        int words = -1; // -1: not counted yet
        int characters = 0;
    };
    void contentsChange(int position, int removed, int added);
    void countSome();
    void count(size_t number, const QString& text);
    int wordsOfBlock(int number) const;

    QTextEdit& box_;
    QPointer<QTextDocument> document_;
    QMetaObject::Connection changes_;
    bool enabled_ = true;
    std::vector<Counts> blocks_;
    qint64 words_ = 0;      // of the counted paragraphs
    qint64 characters_ = 0; // likewise
    size_t uncounted_ = 0;
    size_t firstUncounted_ = 0; // none before it
    mutable QString shown_;
    QTimer pause_;          // after a change, until the typing pauses
    QTimer slice_;          // the next part of a count
    QTimer selectionPause_; // after the selection changed
};

} // namespace plotvane
