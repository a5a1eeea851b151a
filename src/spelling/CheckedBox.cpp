#include "spelling/CheckedBox.h"

#include "spelling/Spelling.h"
#include "spelling/Words.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace plotvane::spelling {

namespace {

// Marks the extra selections that are spelling marks, so that others the box may have stay.
constexpr int markProperty = QTextFormat::UserProperty + 0x5e11;

// How long one slice of checking in idle time may take, and how many paragraphs above and below those shown are
// checked then (at least; more when many are shown).
constexpr int sliceMs = 3;
constexpr int nearbyParagraphs = 60;

// How many characters one change may add for it to be typing rather than a paste.
constexpr int typedAtOnce = 2;

QTextCharFormat markFormat() {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    format.setProperty(markProperty, true);
    return format;
}

// What a paragraph was found to hold: the misspelt words of its text as it was then, for the dictionary as it was.
struct BlockMarks : QTextBlockUserData {
    quint64 generation = 0;
    size_t hash = 0;
    qsizetype length = -1;
    QList<WordRange> misspelt;
};

} // namespace

CheckedBox::CheckedBox(Spelling& spelling, QTextEdit& box) : QObject(&box), spelling_(spelling), box_(box) {
    setObjectName(QStringLiteral("spellingChecker"));
    passTimer_.setSingleShot(true);
    passTimer_.setInterval(0);
    connect(&passTimer_, &QTimer::timeout, this, &CheckedBox::pass);
    nearbyTimer_.setInterval(0);
    connect(&nearbyTimer_, &QTimer::timeout, this, &CheckedBox::checkNearby);

    box_.installEventFilter(this);
    box_.viewport()->installEventFilter(this);
    // What scrolls into view is marked before it is painted.
    connect(box_.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (box_.isVisible())
            pass();
    });
    connect(&box_, &QTextEdit::cursorPositionChanged, this, [this] {
        if (typedEnd_ >= 0 && box_.textCursor().position() != typedEnd_) {
            typedEnd_ = -1;
            schedule();
        }
    });
    follow();
}

void CheckedBox::refresh() {
    schedule();
}

void CheckedBox::follow() {
    for (const QMetaObject::Connection& connection : documentConnections_)
        disconnect(connection);
    document_ = box_.document();
    typedEnd_ = -1;
    nearbyTimer_.stop();
    documentConnections_ = {
        connect(document_, &QTextDocument::contentsChange, this,
                [this](int position, int removed, int added) {
                    typedEnd_ = added > 0 && added <= typedAtOnce ? position + added : -1;
                    nearbyTimer_.stop();
                    (void)removed;
                    schedule();
                }),
    };
    schedule();
}

void CheckedBox::schedule() {
    passTimer_.start();
}

bool CheckedBox::eventFilter(QObject* watched, QEvent* event) {
    QWidget* viewport = box_.viewport();
    switch (event->type()) {
    case QEvent::Paint:
        // A box shows another document after setDocument(), which no signal tells.
        if (watched == viewport && box_.document() != document_)
            follow();
        break;
    case QEvent::Show:
    case QEvent::Resize:
        schedule();
        break;
    case QEvent::ContextMenu: {
        const QPoint at = static_cast<QContextMenuEvent*>(event)->pos();
        menuAt_ = watched == viewport ? at : viewport->mapFrom(&box_, at);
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

void CheckedBox::pass() {
    passTimer_.stop();
    if (box_.document() != document_)
        follow();
    if (!spelling_.ready() || box_.isReadOnly()) {
        clearMarks();
        nearbyTimer_.stop();
        spelling_.needDictionary();
        return;
    }
    if (!box_.isVisible())
        return;
    const QRect shown = box_.viewport()->rect();
    const QTextBlock first = box_.cursorForPosition(shown.topLeft()).block();
    const QTextBlock last = box_.cursorForPosition(shown.bottomRight()).block();
    if (!first.isValid() || !last.isValid())
        return;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        misspelt(block);
        if (block == last)
            break;
    }
    showMarks(first, last);

    nearbyAbove_ = first.blockNumber() - 1;
    nearbyBelow_ = last.blockNumber() + 1;
    nearbyLeft_ = std::max(nearbyParagraphs, 2 * (last.blockNumber() - first.blockNumber() + 1));
    nearbyTimer_.start();
}

void CheckedBox::checkNearby() {
    QElapsedTimer slice;
    slice.start();
    const int count = document_ ? document_->blockCount() : 0;
    while (nearbyLeft_ > 0 && (nearbyAbove_ >= 0 || nearbyBelow_ < count)) {
        if (nearbyBelow_ < count)
            misspelt(document_->findBlockByNumber(nearbyBelow_++));
        if (nearbyAbove_ >= 0)
            misspelt(document_->findBlockByNumber(nearbyAbove_--));
        --nearbyLeft_;
        if (slice.elapsed() >= sliceMs)
            return;
    }
    nearbyTimer_.stop();
}

const QList<WordRange>& CheckedBox::misspelt(QTextBlock block) {
    auto* marks = dynamic_cast<BlockMarks*>(block.userData());
    if (!marks) {
        marks = new BlockMarks;
        block.setUserData(marks);
    }
    const QString text = block.text();
    const size_t hash = qHash(text, 0);
    if (marks->generation == spelling_.generation() && marks->length == text.size() && marks->hash == hash)
        return marks->misspelt;
    marks->generation = spelling_.generation();
    marks->length = text.size();
    marks->hash = hash;
    marks->misspelt.clear();
    for (const WordRange& word : checkedWords(text)) {
        if (spelling_.isMisspelt(QStringView(text).mid(word.start, word.length)))
            marks->misspelt.append(word);
    }
    return marks->misspelt;
}

void CheckedBox::showMarks(const QTextBlock& first, const QTextBlock& last) {
    QList<QTextEdit::ExtraSelection> selections;
    for (const QTextEdit::ExtraSelection& selection : box_.extraSelections()) {
        if (!selection.format.hasProperty(markProperty) && selection.cursor.document() == document_)
            selections.append(selection);
    }
    const QTextCharFormat format = markFormat();
    const int caret = box_.textCursor().position();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        for (const WordRange& word : misspelt(block)) {
            const int start = block.position() + word.start;
            const int end = start + word.length;
            if (end == typedEnd_ && caret == typedEnd_)
                continue; // still being typed
            QTextCursor cursor(document_);
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            selections.append({cursor, format});
        }
        if (block == last)
            break;
    }
    box_.setExtraSelections(selections);
}

void CheckedBox::clearMarks() {
    const QList<QTextEdit::ExtraSelection> shown = box_.extraSelections();
    QList<QTextEdit::ExtraSelection> kept;
    for (const QTextEdit::ExtraSelection& selection : shown) {
        if (!selection.format.hasProperty(markProperty) && selection.cursor.document() == document_)
            kept.append(selection);
    }
    if (kept.size() != shown.size())
        box_.setExtraSelections(kept);
}

void CheckedBox::offerSuggestions(QMenu* menu, QPoint at) {
    if (!spelling_.ready() || box_.isReadOnly())
        return;
    const QTextCursor cursor = box_.cursorForPosition(at);
    const QTextBlock block = cursor.block();
    const int offset = cursor.position() - block.position();
    for (const WordRange& word : misspelt(block)) {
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
