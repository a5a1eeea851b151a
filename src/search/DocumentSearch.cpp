#include "search/DocumentSearch.h"

#include "core/DocumentKinds.h"
#include "rtf/DocumentFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <vector>

namespace plotvane::search {

namespace {

// How much of a line the results list shows: some text before the match, and the line up to this length.
constexpr qsizetype lineBefore = 60;
constexpr qsizetype lineLength = 200;
const QString ellipsis = QStringLiteral("\u2026");

// "The file is not an RTF document." as the middle of a sentence: "the file is not an RTF document".
QString asReason(QString message) {
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    if (message.size() > 1 && message.at(0).isUpper() && message.at(1).isLower())
        message[0] = message.at(0).toLower();
    return message;
}

// Files that look like documents of the program: a kind's extension, or .rtf.
bool looksLikeDocument(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
        return true;
    return std::any_of(documentKinds().begin(), documentKinds().end(), [&suffix](const DocumentKind& kind) {
        return kind.filterPattern.mid(2).compare(suffix, Qt::CaseInsensitive) == 0;
    });
}

// The match with the line it lies on, cut to lineLength characters around it.
Found foundAt(const QString& text, Span match) {
    const qsizetype size = text.size();
    const qsizetype matchEnd = match.start + match.length;
    qsizetype from = std::max<qsizetype>(0, match.start - lineBefore);
    const qsizetype breakBefore = QStringView(text).sliced(from, match.start - from).lastIndexOf(u'\n');
    if (breakBefore >= 0)
        from += breakBefore + 1;
    const bool cutBefore = breakBefore < 0 && from > 0;
    qsizetype to = std::min(size, std::max(from + lineLength, match.start + 1));
    to = std::max(to, std::min(matchEnd, from + 2 * lineLength));
    to = std::min(to, size);
    const qsizetype breakAfter = QStringView(text).sliced(match.start, to - match.start).indexOf(u'\n');
    if (breakAfter >= 0)
        to = match.start + breakAfter;
    const bool cutAfter = breakAfter < 0 && to < size;

    Found found;
    found.match = match;
    found.text = text.mid(match.start, match.length);
    found.line = (cutBefore ? ellipsis : QString()) + text.mid(from, to - from) + (cutAfter ? ellipsis : QString());
    found.line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    found.marked = {match.start - from + (cutBefore ? ellipsis.size() : 0), std::min(matchEnd, to) - match.start};
    return found;
}

// The document for each file in the kind folders below `bases`, in the kinds' order; each folder read once.
std::vector<Document> filesBelow(const QStringList& bases, const QStringList& skippedFiles) {
    QSet<QString> skipped;
    for (const QString& path : skippedFiles)
        skipped.insert(QFileInfo(path).canonicalFilePath());
    QSet<QString> foldersRead;
    std::vector<Document> files;
    for (const DocumentKind& kind : documentKinds()) {
        for (const QString& base : bases) {
            const QString folder = QFileInfo(QDir(base).filePath(kind.folder)).canonicalFilePath();
            if (folder.isEmpty() || foldersRead.contains(folder))
                continue;
            foldersRead.insert(folder);
            QStringList paths;
            QDirIterator found(folder, QDir::Files, QDirIterator::Subdirectories);
            while (found.hasNext())
                paths << found.next();
            paths.sort();
            for (const QString& path : std::as_const(paths)) {
                if (skipped.contains(QFileInfo(path).canonicalFilePath()))
                    continue;
                files.push_back({QFileInfo(path).fileName(), path, kind.tag, kind.folder, 0});
            }
        }
    }
    return files;
}

// What reading a file for its text gave.
struct FileText {
    enum Outcome { Text, PassedOver, Unreadable } outcome = Text;
    QString text;   // Text
    QString reason; // Unreadable
};

FileText readFileText(const QString& path) {
    FileText read;
    // A file that is not RTF is told from its start: the kind folders may hold large files of other kinds.
    const rtf::FileResult result = rtf::readFileText(path, read.text, {.judgeByStart = true});
    const bool document = looksLikeDocument(QFileInfo(path).fileName());
    const auto unreadable = [document](const QString& reason) {
        return FileText{document ? FileText::Unreadable : FileText::PassedOver, {}, reason};
    };
    switch (result.failure) {
    case rtf::FileFailure::None:
        return read;
    case rtf::FileFailure::Missing:
    case rtf::FileFailure::NotAFile:
        return {FileText::PassedOver, {}, {}};
    case rtf::FileFailure::TooLarge:
        return unreadable(result.error);
    case rtf::FileFailure::NotRtf:
        return unreadable(QStringLiteral("not an RTF document"));
    case rtf::FileFailure::NotOpened:
    case rtf::FileFailure::NotRead:
    case rtf::FileFailure::Damaged:
        break;
    }
    return {FileText::Unreadable, {}, asReason(result.error)};
}

} // namespace

struct DocumentSearch::State {
    Query query;
    Places places;
    std::vector<Document> documents; // the windows' texts first, then the files; complete before any is searched
    std::atomic<bool> stopped{false};
    std::atomic<qsizetype> next{0};
    std::atomic<int> workers{0};
    std::atomic<int> done{0};
    std::atomic<int> searched{0};
    std::atomic<int> listable{listedMatches};
};

DocumentSearch::DocumentSearch(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

DocumentSearch::~DocumentSearch() {
    if (current_)
        current_->stopped = true;
    current_.reset();
    // The workers report to this object: they must be done before it goes.
    pool_.waitForDone();
}

// Runs `report` on this object's thread, unless the search it belongs to has ended or been replaced by then.
template <class F> void DocumentSearch::post(const std::shared_ptr<State>& state, F&& report) {
    QMetaObject::invokeMethod(
        this,
        [this, state, report = std::forward<F>(report)] {
            if (state == current_ && !state->stopped)
                report();
        },
        Qt::QueuedConnection);
}

void DocumentSearch::start(const Query& query, const Places& places) {
    stop();
    auto state = std::make_shared<State>();
    state->query = query;
    state->places = places;
    current_ = state;
    pool_.start([this, state] { list(state); });
}

void DocumentSearch::stop() {
    if (!current_)
        return;
    current_->stopped = true;
    current_.reset();
    emit finished(true);
}

// On a worker: lists what there is to search, then searches it on as many workers as the machine has cores.
void DocumentSearch::list(const std::shared_ptr<State>& state) {
    for (const WindowText& window : std::as_const(state->places.windows))
        state->documents.push_back({window.caption, {}, {}, QStringLiteral("Open window"), window.window});
    std::vector<Document> files = filesBelow(state->places.bases, state->places.skippedFiles);
    std::move(files.begin(), files.end(), std::back_inserter(state->documents));
    const int total = int(state->documents.size());
    post(state, [this, total] { emit listed(total); });
    const int workers = std::max(1, std::min(pool_.maxThreadCount(), total));
    state->workers = workers;
    for (int i = 1; i < workers; ++i)
        pool_.start([this, state] { work(state); });
    work(state);
}

void DocumentSearch::work(const std::shared_ptr<State>& state) {
    const SearchPattern pattern(state->query.text, state->query.options);
    for (;;) {
        const qsizetype index = state->next++;
        if (state->stopped || index >= qsizetype(state->documents.size()))
            break;
        searchOne(state, pattern, index);
        const int done = ++state->done;
        const int searched = state->searched;
        post(state, [this, done, searched] { emit progressed(done, searched); });
    }
    if (--state->workers == 0) {
        // Each worker reports the counts as it read them, and its report can reach the window after a later one:
        // the last word is the final count.
        post(state, [this, state] {
            emit progressed(state->done, state->searched);
            current_.reset();
            emit finished(false);
        });
    }
}

void DocumentSearch::searchOne(const std::shared_ptr<State>& state, const SearchPattern& pattern, qsizetype index) {
    const Document& document = state->documents[size_t(index)];
    QString text;
    if (document.window) {
        text = state->places.windows[index].text;
    } else {
        FileText read = readFileText(document.path);
        if (read.outcome == FileText::PassedOver)
            return;
        if (read.outcome == FileText::Unreadable) {
            post(state, [this, document, reason = read.reason] { emit unreadable(document, reason); });
            return;
        }
        text = std::move(read.text);
    }
    ++state->searched;
    int count = 0;
    QList<Found> listed;
    const SearchEnd end = pattern.forEach(text, [&](TextMatch match) {
        ++count;
        if (state->listable > 0 && state->listable-- > 0)
            listed.append(foundAt(text, {match.start, match.end - match.start}));
        return !state->stopped;
    });
    if (count > 0)
        post(state, [this, document, listed = std::move(listed), count] { emit found(document, listed, count); });
    if (end == SearchEnd::TooComplex)
        post(state, [this, document] { emit tooComplex(document); });
}

} // namespace plotvane::search
