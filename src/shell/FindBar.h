#pragma once

#include "core/SearchPattern.h"

#include <QList>
#include <QPointer>
#include <QTextBlock>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QElapsedTimer;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextDocument;

namespace plotvane {

class Dialogs;
class RichTextBox;

// The find bar along the bottom of the main window: finds and replaces in the text of the active document window.
//
// A document of many megabytes never holds the program up: a find goes paragraph by paragraph from the caret and
// goes on in the next turn of the event loop when it has taken a few milliseconds; the matches are counted likewise,
// a few milliseconds at a time (a paragraph of megabytes a part at a time), and only the matches on the lines shown
// are marked. A regular expression can backtrack for seconds in a single paragraph: its matches are counted, and what
// typing finds is looked for, on another thread. The matches to mark are looked for there too, whatever the words.
// Each keystroke in the find box drops the work the one before it started.
class FindBar : public QWidget {
    Q_OBJECT
public:
    // `target` gives the text box of the active document window, or nullptr when none is active; `dialogs` shows
    // the progress of a long Replace All.
    FindBar(std::function<RichTextBox*()> target, Dialogs& dialogs, QWidget* parent = nullptr);
    ~FindBar() override;

    // Edit > Find (the replace row hidden) and Edit > Replace: shows the bar with the focus in the find box, which
    // takes the selected words when a few words on one line are selected.
    void open(bool withReplace);
    // Hides the bar and gives the focus back to the text.
    void closeBar();
    // Select the next or previous match, from the selection, going round the end of the text.
    void findNext();
    void findPrevious();
    // Replaces the selected match, then selects the next one.
    void replaceOne();
    // Replaces every match there was when it started, each once, as one step of the undo history. Over a large
    // document (or a slow regular expression) the matches are found on a worker thread under a progress box whose
    // Cancel leaves the document as it was.
    void replaceAll();

    // The active document window changed, or its box was given another document.
    void targetChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Work handed to another thread: it is told to stop when the handle that started it is dropped, replaced or
    // started again, and what it reports back counts only while the handle still holds it.
    class AsideWork {
    public:
        using Flag = std::shared_ptr<std::atomic<bool>>;
        AsideWork() = default;
        AsideWork(AsideWork&& other) noexcept = default;
        AsideWork& operator=(AsideWork&& other) noexcept;
        ~AsideWork() { stop(); }
        // A new piece of work, the one before it stopped: the flag the other thread watches.
        Flag start();
        void stop();
        bool holds(const Flag& flag) const { return flag && flag == stopped_ && !*flag; }

    private:
        Flag stopped_;
    };

    enum class Direction { Forward, Backward };
    enum class Origin { Typed, Asked };
    // A find under way.
    struct Hunt {
        bool running = false;
        Direction direction = Direction::Forward;
        Origin origin = Origin::Asked;
        QTextBlock start; // where it started: that paragraph, and the offset in it
        qsizetype offset = 0;
        QTextBlock block; // the paragraph to look in next
        bool wrapped = false;
        AsideWork aside;                          // paragraphs looked in on another thread
        QList<std::pair<QTextBlock, bool>> batch; // which they are, and whether the find had gone round by them
        // The paragraphs the pattern was too complex for on the way.
        int tooComplexAt = -1; // the first one's number
        int tooComplexMore = 0;
    };
    // The count of the matches, paragraph by paragraph.
    struct Count {
        bool running = false;
        bool done = false;
        QTextBlock block; // the paragraph to count next
        QList<int> perBlock;
        qint64 total = 0;
        // A long paragraph counted a part at a time: its text, where the count goes on in it and what it has found.
        QString text;
        qsizetype offset = 0;
        int inBlock = 0;
        AsideWork aside; // paragraphs counted on another thread
        // The paragraphs the pattern was too complex for.
        int tooComplexAt = -1; // the first one's number
        int tooComplexMore = 0;
    };
    // Where the match the find selected lies in the text.
    struct Current {
        int start = -1;
        int end = -1;
    };

    bool sync();
    void attach();
    void detach();
    void rebuildPattern();
    void startHunt(Direction direction, Origin origin, int from);
    void continueHunt();
    void nextHuntBlock();
    void huntAside();
    void huntedAside(const AsideWork::Flag& flag, qsizetype index, TextMatch found, const QList<qsizetype>& tooComplex);
    void huntEnded(TextMatch found, const QTextBlock& block);
    void restartCount();
    void continueCount();
    bool countLongParagraph(const QElapsedTimer& clock);
    void countAside();
    void countedAside(const AsideWork::Flag& flag, const QList<int>& found, const QList<qsizetype>& tooComplex);
    void showCount();
    void scheduleMarks();
    void markVisible();
    void showMarks(const AsideWork::Flag& flag, const QList<TextMatch>& found);
    void clearMarks();
    void textEdited();
    bool isCurrentSelected() const;
    bool selectionIsMatch() const;
    void setStatus(const QString& text);

    std::function<RichTextBox*()> target_;
    Dialogs& dialogs_;
    QPointer<RichTextBox> box_;
    QPointer<QTextDocument> document_;
    QPointer<QWidget> viewport_;
    QList<QMetaObject::Connection> connections_;

    QLineEdit* txtFind_;
    QLineEdit* txtReplace_;
    QLabel* lblReplace_;
    QCheckBox* chkMatchCase_;
    QCheckBox* chkWholeWords_;
    QCheckBox* chkRegex_;
    QPushButton* cmdFindNext_;
    QPushButton* cmdFindPrevious_;
    QPushButton* cmdReplace_;
    QPushButton* cmdReplaceAll_;
    QLabel* lblFindStatus_;
    QPushButton* cmdFindClose_;

    SearchPattern pattern_;
    Hunt hunt_;
    Count count_;
    Current current_;
    // Where a find started by typing starts: the selection's start when the bar opened, the caret's place when the
    // user moved it, or the start of the match last found by a command.
    int origin_ = 0;
    // The selection is being set by a find, not by the user.
    bool selecting_ = false;
    // The label may show the count ("3 of 17"): it does not when it tells something else the user should read.
    bool countShown_ = false;
    // The first paragraph shown when the matches were last marked, and in which document.
    int firstShown_ = -1;
    QPointer<QTextDocument> firstShownIn_;
    QTimer huntTimer_;
    QTimer countTimer_;
    QTimer recountTimer_;
    QTimer marksTimer_;
    AsideWork marksAside_;
    // The threads where a regular expression's matches are counted and looked for as the user types, and those
    // where the matches to mark are looked for, so that marks are never kept waiting behind a long count.
    QThreadPool aside_;
    QThreadPool marking_;
};

} // namespace plotvane
