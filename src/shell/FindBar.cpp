#include "shell/FindBar.h"

#include "core/ShownBlocks.h"
#include "platform/Dialogs.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <numeric>

namespace plotvane {

namespace {

// How long a find or a count may hold the event loop before it lets the program go on.
constexpr qint64 huntSliceMs = 8;
constexpr qint64 countSliceMs = 4;
// The pause after a change of the text before the matches are counted again.
constexpr int recountDelayMs = 250;
// The most paragraphs whose matches are marked: more than a screen can show.
constexpr int maxMarkedBlocks = 400;
// The matches to mark are looked for in the lines shown and this many characters either side (the whole paragraph
// when that is no longer), so that a match running onto the screen from above is seen whole and the words around
// the lines shown are there for whole words, look-behinds and look-aheads.
constexpr qsizetype marksMargin = 1000;
// A paragraph longer than this is counted a part at a time (plain text; a regular expression is counted on another
// thread, where a paragraph can take as long as it takes).
constexpr qsizetype longParagraph = 20000;
// The most characters of text handed to another thread at a time, to count or to find in.
constexpr qsizetype asideBatch = 1 << 20;
// Selected words longer than this do not go into the find box.
constexpr int maxTakenSelection = 200;
// Replace All shows its progress over a document this long (about a second's work with a regular expression), and
// over any document once it has taken this long.
constexpr int replaceProgressFromCharacters = 1'000'000;
constexpr int replaceProgressAfterMs = 1000;
// How often the progress box is brought up to date while the matches are found.
constexpr auto replaceProgressPoll = std::chrono::milliseconds(40);

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

// Replaces [start, end) of the document with `text` in the character format of the first character replaced.
void replaceKeepingFormat(QTextDocument* document, int start, int end, const QString& text) {
    QTextCursor cursor(document);
    cursor.setPosition(start + 1); // the format of the character before the cursor
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(text, format);
}

// "pattern too complex for paragraph 4", "… for paragraph 4 and 2 more": the paragraphs (numbered from 1) where PCRE
// gave up on the regular expression, so that nothing is said to be missing from them.
QString tooComplexFor(int firstBlock, int more) {
    QString said = QStringLiteral("pattern too complex for paragraph %1").arg(QLocale().toString(firstBlock + 1));
    if (more > 0)
        said += QStringLiteral(" and %1 more").arg(QLocale().toString(more));
    return said;
}

// Adds paragraph `number` to those the pattern was too complex for.
void noteTooComplex(int& first, int& more, int number) {
    if (first < 0)
        first = number;
    else if (number != first)
        ++more;
}

// The text of every paragraph as it was when Replace All began, and what replaces each match in it.
struct ReplaceWork {
    QStringList texts;
    QList<int> positions;
    QList<QList<SearchPattern::Replacement>> found; // per paragraph
    QList<int> tooComplex;                          // the paragraphs' numbers
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
};

// On a worker thread: finds the matches in each paragraph of `work` until told to stop.
void findReplacements(ReplaceWork& work, const QString& words, SearchOptions options, const QString& replacement) {
    const SearchPattern pattern(words, options); // its own, so that nothing of it is shared between threads
    for (qsizetype i = 0; i < work.texts.size() && !work.stop; ++i) {
        SearchEnd end = SearchEnd::Complete;
        work.found[i] = pattern.replacements(work.texts[i], replacement, &end);
        if (end == SearchEnd::TooComplex)
            work.tooComplex.append(int(i));
        ++work.done;
    }
}

} // namespace

FindBar::FindBar(std::function<RichTextBox*()> target, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), target_(std::move(target)), dialogs_(dialogs), txtFind_(new QLineEdit(this)),
      txtReplace_(new QLineEdit(this)), lblReplace_(new QLabel(QStringLiteral("Rep&lace with:"), this)),
      chkMatchCase_(makeCheck(this, "chkMatchCase", QStringLiteral("Match &case"))),
      chkWholeWords_(makeCheck(this, "chkWholeWords", QStringLiteral("&Whole words"))),
      chkRegex_(makeCheck(this, "chkRegex", QStringLiteral("Regular e&xpression"))),
      cmdFindNext_(makeButton(this, "cmdFindNext", QStringLiteral("&Next"))),
      cmdFindPrevious_(makeButton(this, "cmdFindPrevious", QStringLiteral("&Previous"))),
      cmdReplace_(makeButton(this, "cmdReplace", QStringLiteral("&Replace"))),
      cmdReplaceAll_(makeButton(this, "cmdReplaceAll", QStringLiteral("Replace &all"))),
      lblFindStatus_(new QLabel(this)), cmdFindClose_(makeButton(this, "cmdFindClose", QStringLiteral("\u00d7"))) {
    setObjectName(QStringLiteral("findBar"));
    setAccessibleName(QStringLiteral("Find bar"));
    look::applyWindowLook(this);

    auto* lblFind = new QLabel(QStringLiteral("Fin&d:"), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    lblFind->setBuddy(txtFind_);
    lblReplace_->setObjectName(QStringLiteral("lblReplace"));
    lblReplace_->setBuddy(txtReplace_);
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    txtFind_->setAccessibleName(QStringLiteral("Find"));
    txtReplace_->setObjectName(QStringLiteral("txtReplace"));
    txtReplace_->setAccessibleName(QStringLiteral("Replace with"));
    for (QLineEdit* box : {txtFind_, txtReplace_}) {
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setMinimumWidth(220);
        box->installEventFilter(this);
    }
    cmdFindNext_->setToolTip(QStringLiteral("Find the next match (F3, Enter)"));
    cmdFindPrevious_->setToolTip(QStringLiteral("Find the previous match (Shift+F3, Shift+Enter)"));
    lblFindStatus_->setObjectName(QStringLiteral("lblFindStatus"));
    lblFindStatus_->setMinimumWidth(160);
    cmdFindClose_->setToolTip(QStringLiteral("Close the find bar (Esc)"));
    cmdFindClose_->setAccessibleName(QStringLiteral("Close the find bar"));
    cmdFindClose_->setFixedWidth(cmdFindClose_->sizeHint().height() + 4);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);
    layout->addWidget(lblFind, 0, 0);
    layout->addWidget(txtFind_, 0, 1);
    layout->addWidget(cmdFindNext_, 0, 2);
    layout->addWidget(cmdFindPrevious_, 0, 3);
    layout->addWidget(chkMatchCase_, 0, 4);
    layout->addWidget(chkWholeWords_, 0, 5);
    layout->addWidget(chkRegex_, 0, 6);
    layout->addWidget(lblFindStatus_, 0, 7);
    layout->addWidget(cmdFindClose_, 0, 8);
    layout->addWidget(lblReplace_, 1, 0);
    layout->addWidget(txtReplace_, 1, 1);
    layout->addWidget(cmdReplace_, 1, 2);
    layout->addWidget(cmdReplaceAll_, 1, 3);
    layout->setColumnStretch(7, 1);

    // The keyboard goes from the boxes to the commands that use them, then to the choices.
    QWidget::setTabOrder(txtFind_, txtReplace_);
    QWidget::setTabOrder(txtReplace_, cmdFindNext_);
    QWidget::setTabOrder(cmdFindNext_, cmdFindPrevious_);
    QWidget::setTabOrder(cmdFindPrevious_, cmdReplace_);
    QWidget::setTabOrder(cmdReplace_, cmdReplaceAll_);
    QWidget::setTabOrder(cmdReplaceAll_, chkMatchCase_);
    QWidget::setTabOrder(chkMatchCase_, chkWholeWords_);
    QWidget::setTabOrder(chkWholeWords_, chkRegex_);
    QWidget::setTabOrder(chkRegex_, cmdFindClose_);

    connect(txtFind_, &QLineEdit::textEdited, this, &FindBar::textEdited);
    for (QCheckBox* check : {chkMatchCase_, chkWholeWords_, chkRegex_})
        connect(check, &QCheckBox::toggled, this, &FindBar::textEdited);
    connect(cmdFindNext_, &QPushButton::clicked, this, &FindBar::findNext);
    connect(cmdFindPrevious_, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(cmdReplace_, &QPushButton::clicked, this, &FindBar::replaceOne);
    connect(cmdReplaceAll_, &QPushButton::clicked, this, &FindBar::replaceAll);
    connect(cmdFindClose_, &QPushButton::clicked, this, &FindBar::closeBar);

    for (QTimer* timer : {&huntTimer_, &countTimer_, &recountTimer_, &marksTimer_}) {
        timer->setSingleShot(true);
        timer->setInterval(0);
    }
    recountTimer_.setInterval(recountDelayMs);
    marksTimer_.setInterval(20);
    connect(&huntTimer_, &QTimer::timeout, this, &FindBar::continueHunt);
    connect(&countTimer_, &QTimer::timeout, this, &FindBar::continueCount);
    connect(&recountTimer_, &QTimer::timeout, this, &FindBar::restartCount);
    connect(&marksTimer_, &QTimer::timeout, this, &FindBar::markVisible);
    hide();
}

FindBar::~FindBar() {
    marksAside_.stop();
    count_.aside.stop();
    hunt_.aside.stop();
    // The work aside reports to this object: it must be done before the object goes.
    aside_.waitForDone();
    marking_.waitForDone();
}

FindBar::AsideWork& FindBar::AsideWork::operator=(AsideWork&& other) noexcept {
    if (this != &other) {
        stop();
        stopped_ = std::move(other.stopped_);
    }
    return *this;
}

FindBar::AsideWork::Flag FindBar::AsideWork::start() {
    stop();
    stopped_ = std::make_shared<std::atomic<bool>>(false);
    return stopped_;
}

void FindBar::AsideWork::stop() {
    if (stopped_)
        *stopped_ = true;
    stopped_.reset();
}

void FindBar::open(bool withReplace) {
    if (!sync())
        return;
    lblReplace_->setVisible(withReplace);
    txtReplace_->setVisible(withReplace);
    cmdReplace_->setVisible(withReplace);
    cmdReplaceAll_->setVisible(withReplace);
    const QTextCursor selection = box_->textCursor();
    const QString selected = selection.selectedText();
    if (!selected.isEmpty() && selected.size() <= maxTakenSelection && !selected.contains(QChar::ParagraphSeparator) &&
        !selected.contains(QChar::LineSeparator) && !selected.contains(QChar::ObjectReplacementCharacter))
        txtFind_->setText(chkRegex_->isChecked() ? QRegularExpression::escape(selected) : selected);
    origin_ = selection.selectionStart();
    show();
    txtFind_->setFocus(Qt::ShortcutFocusReason);
    txtFind_->selectAll();

    rebuildPattern();
    huntTimer_.stop();
    hunt_.running = false;
    // The selection is the match the count starts from when it is one.
    current_ = {};
    if (selectionIsMatch())
        current_ = {selection.selectionStart(), selection.selectionEnd()};
    countShown_ = current_.start >= 0;
    setStatus(pattern_.isValid() ? QString() : pattern_.error());
    restartCount();
    scheduleMarks();
}

// Whether the box's selection is a match of the pattern.
bool FindBar::selectionIsMatch() const {
    const QTextCursor selection = box_->textCursor();
    if (!selection.hasSelection() || !pattern_.isUsable())
        return false;
    const QTextBlock block = box_->document()->findBlock(selection.selectionStart());
    const QString text = block.text();
    const qsizetype end = selection.selectionEnd() - block.position();
    return end <= text.size() && pattern_.matchesAt(text, selection.selectionStart() - block.position(), end);
}

void FindBar::closeBar() {
    const QPointer<RichTextBox> box = box_;
    hide();
    if (box)
        box->setFocus(Qt::OtherFocusReason);
}

void FindBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    huntTimer_.stop();
    hunt_.running = false;
    countTimer_.stop();
    recountTimer_.stop();
    count_ = {};
    clearMarks();
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeBar();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == txtFind_ || watched == txtReplace_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (enter && modifiers == Qt::NoModifier) {
            findNext();
            return true;
        }
        if (enter && modifiers == Qt::ShiftModifier) {
            findPrevious();
            return true;
        }
    }
    // The viewport also reports to the filter while the box is being destroyed: the box is not touched here.
    if (event->type() == QEvent::Resize && viewport_ && watched == viewport_)
        scheduleMarks();
    return QWidget::eventFilter(watched, event);
}

// Follows the active document window; false when there is none.
bool FindBar::sync() {
    RichTextBox* now = target_ ? target_() : nullptr;
    if (now != box_ || (now && now->document() != document_)) {
        detach();
        box_ = now;
        attach();
    }
    return box_ != nullptr;
}

void FindBar::targetChanged() {
    sync();
}

void FindBar::attach() {
    if (!box_)
        return;
    document_ = box_->document();
    origin_ = box_->textCursor().selectionStart();
    connections_ << connect(box_, &QTextEdit::textChanged, this, [this] {
        if (!sync())
            return;
        // Paragraphs found or counted may be gone: start again once the typing pauses.
        huntTimer_.stop();
        hunt_.running = false;
        countTimer_.stop();
        count_ = {};
        current_ = {};
        if (isVisible() && pattern_.isUsable())
            recountTimer_.start();
        scheduleMarks();
    });
    connections_ << connect(box_, &QTextEdit::cursorPositionChanged, this, [this] {
        if (selecting_ || !sync())
            return;
        origin_ = box_->textCursor().selectionStart();
    });
    connections_ << connect(box_->verticalScrollBar(), &QScrollBar::valueChanged, this, &FindBar::scheduleMarks);
    connections_ << connect(box_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FindBar::scheduleMarks);
    viewport_ = box_->viewport();
    viewport_->installEventFilter(this);
    if (isVisible()) {
        restartCount();
        scheduleMarks();
    }
}

void FindBar::detach() {
    clearMarks();
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    if (viewport_)
        viewport_->removeEventFilter(this);
    viewport_ = nullptr;
    huntTimer_.stop();
    hunt_ = {};
    countTimer_.stop();
    recountTimer_.stop();
    count_ = {};
    current_ = {};
    box_ = nullptr;
    document_ = nullptr;
}

void FindBar::rebuildPattern() {
    pattern_ = SearchPattern(txtFind_->text(), {.matchCase = chkMatchCase_->isChecked(),
                                                .wholeWords = chkWholeWords_->isChecked(),
                                                .regex = chkRegex_->isChecked()});
}

// The find box or a choice changed: find again from where typing started.
void FindBar::textEdited() {
    rebuildPattern();
    setStatus(QString());
    huntTimer_.stop();
    hunt_.running = false;
    countTimer_.stop();
    count_ = {};
    current_ = {};
    countShown_ = false;
    if (!sync()) {
        setStatus(pattern_.isValid() ? QString() : pattern_.error());
        return;
    }
    if (!pattern_.isValid()) {
        setStatus(pattern_.error());
        clearMarks();
        return;
    }
    if (pattern_.isEmpty()) {
        setStatus(QString());
        clearMarks();
        // Back to where typing started.
        QTextCursor caret(box_->document());
        caret.setPosition(std::min(origin_, box_->document()->characterCount() - 1));
        const QScopedValueRollback<bool> ours(selecting_, true);
        box_->setTextCursor(caret);
        return;
    }
    startHunt(Direction::Forward, Origin::Typed, origin_);
    restartCount();
    scheduleMarks();
}

void FindBar::findNext() {
    rebuildPattern();
    if (!sync())
        return;
    if (pattern_.isEmpty() && isHidden()) {
        open(false); // nothing to look for yet: the user says what
        return;
    }
    if (!pattern_.isUsable()) {
        setStatus(pattern_.isValid() ? QString() : pattern_.error());
        return;
    }
    show();
    startHunt(Direction::Forward, Origin::Asked, box_->textCursor().selectionEnd());
}

void FindBar::findPrevious() {
    rebuildPattern();
    if (!sync())
        return;
    if (!pattern_.isUsable()) {
        setStatus(pattern_.isValid() ? QString() : pattern_.error());
        return;
    }
    show();
    startHunt(Direction::Backward, Origin::Asked, box_->textCursor().selectionStart());
}

void FindBar::startHunt(Direction direction, Origin origin, int from) {
    QTextDocument* document = box_->document();
    if (!count_.running && !count_.done)
        restartCount();
    hunt_ = {};
    hunt_.running = true;
    hunt_.direction = direction;
    hunt_.origin = origin;
    hunt_.start = document->findBlock(from);
    if (!hunt_.start.isValid())
        hunt_.start = document->lastBlock();
    hunt_.offset = from - hunt_.start.position();
    hunt_.block = hunt_.start;
    continueHunt();
}

namespace {

// What a find takes from one paragraph's text: going forward the first match from `offset`, going back the last
// before it; back in the paragraph it started in after going round the text, only what lies on the other side.
TextMatch matchInParagraph(const SearchPattern& pattern, const QString& text, bool forward, bool atStart, bool wrapped,
                           qsizetype offset) {
    TextMatch found;
    if (forward) {
        found = pattern.next(text, atStart && !wrapped ? offset : 0);
        // Back in the paragraph it started in: only what lies before the start is left.
        if (atStart && wrapped && found.start >= offset)
            found = {};
    } else {
        found = pattern.previous(text, atStart && !wrapped ? offset : text.size() + 1);
        if (atStart && wrapped && found.start < offset)
            found = {};
    }
    return found;
}

} // namespace

void FindBar::continueHunt() {
    if (!hunt_.running || !sync())
        return;
    // A regular expression can backtrack for seconds in one paragraph: what typing finds is looked for aside.
    if (pattern_.options().regex && hunt_.origin == Origin::Typed) {
        huntAside();
        return;
    }
    const bool forward = hunt_.direction == Direction::Forward;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const bool atStart = hunt_.block == hunt_.start;
        const TextMatch found =
            matchInParagraph(pattern_, hunt_.block.text(), forward, atStart, hunt_.wrapped, hunt_.offset);
        // Passed over, and said so when the find ends.
        if (found.tooComplex)
            noteTooComplex(hunt_.tooComplexAt, hunt_.tooComplexMore, hunt_.block.blockNumber());
        if (found.found() || (atStart && hunt_.wrapped)) {
            huntEnded(found, hunt_.block);
            return;
        }
        nextHuntBlock();
        if (clock.elapsed() >= huntSliceMs) {
            huntTimer_.start();
            return;
        }
    }
}

// The find goes on in the next paragraph, going round the end of the text.
void FindBar::nextHuntBlock() {
    const bool forward = hunt_.direction == Direction::Forward;
    hunt_.block = forward ? hunt_.block.next() : hunt_.block.previous();
    if (!hunt_.block.isValid()) {
        hunt_.block = forward ? box_->document()->firstBlock() : box_->document()->lastBlock();
        hunt_.wrapped = true;
    }
}

// Hands the paragraphs the find looks in next, a few milliseconds' worth of their texts, to another thread.
void FindBar::huntAside() {
    struct Paragraph {
        QString text;
        bool atStart = false;
        bool wrapped = false;
    };
    QElapsedTimer clock;
    clock.start();
    QList<Paragraph> paragraphs;
    hunt_.batch.clear();
    qsizetype size = 0;
    for (;;) {
        const bool atStart = hunt_.block == hunt_.start;
        paragraphs.append({hunt_.block.text(), atStart, hunt_.wrapped});
        hunt_.batch.append({hunt_.block, hunt_.wrapped});
        size += paragraphs.constLast().text.size();
        if (atStart && hunt_.wrapped) // the last paragraph to look in
            break;
        nextHuntBlock();
        if (size >= asideBatch || clock.elapsed() >= huntSliceMs)
            break;
    }
    const AsideWork::Flag flag = hunt_.aside.start();
    aside_.start([this, flag, pattern = pattern_, paragraphs = std::move(paragraphs),
                  forward = hunt_.direction == Direction::Forward, offset = hunt_.offset] {
        QList<qsizetype> tooComplex; // the paragraphs passed over because the pattern was too complex for them
        for (qsizetype i = 0; i < paragraphs.size() && !*flag; ++i) {
            const Paragraph& paragraph = paragraphs[i];
            const TextMatch found =
                matchInParagraph(pattern, paragraph.text, forward, paragraph.atStart, paragraph.wrapped, offset);
            if (found.tooComplex)
                tooComplex.append(i);
            if (found.found() || (paragraph.atStart && paragraph.wrapped)) {
                QMetaObject::invokeMethod(
                    this, [this, flag, i, found, tooComplex] { huntedAside(flag, i, found, tooComplex); },
                    Qt::QueuedConnection);
                return;
            }
        }
        QMetaObject::invokeMethod(
            this, [this, flag, tooComplex] { huntedAside(flag, -1, {}, tooComplex); }, Qt::QueuedConnection);
    });
}

// The find aside ended in the `index`th paragraph handed over, with `found`, or goes on after them (-1); the
// paragraphs at `tooComplex` were passed over.
void FindBar::huntedAside(const AsideWork::Flag& flag, qsizetype index, TextMatch found,
                          const QList<qsizetype>& tooComplex) {
    // Another window in front drops the find.
    if (!sync() || !hunt_.running || !hunt_.aside.holds(flag))
        return;
    hunt_.aside.stop();
    for (const qsizetype passed : tooComplex)
        noteTooComplex(hunt_.tooComplexAt, hunt_.tooComplexMore, hunt_.batch.at(passed).first.blockNumber());
    if (index >= 0) {
        const auto [block, wrapped] = hunt_.batch.at(index);
        hunt_.wrapped = wrapped;
        huntEnded(found, block);
    } else
        huntTimer_.start();
}

void FindBar::huntEnded(TextMatch found, const QTextBlock& block) {
    hunt_.running = false;
    if (!found.found()) {
        current_ = {};
        countShown_ = false;
        setStatus(hunt_.tooComplexAt < 0 ? QStringLiteral("Not found")
                                         : QStringLiteral("Not found elsewhere: %1")
                                               .arg(tooComplexFor(hunt_.tooComplexAt, hunt_.tooComplexMore)));
        if (hunt_.origin == Origin::Typed) {
            // What the shorter words matched is no longer selected.
            QTextCursor caret(box_->document());
            caret.setPosition(std::min(origin_, box_->document()->characterCount() - 1));
            const QScopedValueRollback<bool> ours(selecting_, true);
            box_->setTextCursor(caret);
        }
        scheduleMarks();
        return;
    }
    current_ = {int(block.position() + found.start), int(block.position() + found.end)};
    QTextCursor selection(box_->document());
    selection.setPosition(current_.start);
    selection.setPosition(current_.end, QTextCursor::KeepAnchor);
    {
        const QScopedValueRollback<bool> ours(selecting_, true);
        box_->setTextCursor(selection);
    }
    if (hunt_.origin == Origin::Asked)
        origin_ = current_.start;
    if (hunt_.tooComplexAt >= 0) {
        countShown_ = false;
        setStatus(QStringLiteral("Skipped: %1").arg(tooComplexFor(hunt_.tooComplexAt, hunt_.tooComplexMore)));
    } else if (hunt_.wrapped) {
        countShown_ = false;
        setStatus(hunt_.direction == Direction::Forward ? QStringLiteral("Wrapped to the top")
                                                        : QStringLiteral("Wrapped to the bottom"));
    } else {
        countShown_ = true;
        setStatus(QString());
        showCount();
    }
    scheduleMarks();
}

bool FindBar::isCurrentSelected() const {
    if (!box_ || current_.start < 0)
        return false;
    const QTextCursor selection = box_->textCursor();
    return selection.selectionStart() == current_.start && selection.selectionEnd() == current_.end;
}

void FindBar::restartCount() {
    countTimer_.stop();
    recountTimer_.stop();
    count_ = {};
    if (!box_ || !pattern_.isUsable() || !isVisible())
        return;
    count_.running = true;
    count_.block = box_->document()->firstBlock();
    count_.perBlock.reserve(box_->document()->blockCount());
    countTimer_.start();
}

void FindBar::continueCount() {
    if (!count_.running || !sync())
        return;
    if (pattern_.options().regex && count_.block.isValid()) {
        countAside();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (count_.block.isValid()) {
        if (count_.block.length() > longParagraph) {
            if (!countLongParagraph(clock))
                break;
        } else {
            SearchEnd end = SearchEnd::Complete;
            const int found = pattern_.count(count_.block.text(), -1, &end);
            if (end == SearchEnd::TooComplex)
                noteTooComplex(count_.tooComplexAt, count_.tooComplexMore, count_.block.blockNumber());
            count_.perBlock.append(found);
            count_.total += found;
            count_.block = count_.block.next();
        }
        if (clock.elapsed() >= countSliceMs)
            break;
    }
    if (count_.block.isValid()) {
        countTimer_.start();
        return;
    }
    count_.running = false;
    count_.done = true;
    showCount();
}

// Counts the plain matches of the long paragraph `count_.block` from where the count left it until `clock` says the
// slice is over; true when the paragraph is counted.
bool FindBar::countLongParagraph(const QElapsedTimer& clock) {
    if (count_.text.isNull())
        count_.text = count_.block.text();
    for (TextMatch match = pattern_.next(count_.text, count_.offset); match.found();
         match = pattern_.next(count_.text, match.end)) {
        ++count_.inBlock;
        count_.offset = match.end;
        if (clock.elapsed() >= countSliceMs)
            return false;
    }
    count_.perBlock.append(count_.inBlock);
    count_.total += count_.inBlock;
    count_.block = count_.block.next();
    count_.text = QString();
    count_.offset = 0;
    count_.inBlock = 0;
    return true;
}

// Counts the matches of a regular expression on another thread, where a match that backtracks for a long time holds
// nothing up: the paragraphs' texts are taken a few milliseconds' worth at a time and counted there.
void FindBar::countAside() {
    QElapsedTimer clock;
    clock.start();
    QStringList texts;
    qsizetype size = 0;
    for (; count_.block.isValid() && size < asideBatch && clock.elapsed() < countSliceMs;
         count_.block = count_.block.next()) {
        texts.append(count_.block.text());
        size += texts.constLast().size();
    }
    const AsideWork::Flag flag = count_.aside.start();
    aside_.start([this, flag, pattern = pattern_, texts = std::move(texts)] {
        QList<int> found;
        QList<qsizetype> tooComplex; // the texts the pattern was too complex for, counted as far as it went
        found.reserve(texts.size());
        for (const QString& text : texts) {
            int matches = 0;
            const SearchEnd end = pattern.forEach(text, [&](TextMatch) {
                ++matches;
                return !*flag;
            });
            if (*flag)
                return;
            if (end == SearchEnd::TooComplex)
                tooComplex.append(found.size());
            found.append(matches);
        }
        QMetaObject::invokeMethod(
            this, [this, flag, found, tooComplex] { countedAside(flag, found, tooComplex); }, Qt::QueuedConnection);
    });
}

// The paragraphs counted aside hold `found` matches each; the pattern was too complex for those at `tooComplex`.
void FindBar::countedAside(const AsideWork::Flag& flag, const QList<int>& found, const QList<qsizetype>& tooComplex) {
    if (!count_.running || !count_.aside.holds(flag))
        return;
    count_.aside.stop();
    // The paragraphs are counted from the first, one entry each: the next one's number is the entries so far.
    for (const qsizetype index : tooComplex)
        noteTooComplex(count_.tooComplexAt, count_.tooComplexMore, int(count_.perBlock.size() + index));
    for (const int matches : found) {
        count_.perBlock.append(matches);
        count_.total += matches;
    }
    countTimer_.start(); // the next paragraphs, or the end of the count
}

// "3 of 17" once the matches are counted, for the match the last find selected.
void FindBar::showCount() {
    if (!countShown_ || !count_.done || !box_)
        return;
    const QString tooComplex =
        count_.tooComplexAt < 0 ? QString() : tooComplexFor(count_.tooComplexAt, count_.tooComplexMore);
    if (count_.total == 0) {
        setStatus(tooComplex.isEmpty() ? QStringLiteral("Not found")
                                       : QStringLiteral("Not found elsewhere: %1").arg(tooComplex));
        return;
    }
    if (!isCurrentSelected())
        return;
    const QTextBlock block = box_->document()->findBlock(current_.start);
    const int number = block.blockNumber();
    if (number < 0 || number >= count_.perBlock.size())
        return;
    const qint64 before = std::accumulate(count_.perBlock.cbegin(), count_.perBlock.cbegin() + number, qint64(0));
    const qint64 index = before + pattern_.count(block.text(), current_.start - block.position()) + 1;
    const QLocale locale;
    QString status = QStringLiteral("%1 of %2").arg(locale.toString(index), locale.toString(count_.total));
    if (!tooComplex.isEmpty())
        status += QStringLiteral("; ") + tooComplex;
    setStatus(status);
}

void FindBar::setStatus(const QString& text) {
    lblFindStatus_->setText(text);
}

void FindBar::replaceOne() {
    rebuildPattern();
    if (!sync() || !pattern_.isUsable() || box_->isReadOnly()) {
        if (!pattern_.isValid())
            setStatus(pattern_.error());
        return;
    }
    if (selectionIsMatch()) {
        QTextDocument* document = box_->document();
        const int start = box_->textCursor().selectionStart();
        const int end = box_->textCursor().selectionEnd();
        const QTextBlock block = document->findBlock(start);
        const QString replacement = pattern_.replacementAt(block.text(), start - block.position(), txtReplace_->text());
        replaceKeepingFormat(document, start, end, replacement);
        QTextCursor after(document);
        after.setPosition(int(start + replacement.size()));
        box_->setTextCursor(after);
    }
    findNext();
}

void FindBar::replaceAll() {
    rebuildPattern();
    if (!sync() || !pattern_.isUsable() || box_->isReadOnly()) {
        if (!pattern_.isValid())
            setStatus(pattern_.error());
        return;
    }
    const QPointer<RichTextBox> box = box_;
    QTextDocument* document = box_->document();
    // The matches are all found first, in the text as it is now, then replaced: what a replacement brings (a line
    // break that makes a new paragraph, the words again) is never looked in.
    ReplaceWork work;
    work.texts.reserve(document->blockCount());
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        work.texts.append(block.text());
        work.positions.append(block.position());
    }
    work.found.resize(work.texts.size());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto finding = std::async(std::launch::async, findReplacements, std::ref(work), pattern_.text(), pattern_.options(),
                              txtReplace_->text());
    std::unique_ptr<Dialogs::Progress> progress;
    QElapsedTimer clock;
    clock.start();
    const bool large = document->characterCount() >= replaceProgressFromCharacters;
    bool cancelled = false;
    for (;;) {
        const bool finished = finding.wait_for(replaceProgressPoll) == std::future_status::ready;
        if (!progress && (large || clock.elapsed() >= replaceProgressAfterMs))
            progress = dialogs_.progress(this, QStringLiteral("Finding what to replace..."), int(work.texts.size()));
        if (progress) {
            progress->setValue(work.done);
            cancelled = progress->cancelled();
        }
        if (cancelled || finished)
            break;
    }
    work.stop = true;
    finding.wait();
    progress.reset();
    QGuiApplication::restoreOverrideCursor();
    if (!box || box != box_ || box_->document() != document)
        return; // the window went while the progress box was up
    countShown_ = false;
    if (cancelled) {
        setStatus(QStringLiteral("Replace All cancelled: nothing replaced"));
        return;
    }

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    qint64 replaced = 0;
    QTextCursor step(document);
    step.beginEditBlock();
    // From the last to the first, so that the places of those before stay as they were.
    for (qsizetype i = work.found.size() - 1; i >= 0; --i) {
        const QList<SearchPattern::Replacement>& found = work.found[i];
        for (auto it = found.crbegin(); it != found.crend(); ++it)
            replaceKeepingFormat(document, int(work.positions[i] + it->match.start),
                                 int(work.positions[i] + it->match.end), it->text);
        replaced += found.size();
    }
    step.endEditBlock();
    QGuiApplication::restoreOverrideCursor();
    const QString count = QLocale().toString(replaced);
    if (!work.tooComplex.isEmpty()) {
        const QString tooComplex = tooComplexFor(work.tooComplex.first(), int(work.tooComplex.size()) - 1);
        setStatus(replaced == 0
                      ? QStringLiteral("Nothing replaced: %1").arg(tooComplex)
                      : QStringLiteral("Replaced %1; %2, left as %3")
                            .arg(count, tooComplex,
                                 work.tooComplex.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were")));
        return;
    }
    setStatus(replaced == 0 ? QStringLiteral("Not found") : QStringLiteral("Replaced %1").arg(count));
}

void FindBar::scheduleMarks() {
    // The marks being looked for belong to a screen or a text that is no longer there.
    marksAside_.stop();
    if (isVisible() || (box_ && !box_->marks().isEmpty()))
        marksTimer_.start();
}

namespace {

// The part of a paragraph shown, and the text its matches are looked for in.
struct ShownPart {
    int position = 0;   // of the text's first character in the document
    QString text;       // the lines shown with the margin either side
    qsizetype from = 0; // the lines shown, in `text`
    qsizetype to = 0;
};

// The characters of `block` on its lines that lie between `top` and `bottom` in the document's coordinates, as
// [start, end) in the paragraph's text.
std::pair<qsizetype, qsizetype> shownCharacters(const QTextBlock& block, qreal top, qreal bottom) {
    const ShownLines shown = shownLines(block, top, bottom);
    if (shown.first > shown.last)
        return {0, block.length() - 1};
    const QTextLine last = block.layout()->lineAt(shown.last);
    return {block.layout()->lineAt(shown.first).textStart(), last.textStart() + last.textLength()};
}

} // namespace

// Marks the matches on the lines shown. They are looked for on another thread, in the text of those lines and a
// margin either side: the program's thread only finds the lines and, when the matches are back, marks them.
void FindBar::markVisible() {
    if (!sync())
        return;
    if (!isVisible() || !pattern_.isUsable()) {
        clearMarks();
        return;
    }
    QTextDocument* document = box_->document();
    const qreal top = box_->verticalScrollBar()->value();
    const qreal bottom = top + box_->viewport()->height();
    const ShownBlocks shown =
        shownBlocks(*document, top, bottom,
                    firstShownIn_ == document ? document->findBlockByNumber(firstShown_) : box_->textCursor().block());
    firstShown_ = shown.first.blockNumber();
    firstShownIn_ = document;
    // A plain match is the length of the words: the margin holds one that starts above the lines shown and the
    // character before it.
    const qsizetype margin = std::max(marksMargin, pattern_.text().size() + 1);
    QList<ShownPart> parts;
    int blocks = 0;
    for (QTextBlock block = shown.first; block.isValid() && blocks < maxMarkedBlocks; block = block.next(), ++blocks) {
        const auto [from, to] = shownCharacters(block, top, bottom);
        const QString text = block.text();
        const qsizetype start = from > margin ? from - margin : 0;
        const qsizetype end = text.size() - to > margin ? to + margin : text.size();
        parts.append({int(block.position() + start), text.mid(start, end - start), from - start, to - start});
        if (block == shown.last)
            break;
    }
    const AsideWork::Flag flag = marksAside_.start();
    marking_.start([this, flag, pattern = pattern_, parts = std::move(parts)] {
        QList<TextMatch> found;
        for (const ShownPart& part : parts) {
            pattern.forEach(part.text, [&](TextMatch match) {
                if (*flag || match.start >= part.to)
                    return false;
                if (match.end > part.from)
                    found.append({part.position + match.start, part.position + match.end});
                return true;
            });
            if (*flag)
                return;
        }
        QMetaObject::invokeMethod(
            this, [this, flag, found] { showMarks(flag, found); }, Qt::QueuedConnection);
    });
}

// The matches looked for aside are back: marks them, unless the screen or the text changed meanwhile.
void FindBar::showMarks(const AsideWork::Flag& flag, const QList<TextMatch>& found) {
    // Another window in front drops the marks.
    if (!sync() || !marksAside_.holds(flag) || !isVisible())
        return;
    marksAside_.stop();
    RichTextBox::Marks marks;
    marks.reserve(found.size());
    for (const TextMatch& match : found)
        marks.append({int(match.start), int(match.end)});
    box_->setMarks(std::move(marks));
}

void FindBar::clearMarks() {
    marksTimer_.stop();
    marksAside_.stop();
    if (box_)
        box_->setMarks({});
}

} // namespace plotvane
