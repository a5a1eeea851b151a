/*
 * Keeps running word and character counts of a QTextEdit's document, paragraph by paragraph, for
 * the status text. restart() sizes one entry per paragraph, all uncounted, and counts some at
 * once. contentsChange then marks only the paragraphs an edit touched as uncounted and waits for
 * typing to pause. countSome counts uncounted paragraphs in short slices on zero-interval timers
 * and emits changed when none are left. text() shows the totals, or the selection's word count,
 * and keeps showing the last finished text while counting is under way.
 */
#include "shell/WordCount.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace plotvane {

namespace {

// How long the typing pauses before the counts follow it, and a selection before its words are counted.
constexpr int typingPauseMs = 400;
constexpr int selectionPauseMs = 150;
// How long a part of a count may hold the event loop.
constexpr qint64 sliceMs = 4;

// For example "a😀b" is four UTF-16 units, one of them a low surrogate, so it holds three
// characters.
int charactersIn(const QString& text) {
    // A character outside the Basic Multilingual Plane is one character, held in two UTF-16 units.
    return int(text.size() - std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); }));
}

} // namespace

// Parented to the box, so it is destroyed with the box.
WordCount::WordCount(QTextEdit& box) : QObject(&box), box_(box) {
    setObjectName(QStringLiteral("wordCount"));
    pause_.setSingleShot(true);
    pause_.setInterval(typingPauseMs);
    slice_.setSingleShot(true);
    slice_.setInterval(0);
    selectionPause_.setSingleShot(true);
    selectionPause_.setInterval(selectionPauseMs);
    connect(&pause_, &QTimer::timeout, this, &WordCount::countSome);
    connect(&slice_, &QTimer::timeout, this, &WordCount::countSome);
    connect(&selectionPause_, &QTimer::timeout, this, &WordCount::changed);
    // Each selection change restarts the 150 ms pause, so dragging a selection refreshes the text
    // once it stops.
    connect(&box_, &QTextEdit::selectionChanged, this, [this] {
        if (enabled_)
            selectionPause_.start();
    });
    restart();
}

int WordCount::wordsIn(const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int words = 0;
    do {
        // The finder starts at position 0, so the do-while tests the text's first boundary as
        // well.
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            ++words;
    } while (finder.toNextBoundary() != -1);
    return words;
}

void WordCount::setEnabled(bool enabled) {
    enabled_ = enabled;
    restart();
}

// The box's current document is taken again here, because a replaced document makes the stored
// counts and connection stale.
void WordCount::restart() {
    disconnect(changes_);
    pause_.stop();
    slice_.stop();
    selectionPause_.stop();
    document_ = box_.document();
    shown_.clear();
    blocks_.clear();
    words_ = 0;
    characters_ = 0;
    uncounted_ = 0;
    firstUncounted_ = 0;
    if (!enabled_ || !document_)
        return;
    blocks_.resize(size_t(document_->blockCount()));
    uncounted_ = blocks_.size();
    changes_ = connect(document_, &QTextDocument::contentsChange, this, &WordCount::contentsChange);
    countSome();
    // shown_ was just cleared, so listeners are told to drop the counts of the old text.
    if (!isComplete())
        emit changed(); // what was shown is of another text
}

// Forgets the counts of the paragraphs a change touched: those that held [position, position + removed) before it
// and hold [position, position + added) now. The paragraphs around them are as they were.
void WordCount::contentsChange(int position, int removed, int added) {
    // The box's document was replaced, so the stored counts belong to another text.
    if (document_ != box_.document()) {
        restart();
        return;
    }
    const int blockCount = document_->blockCount();
    const QTextBlock first = document_->findBlock(position);
    QTextBlock last = document_->findBlock(position + added);
    if (!last.isValid())
        last = document_->lastBlock();
    const int start = first.isValid() ? first.blockNumber() : -1;
    const int nowSpan = last.blockNumber() - start + 1;
    // The drop in block count gives the old span. For example, with 5 stored entries, pasting two
    // line breaks into paragraph 2 gives 7 paragraphs; first is 2 and last is 4, so nowSpan is 3
    // and wasSpan is 3 - (7 - 5) = 1. One entry becomes three uncounted ones.
    const int wasSpan = nowSpan - (blockCount - int(blocks_.size()));
    if (start < 0 || nowSpan < 1 || wasSpan < 1 || size_t(start + wasSpan) > blocks_.size()) {
        restart(); // a change that cannot be placed: count everything again
        return;
    }
    Q_UNUSED(removed);
    const auto from = blocks_.begin() + start;
    // Counted paragraphs give back their totals. Uncounted ones are already in uncounted_, which
    // is lowered because their entries go.
    for (auto it = from; it != from + wasSpan; ++it) {
        if (it->words < 0) {
            --uncounted_;
        } else {
            words_ -= it->words;
            characters_ -= it->characters;
        }
    }
    if (wasSpan == nowSpan) {
        // The code treats Counts{} as not counted (words below zero), which is why uncounted_
        // grows by nowSpan next.
        std::fill(from, from + nowSpan, Counts{});
    } else {
        blocks_.erase(from, from + wasSpan);
        blocks_.insert(blocks_.begin() + start, size_t(nowSpan), Counts{});
    }
    uncounted_ += size_t(nowSpan);
    firstUncounted_ = std::min(firstUncounted_, size_t(start));
    // Each edit restarts the 400 ms pause, so counting resumes only after typing stops.
    slice_.stop();
    pause_.start();
}

// Called only for an entry still uncounted, since it lowers uncounted_ by one.
void WordCount::count(size_t number, const QString& text) {
    Counts& counts = blocks_[number];
    counts.words = wordsIn(text);
    counts.characters = charactersIn(text);
    words_ += counts.words;
    characters_ += counts.characters;
    --uncounted_;
}

// Counts the paragraphs not counted yet, for a few milliseconds; then goes on in the next turn of the event loop.
void WordCount::countSome() {
    if (!enabled_ || !document_)
        return;
    if (document_ != box_.document()) {
        restart();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (uncounted_ > 0 && firstUncounted_ < blocks_.size()) {
        if (blocks_[firstUncounted_].words >= 0) {
            ++firstUncounted_;
            continue;
        }
        QTextBlock block = document_->findBlockByNumber(int(firstUncounted_));
        // Walks with next() rather than looking up each paragraph by number. The clock is checked
        // only after a run of uncounted paragraphs ends, so a long run is counted whole in one
        // slice.
        for (; block.isValid() && firstUncounted_ < blocks_.size() && blocks_[firstUncounted_].words < 0;
             block = block.next(), ++firstUncounted_)
            count(firstUncounted_, block.text());
        if (clock.elapsed() >= sliceMs)
            break;
    }
    if (uncounted_ > 0 && firstUncounted_ < blocks_.size()) {
        // Zero interval: counting goes on in the next turn of the event loop, after waiting events
        // are handled.
        slice_.start();
        return;
    }
    emit changed();
}

int WordCount::wordsOfBlock(int number) const {
    const Counts& counts = blocks_[size_t(number)];
    // A paragraph not counted yet is counted on the spot but not stored.
    return counts.words >= 0 ? counts.words : wordsIn(document_->findBlockByNumber(number).text());
}

qint64 WordCount::selectedWords() const {
    const QTextCursor selection = box_.textCursor();
    if (!selection.hasSelection() || !document_)
        return -1;
    // Partial first and last paragraphs are counted from their text, and paragraphs between them
    // from the stored counts. A word cut by the selection's edge counts as a word.
    const QTextBlock first = document_->findBlock(selection.selectionStart());
    const QTextBlock last = document_->findBlock(selection.selectionEnd());
    const int from = selection.selectionStart() - first.position();
    if (first == last)
        return wordsIn(first.text().mid(from, selection.selectionEnd() - selection.selectionStart()));
    qint64 words = wordsIn(first.text().mid(from));
    for (int number = first.blockNumber() + 1; number < last.blockNumber(); ++number)
        words += wordsOfBlock(number);
    return words + wordsIn(last.text().left(selection.selectionEnd() - last.position()));
}

QString WordCount::text() const {
    // While counting is under way, the last finished text stays, so no partial totals are shown.
    if (!isComplete())
        return shown_;
    // The default locale groups digits, so for example 12345 may show as "12,345".
    const QLocale locale;
    const qint64 selected = selectedWords();
    shown_ =
        selected >= 0
            ? QStringLiteral("Words: %1 of %2").arg(locale.toString(selected), locale.toString(words_))
            : QStringLiteral("Words: %1  Characters: %2").arg(locale.toString(words_), locale.toString(characters_));
    return shown_;
}

} // namespace plotvane
