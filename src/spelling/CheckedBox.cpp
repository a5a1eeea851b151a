#include "spelling/CheckedBox.h"

#include "core/ShownBlocks.h"
#include "spelling/Spelling.h"
#include "spelling/Words.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plotvane::spelling {

namespace {

// How long one slice of work in idle time may take, and how many paragraphs above and below those shown are
// checked then.
constexpr int sliceMs = 3;
constexpr int nearbyParagraphs = 60;

// How many characters one change may add for it to be typing rather than a paste.
constexpr int typedAtOnce = 2;

// The wave: one period wide, in device-independent pixels.
constexpr int waveLength = 4;
constexpr int waveHeight = 3;

QPixmap wavePixmap(qreal ratio) {
    QPixmap wave(qCeil(waveLength * ratio), qCeil(waveHeight * ratio));
    wave.setDevicePixelRatio(ratio);
    wave.fill(Qt::transparent);
    QPainter painter(&wave);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(Qt::red), 1.0));
    QPolygonF sine;
    for (int step = 0; step <= 4 * waveLength; ++step) {
        const qreal x = step / 4.0;
        sine << QPointF(x, waveHeight / 2.0 - std::sin(2 * M_PI * x / waveLength) * (waveHeight - 1) / 2.0);
    }
    painter.drawPolyline(sine);
    return wave;
}

} // namespace

// A misspelt word's mark on one line, relative to its paragraph's layout.
struct Underline {
    int word; // index into BlockMarks::misspelt
    QRectF place;
};

// What a paragraph was found to hold: the misspelt words of its text as it was then, for the dictionary as it was;
// and where their marks go, for the paragraph's lines as they were laid out then.
struct BlockMarks : QTextBlockUserData {
    quint64 generation = 0;
    size_t hash = 0;
    qsizetype length = -1;
    QList<WordRange> misspelt;
    std::optional<size_t> placedFor; // the layout the underlines were placed for
    QList<Underline> underlines;
};

namespace {

BlockMarks* marksOf(const QTextBlock& block) {
    return dynamic_cast<BlockMarks*>(block.userData());
}

} // namespace

CheckedBox::CheckedBox(Spelling& spelling, QTextEdit& box)
    : QObject(&box), spelling_(spelling), box_(box), viewport_(box.viewport()) {
    setObjectName(QStringLiteral("spellingChecker"));
    nearbyTimer_.setInterval(0);
    connect(&nearbyTimer_, &QTimer::timeout, this, &CheckedBox::checkNearby);
    box_.installEventFilter(this);
    viewport_->installEventFilter(this);
    // The word just typed is marked once the caret leaves it.
    connect(&box_, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!qobject_cast<QTextEdit*>(&box_))
            return; // the box is being destroyed
        if (typedEnd_ >= 0 && box_.textCursor().position() != typedEnd_) {
            const int end = typedEnd_;
            typedEnd_ = -1;
            updateBlockAt(end);
        }
    });
    follow();
    spelling_.needDictionary();
}

void CheckedBox::refresh() {
    box_.viewport()->update();
}

void CheckedBox::follow() {
    disconnect(documentChanges_);
    document_ = box_.document();
    blockCount_ = document_->blockCount();
    typedEnd_ = -1;
    shownFirst_ = shownLast_ = -1;
    nearbyTimer_.stop();
    documentChanges_ =
        connect(document_, &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
            typedEnd_ = added > 0 && added <= typedAtOnce && added != removed ? position + added : -1;
            // A change of attributes leaves the text as it was but moves the marks: place them again.
            const QTextBlock last = document_->findBlock(position + added);
            for (QTextBlock block = document_->findBlock(position); block.isValid(); block = block.next()) {
                if (BlockMarks* marks = marksOf(block))
                    marks->placedFor.reset();
                if (block == last)
                    break;
            }
            // Paragraphs came or went, so their numbers moved: what is near those shown is found again after the
            // next paint.
            if (document_->blockCount() != blockCount_) {
                blockCount_ = document_->blockCount();
                nearbyTimer_.stop();
                shownFirst_ = shownLast_ = -1;
            }
        });
}

// Called for the box's events and its viewport's, also while the box is being destroyed: only the events handled
// here may call on the box.
bool CheckedBox::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        if (watched == viewport_)
            return paint(static_cast<QPaintEvent*>(event));
        break;
    case QEvent::ContextMenu: {
        const QPoint at = static_cast<QContextMenuEvent*>(event)->pos();
        menuAt_ = watched == viewport_ ? at : viewport_->mapFrom(&box_, at);
        break;
    }
    case QEvent::ChildPolished:
        // The box's context menu, about to be shown: its parent is the box or its viewport.
        if (menuAt_) {
            if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) {
                const QPoint at = *menuAt_;
                menuAt_.reset();
                connect(
                    menu, &QMenu::aboutToShow, this, [this, menu, at] { offerSuggestions(menu, at); },
                    Qt::SingleShotConnection);
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Lets the box paint, then draws the marks of what was painted over it. Their places are found first: that lays out
// the lines' glyphs, which the box's painting then uses and frees.
bool CheckedBox::paint(QPaintEvent* event) {
    if (painting_)
        return false;
    // A box shows another document after setDocument(), which no signal tells.
    if (box_.document() != document_)
        follow();
    if (!spelling_.ready()) {
        spelling_.needDictionary();
        return false;
    }
    if (box_.isReadOnly())
        return false;
    int first = -1;
    int last = -1;
    const QList<QRectF> marks = underlines(event->rect(), first, last);
    if (first >= 0 &&
        (shownFirst_ < 0 || first < shownFirst_ || last > shownLast_ || nearbyGeneration_ != spelling_.generation())) {
        shownFirst_ = first;
        shownLast_ = last;
        nearbyGeneration_ = spelling_.generation();
        nearbyAbove_ = first - 1;
        nearbyBelow_ = last + 1;
        nearbyLeft_ = nearbyParagraphs;
        nearbyTimer_.start();
    }
    if (marks.isEmpty())
        return false;

    QWidget* viewport = box_.viewport();
    painting_ = true;
    QCoreApplication::sendEvent(viewport, event);
    painting_ = false;
    const qreal ratio = viewport->devicePixelRatioF();
    if (wave_.isNull() || wave_.devicePixelRatio() != ratio)
        wave_ = wavePixmap(ratio);
    QPainter painter(viewport);
    for (const QRectF& mark : marks)
        painter.drawTiledPixmap(mark, wave_, QPointF(std::fmod(mark.left(), waveLength), 0));
    return true;
}

// The marks of the misspelt words in `area` of the viewport, checking the paragraphs there that are not checked yet.
QList<QRectF> CheckedBox::underlines(const QRect& area, int& firstBlock, int& lastBlock) {
    QList<QRectF> marks;
    QAbstractTextDocumentLayout* layout = document_->documentLayout();
    const QScrollBar* across = box_.horizontalScrollBar();
    const QPointF offset(box_.isRightToLeft() ? across->maximum() - across->value() : across->value(),
                         box_.verticalScrollBar()->value());
    // Stepping from the paragraphs painted before or the caret's.
    const QTextBlock near = shownFirst_ >= 0 ? document_->findBlockByNumber(shownFirst_) : box_.textCursor().block();
    const auto [first, last] = shownBlocks(*document_, area.top() + offset.y(), area.bottom() + offset.y(), near);
    firstBlock = first.blockNumber();
    lastBlock = last.blockNumber();
    const size_t fonts = qHash(document_->defaultFont().key());
    const int caret = box_.textCursor().position();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        BlockMarks& found = checked(block);
        if (!found.misspelt.isEmpty() && place(block, found, fonts) != Placed::No) {
            const QPointF origin = layout->blockBoundingRect(block).topLeft() - offset;
            for (const Underline& underline : std::as_const(found.underlines)) {
                if (block.position() + found.misspelt[underline.word].end() == typedEnd_ && caret == typedEnd_)
                    continue; // still being typed
                marks.append(underline.place.translated(origin));
            }
        }
        if (block == last)
            break;
    }
    return marks;
}

// Where the underlines of a checked paragraph go on its lines, unless they are known for the lines as they are.
CheckedBox::Placed CheckedBox::place(const QTextBlock& block, BlockMarks& marks, size_t fonts) {
    const QTextLayout* text = block.layout();
    if (!block.isVisible() || !text || text->lineCount() == 0)
        return Placed::No; // not laid out yet
    // Lines laid out again for another width or font are found by their width and number.
    const size_t layout = qHashMulti(fonts, text->lineCount(), text->lineAt(0).width());
    if (marks.placedFor == layout)
        return Placed::Known;
    marks.underlines.clear();
    for (int index = 0; index < marks.misspelt.size(); ++index) {
        const WordRange& word = marks.misspelt[index];
        for (int i = text->lineForTextPosition(word.start).lineNumber(); i >= 0 && i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            if (line.textStart() >= word.end())
                break;
            int from = std::max(word.start, line.textStart());
            int to = std::min(word.end(), line.textStart() + line.textLength());
            if (from >= to)
                continue;
            qreal left = line.cursorToX(&from);
            qreal right = line.cursorToX(&to);
            if (left > right)
                std::swap(left, right); // right to left
            const qreal baseline = line.y() + line.ascent();
            const qreal top = baseline + std::clamp(line.descent() - waveHeight, 0.0, 1.0);
            const qreal bottom = std::min(top + waveHeight, line.y() + line.height());
            marks.underlines.append({index, QRectF(left, top, right - left, bottom - top)});
        }
    }
    marks.placedFor = layout;
    return Placed::Now;
}

// Checks the paragraphs near those shown, and places their marks, a slice at a time. Placing a paragraph's marks
// lays out its glyphs, which only painting it would free: that paragraph is not shown, so it is painted nowhere.
void CheckedBox::checkNearby() {
    QElapsedTimer slice;
    slice.start();
    const int count = document_ ? document_->blockCount() : 0;
    const size_t fonts = count ? qHash(document_->defaultFont().key()) : 0;
    QImage nowhere(1, 1, QImage::Format_ARGB32_Premultiplied);
    std::optional<QPainter> painter;
    const auto prepare = [&](int number) {
        const QTextBlock block = document_->findBlockByNumber(number);
        BlockMarks& marks = checked(block);
        if (!marks.misspelt.isEmpty() && place(block, marks, fonts) == Placed::Now) {
            if (!painter)
                painter.emplace(&nowhere);
            block.layout()->draw(&*painter, QPointF(), {}, QRectF(0, -2, 1, 1));
        }
    };
    while (nearbyLeft_ > 0 && (nearbyAbove_ >= 0 || nearbyBelow_ < count)) {
        if (nearbyBelow_ < count)
            prepare(nearbyBelow_++);
        if (nearbyAbove_ >= 0)
            prepare(nearbyAbove_--);
        --nearbyLeft_;
        if (slice.elapsed() >= sliceMs)
            return;
    }
    nearbyTimer_.stop();
}

BlockMarks& CheckedBox::checked(QTextBlock block) {
    BlockMarks* marks = marksOf(block);
    if (!marks) {
        marks = new BlockMarks;
        block.setUserData(marks);
    }
    const QString text = block.text();
    const size_t hash = qHash(text, 0);
    if (marks->generation == spelling_.generation() && marks->length == text.size() && marks->hash == hash)
        return *marks;
    marks->generation = spelling_.generation();
    marks->length = text.size();
    marks->hash = hash;
    marks->misspelt.clear();
    marks->placedFor.reset();
    if (spelling_.ready()) {
        for (const WordRange& word : checkedWords(text)) {
            if (spelling_.isMisspelt(QStringView(text).mid(word.start, word.length)))
                marks->misspelt.append(word);
        }
    }
    return *marks;
}

void CheckedBox::updateBlockAt(int position) {
    if (!document_)
        return;
    const QTextBlock block = document_->findBlock(position);
    if (!block.isValid())
        return;
    const QPointF offset(box_.horizontalScrollBar()->value(), box_.verticalScrollBar()->value());
    const QRectF rect = document_->documentLayout()->blockBoundingRect(block).translated(-offset);
    box_.viewport()->update(QRect(0, int(rect.top()) - 1, box_.viewport()->width(), int(rect.height()) + 3));
}

void CheckedBox::offerSuggestions(QMenu* menu, QPoint at) {
    if (!spelling_.ready() || box_.isReadOnly())
        return;
    const QTextCursor cursor = box_.cursorForPosition(at);
    const QTextBlock block = cursor.block();
    const int offset = cursor.position() - block.position();
    const BlockMarks& found = checked(block);
    for (const WordRange& word : found.misspelt) {
        if (offset < word.start || offset > word.end())
            continue;
        const QString text = block.text().mid(word.start, word.length);
        const int start = block.position() + word.start;
        QList<QAction*> added;
        for (const QString& suggestion : spelling_.suggestions(text)) {
            auto* action = new QAction(QString(suggestion).replace(QLatin1Char('&'), QLatin1String("&&")), menu);
            action->setObjectName(QStringLiteral("mnuSpellingSuggestion"));
            connect(action, &QAction::triggered, this,
                    [this, start, text, suggestion] { replace(start, text, suggestion); });
            added << action;
        }
        if (!added.isEmpty()) {
            added << new QAction(menu);
            added.last()->setSeparator(true);
        }
        auto* add = new QAction(QStringLiteral("Add to Dictionary"), menu);
        add->setObjectName(QStringLiteral("mnuSpellingAdd"));
        connect(add, &QAction::triggered, &spelling_,
                [spelling = &spelling_, text] { spelling->addToDictionary(text); });
        auto* ignore = new QAction(QStringLiteral("Ignore All"), menu);
        ignore->setObjectName(QStringLiteral("mnuSpellingIgnore"));
        connect(ignore, &QAction::triggered, &spelling_, [spelling = &spelling_, text] { spelling->ignoreAll(text); });
        added << add << ignore << new QAction(menu);
        added.last()->setSeparator(true);
        menu->insertActions(menu->actions().value(0), added);
        return;
    }
}

void CheckedBox::replace(int start, const QString& word, const QString& replacement) {
    QTextCursor cursor(box_.document());
    cursor.setPosition(start);
    cursor.setPosition(start + int(word.size()), QTextCursor::KeepAnchor);
    if (cursor.selectedText() != word)
        return; // the text changed while the menu was open
    // The format of the word's first character.
    QTextCursor first(box_.document());
    first.setPosition(start + 1);
    const QTextCharFormat format = first.charFormat();
    cursor.beginEditBlock();
    cursor.insertText(replacement, format);
    cursor.endEditBlock();
    box_.setTextCursor(cursor);
}

} // namespace plotvane::spelling
