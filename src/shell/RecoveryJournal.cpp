#include "shell/RecoveryJournal.h"

#include "core/WholeFile.h"
#include "platform/Dialogs.h"
#include "rtf/Rtf.h"
#include "shell/RichTextBox.h"
#include "shell/ToolWindow.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <system_error>

namespace plotvane {

namespace {

const QString documentWindow = QStringLiteral("document");
const QString lockName = QStringLiteral("lock");
// How long a slice of copying a document's blocks for the writer may keep the program from the user.
constexpr int sliceMs = 4;

const QString sidecarSuffix = QStringLiteral(".json");
const QString contentSuffix = QStringLiteral(".rtf");
// Beside the run folders: copies that could not be read and that the user chose to keep. Never offered again.
const QString unreadableFolder = QStringLiteral("unreadable");

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The run folders of the journals alive in this process: their locks carry this process's number, like those left by
// an earlier run that had the same number.
QSet<QString>& liveRuns() {
    static QSet<QString> runs;
    return runs;
}

// Makes this run's folder, readable by the user alone, as its recovery folder; the reason it cannot, or empty.
QString makePrivateFolder(const QString& folder, const QString& run) {
    namespace fs = std::filesystem;
    const fs::path recovery(QFile::encodeName(folder).toStdString());
    const fs::path own(QFile::encodeName(run).toStdString());
    std::error_code error;
    fs::create_directories(own, error);
    if (!error)
        fs::permissions(recovery, fs::perms::owner_all, error);
    if (!error)
        fs::permissions(own, fs::perms::owner_all, error);
    return error ? QString::fromLocal8Bit(error.message()) : QString();
}

QHash<QString, QString> toTexts(const QJsonObject& object) {
    QHash<QString, QString> texts;
    for (auto it = object.begin(); it != object.end(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

} // namespace

// Keeps the copies of the document windows' paragraphs and writes the files; lives on the journal's thread and does
// only what the journal posts to it, in order.
class JournalWriter : public QObject {
public:
    // `failed` is called, on this thread, with the reason the first copy that cannot be written fails.
    explicit JournalWriter(std::function<void(const QString&)> failed) : failed_(std::move(failed)) {}

    void reset(const QString& id, std::vector<rtf::Paragraph> paragraphs) { copies_[id] = std::move(paragraphs); }

    // Paragraphs [first, first + replaced) become `now`.
    void patch(const QString& id, qsizetype first, qsizetype replaced, std::vector<rtf::Paragraph> now) {
        std::vector<rtf::Paragraph>& copy = copies_[id];
        Q_ASSERT(first + replaced <= qsizetype(copy.size())); // the journal follows the same paragraphs
        const auto from = copy.begin() + first;
        copy.insert(copy.erase(from, from + replaced), std::make_move_iterator(now.begin()),
                    std::make_move_iterator(now.end()));
    }

    void forget(const QString& id) { copies_.remove(id); }

    // The sidecar first: a copy that was cut off between the two files is then found, and reported, rather than
    // left unseen.
    void writeDocument(const QString& id, const QString& base, const QByteArray& sidecar,
                       const QList<QTextFormat>& formats, const QFont& defaultFont) {
        if (!save(base + sidecarSuffix, sidecar))
            return;
        // A content that could not be written at all leaves no copy (one written before stays as it was).
        if (!save(base + contentSuffix, rtf::write(copies_.value(id), formats, defaultFont)) &&
            !QFile::exists(base + contentSuffix))
            QFile::remove(base + sidecarSuffix);
    }

    void writeBoxes(const QString& base, const QByteArray& sidecar) { save(base + sidecarSuffix, sidecar); }

    static void remove(const QString& base) {
        QFile::remove(base + contentSuffix);
        QFile::remove(base + sidecarSuffix);
    }

private:
    bool save(const QString& path, const QByteArray& data) {
        const QString failure = writeWholeFile(path, data);
        if (failure.isEmpty())
            return true;
        // The user is told once: a full disk fails every copy after the first.
        if (!warned_)
            failed_(QStringLiteral("copies cannot be written to the folder \"%1\": %2.")
                        .arg(QFileInfo(path).path(), failure));
        warned_ = true;
        return false;
    }

    std::function<void(const QString&)> failed_;
    QHash<QString, std::vector<rtf::Paragraph>> copies_;
    bool warned_ = false;
};

struct RecoveryJournal::Entry {
    QString id;
    QPointer<QWidget> window;
    JournaledBoxes* boxes = nullptr; // a page's boxes; null for a document window
    QPointer<QTextDocument> document;
    QList<QMetaObject::Connection> documentConnections;
    QList<int> lengths;    // the length of each of the document's first blocks, as the writer's copy has them
    int total = 0;         // the document's character count
    QTimer copying;        // runs while the writer's copy holds only the first blocks: copies the next ones
    QTimer timer;          // runs out when the copy is due
    QElapsedTimer waiting; // since the first change not yet written
    bool onDisk = false;
};

// A copy a run that did not end left behind.
struct RecoveryJournal::Found {
    QString base; // its path without the suffix
    QJsonObject sidecar;
    QByteArray content; // a document's RTF
    QString problem;    // why it cannot be restored, or empty
};

QString RecoveryJournal::defaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Plotvane/recovery");
}

RecoveryJournal::RecoveryJournal(frmMain& main, const QString& folder, RecoveryTiming timing)
    : main_(main), folder_(folder), timing_(timing) {
    const QString run = folder_ + QStringLiteral("/run-%1-%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // The copies hold the user's writing: only the user may read them. A folder that cannot be made or used leaves
    // the journal without a writer; the user hears of it when the first copy is due.
    if (const QString reason = makePrivateFolder(folder_, run); !reason.isEmpty()) {
        unusable_ = QStringLiteral("the folder \"%1\" cannot be made: %2.").arg(run, reason);
        return;
    }
    lock_ = std::make_unique<QLockFile>(run + QLatin1Char('/') + lockName);
    lock_->setStaleLockTime(0); // held for as long as the program runs
    if (!lock_->tryLock(0)) {
        unusable_ = QStringLiteral("the folder \"%1\" cannot be used: its lock file cannot be made.").arg(run);
        lock_.reset();
        QDir(run).removeRecursively();
        return;
    }
    run_ = run;
    liveRuns().insert(run_);
    thread_ = new QThread(this);
    thread_->setObjectName(QStringLiteral("RecoveryJournal"));
    // Written on the writer's thread, told on this one.
    writer_ = new JournalWriter([this](const QString& reason) {
        QMetaObject::invokeMethod(
            this, [this, reason] { tellUnprotected(reason); }, Qt::QueuedConnection);
    });
    writer_->moveToThread(thread_);
    thread_->start(QThread::LowPriority);
}

RecoveryJournal::~RecoveryJournal() {
    if (!thread_)
        return;
    thread_->quit();
    thread_->wait();
    delete writer_;
    lock_->unlock();
    QDir(run_).removeRecursively();
    liveRuns().remove(run_);
}

template <class F> void RecoveryJournal::post(F&& work) {
    if (writer_)
        QMetaObject::invokeMethod(writer_, std::forward<F>(work), Qt::QueuedConnection);
}

void RecoveryJournal::tellUnprotected(const QString& reason) {
    if (told_)
        return;
    told_ = true; // before the message: copies fall due while it is shown
    main_.dialogs().messageBox(&main_, QStringLiteral("Unsaved work cannot be protected against a crash: ") + reason);
}

RecoveryJournal::Entry& RecoveryJournal::add(QWidget& window) {
    auto entry = std::make_unique<Entry>();
    Entry* e = entry.get();
    e->id = QString::number(++nextId_);
    e->window = &window;
    e->timer.setSingleShot(true);
    connect(&e->timer, &QTimer::timeout, this, [this, e] { write(*e); });
    connect(&e->copying, &QTimer::timeout, this, [this, e] { copyMore(*e, sliceMs); });
    // A window the user closes takes its copy with it.
    connect(&window, &QObject::destroyed, this, [this, e] {
        discard(*e);
        post([w = writer_, id = e->id] { w->forget(id); });
        std::erase_if(entries_, [e](const std::unique_ptr<Entry>& it) { return it.get() == e; });
    });
    entries_.push_back(std::move(entry));
    return *e;
}

RecoveryJournal::Entry* RecoveryJournal::entryOf(const QWidget* window) const {
    for (const auto& entry : entries_)
        if (entry->window == window)
            return entry.get();
    return nullptr;
}

void RecoveryJournal::watchDocument(frmDocument& document) {
    Entry& entry = add(document);
    // Opening a file puts a new document into the box: what it holds then is the file's.
    connect(&document, &frmDocument::contentReplaced, this, [this, &entry] {
        attach(entry);
        changed(entry);
    });
    attach(entry);
}

void RecoveryJournal::watchBoxes(QWidget& window, JournaledBoxes& boxes) {
    add(window).boxes = &boxes;
}

void RecoveryJournal::boxesChanged(QWidget& window) {
    if (Entry* entry = entryOf(&window))
        changed(*entry);
}

void RecoveryJournal::attach(Entry& entry) {
    for (const QMetaObject::Connection& connection : std::as_const(entry.documentConnections))
        disconnect(connection);
    QTextDocument* document = static_cast<frmDocument*>(entry.window.data())->rtfText()->document();
    entry.document = document;
    entry.documentConnections = {
        connect(
            document, &QTextDocument::contentsChange, this,
            [this, &entry](int position, int removed, int added) { documentChanged(entry, position, removed, added); }),
        connect(document, &QTextDocument::modificationChanged, this, [this, &entry] { changed(entry); }),
    };
    copyWholeDocument(entry);
}

// The writer's copy starts empty and is filled a slice at a time when the program is idle, so that opening a long
// document does not wait for it; a copy that falls due before it is full is finished first.
void RecoveryJournal::copyWholeDocument(Entry& entry) {
    if (!writer_)
        return;
    entry.lengths.clear();
    entry.total = entry.document->characterCount();
    post([w = writer_, id = entry.id] { w->reset(id, {}); });
    entry.copying.start(0);
}

// Copies the blocks after those the writer has, for about `budgetMs` (all of them when negative).
void RecoveryJournal::copyMore(Entry& entry, int budgetMs) {
    QElapsedTimer spent;
    spent.start();
    const qsizetype first = entry.lengths.size();
    std::vector<rtf::Paragraph> paragraphs;
    QTextBlock block = entry.document->findBlockByNumber(int(first));
    for (; block.isValid(); block = block.next()) {
        paragraphs.push_back(rtf::copyParagraph(block));
        entry.lengths.append(block.length());
        if (budgetMs >= 0 && paragraphs.size() % 16 == 0 && spent.elapsed() >= budgetMs)
            break;
    }
    if (!block.isValid() || !block.next().isValid())
        entry.copying.stop();
    post([w = writer_, id = entry.id, first, paragraphs = std::move(paragraphs)]() mutable {
        w->patch(id, first, 0, std::move(paragraphs));
    });
}

// Copies again only the paragraphs a change touched: those before it are as they were, and those after it only
// moved.
void RecoveryJournal::documentChanged(Entry& entry, int position, int removed, int added) {
    if (!writer_) {
        changed(entry); // no copy to follow the change; the user is told when a copy falls due
        return;
    }
    QTextDocument* document = entry.document;
    const int total = document->characterCount();
    const int delta = added - removed;
    const QTextBlock first = document->findBlock(position);
    const bool partial = entry.copying.isActive();
    if (entry.total + delta != total || !first.isValid() || (!partial && first.blockNumber() >= entry.lengths.size())) {
        copyWholeDocument(entry); // not a change the copy can follow: start it afresh
        changed(entry);
        return;
    }
    entry.total = total;
    if (first.blockNumber() >= entry.lengths.size()) { // the blocks the change touched are still to be copied
        changed(entry);
        return;
    }
    // The old paragraphs from the first one changed to the one that held the last character removed, and the new
    // ones to the one that holds the last character added, both extended until they end at the same place in the
    // unchanged text after them.
    const qsizetype from = first.blockNumber();
    qsizetype lastOld = from;
    qint64 oldEnd = first.position() + entry.lengths[from];
    const qint64 lastRemoved = position + std::max(removed - 1, 0);
    while (oldEnd <= lastRemoved && lastOld + 1 < entry.lengths.size())
        oldEnd += entry.lengths[++lastOld];
    // A change that reaches past the blocks copied so far: they are copied again from the first one it touched.
    const auto copyAgainFrom = [&] {
        const qsizetype dropped = entry.lengths.size() - from;
        entry.lengths.resize(from);
        post([w = writer_, id = entry.id, from, dropped] { w->patch(id, from, dropped, {}); });
        changed(entry);
    };
    if (partial && oldEnd <= lastRemoved)
        return copyAgainFrom();
    QTextBlock lastNew = document->findBlock(std::min(position + std::max(added - 1, 0), total - 1));
    qint64 newEnd = lastNew.position() + lastNew.length();
    while (lastNew.isValid() && oldEnd + delta != newEnd) {
        if (oldEnd + delta < newEnd && lastOld + 1 < entry.lengths.size()) {
            oldEnd += entry.lengths[++lastOld];
        } else if (oldEnd + delta < newEnd && partial) {
            return copyAgainFrom();
        } else {
            lastNew = lastNew.next();
            newEnd = lastNew.isValid() ? lastNew.position() + lastNew.length() : -1;
        }
    }
    if (!lastNew.isValid()) {
        copyWholeDocument(entry);
        changed(entry);
        return;
    }

    std::vector<rtf::Paragraph> now;
    QList<int> lengths;
    for (QTextBlock block = first;; block = block.next()) {
        now.push_back(rtf::copyParagraph(block));
        lengths.append(block.length());
        if (block == lastNew)
            break;
    }
    const qsizetype replaced = lastOld - from + 1;
    entry.lengths.remove(from, replaced);
    entry.lengths.insert(from, lengths.size(), 0);
    std::copy(lengths.cbegin(), lengths.cend(), entry.lengths.begin() + from);
    post([w = writer_, id = entry.id, from, replaced, now = std::move(now)]() mutable {
        w->patch(id, from, replaced, std::move(now));
    });
    changed(entry);
}

// A window with something to lose gets its copy written soon; one with nothing (saved, emptied, typed back to what
// it was) loses its copy.
void RecoveryJournal::changed(Entry& entry) {
    const bool unsaved = entry.boxes ? !entry.boxes->typedTexts().isEmpty()
                                     : entry.document && entry.document->isModified() && !entry.document->isEmpty();
    if (!unsaved) {
        discard(entry);
        return;
    }
    if (!entry.waiting.isValid())
        entry.waiting.start();
    const qint64 left = timing_.maxWaitMs - entry.waiting.elapsed();
    if (left <= 0)
        write(entry);
    else
        entry.timer.start(int(std::min<qint64>(timing_.pauseMs, left)));
}

void RecoveryJournal::write(Entry& entry) {
    entry.timer.stop();
    entry.waiting.invalidate();
    if (!writer_) {
        tellUnprotected(unusable_);
        return;
    }
    entry.onDisk = true;
    if (entry.copying.isActive())
        copyMore(entry, -1);
    const QString base = run_ + QLatin1Char('/') + entry.id;
    if (entry.boxes) {
        post([w = writer_, base, data = sidecar(entry)] { w->writeBoxes(base, data); });
        return;
    }
    post([w = writer_, id = entry.id, base, data = sidecar(entry), formats = entry.document->allFormats(),
          font = entry.document->defaultFont()] { w->writeDocument(id, base, data, formats, font); });
}

void RecoveryJournal::discard(Entry& entry) {
    entry.timer.stop();
    entry.waiting.invalidate();
    if (!entry.onDisk)
        return;
    entry.onDisk = false;
    post([base = run_ + QLatin1Char('/') + entry.id] { JournalWriter::remove(base); });
}

QByteArray RecoveryJournal::sidecar(const Entry& entry) const {
    QJsonObject object;
    object.insert(QStringLiteral("caption"), entry.window->windowTitle());
    if (entry.boxes) {
        object.insert(QStringLiteral("window"), windowKey(*entry.window->metaObject()));
        QJsonObject boxes;
        const QHash<QString, QString> texts = entry.boxes->typedTexts();
        for (auto it = texts.begin(); it != texts.end(); ++it)
            boxes.insert(it.key(), it.value());
        object.insert(QStringLiteral("boxes"), boxes);
    } else {
        const auto* document = static_cast<const frmDocument*>(entry.window.data());
        const QString caption = document->windowTitle();
        object.insert(QStringLiteral("window"), documentWindow);
        object.insert(QStringLiteral("kind"), main_.documentKind());
        object.insert(QStringLiteral("file"), QDir::isAbsolutePath(caption) ? caption : document->recoveredFile());
        object.insert(QStringLiteral("left out"), int(document->rtfText()->source().skipped.toInt()));
    }
    return QJsonDocument(object).toJson();
}

std::vector<RecoveryJournal::Found> RecoveryJournal::findLeftCopies(std::vector<std::unique_ptr<QLockFile>>& runs) {
    std::vector<Found> found;
    const QDir folder(folder_);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString run = folder.filePath(name);
        if (name == unreadableFolder || liveRuns().contains(run))
            continue;
        // A run whose lock is still held is another copy of the program, running now.
        auto lock = std::make_unique<QLockFile>(run + QLatin1Char('/') + lockName);
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            // A lock in this program's own name is one left by an earlier run that had the same process number.
            qint64 pid = 0;
            QString host;
            QString application;
            if (!lock->getLockInfo(&pid, &host, &application) || pid != QCoreApplication::applicationPid() ||
                host != QSysInfo::machineHostName() || !lock->removeStaleLockFile() || !lock->tryLock(0))
                continue;
        }
        QStringList sidecars = QDir(run).entryList({QLatin1Char('*') + sidecarSuffix}, QDir::Files);
        // In the order their windows were opened.
        std::sort(sidecars.begin(), sidecars.end(), [](const QString& a, const QString& b) {
            return QFileInfo(a).baseName().toLongLong() < QFileInfo(b).baseName().toLongLong();
        });
        for (const QString& file : std::as_const(sidecars)) {
            Found copy{run + QLatin1Char('/') + QFileInfo(file).completeBaseName(), {}, {}, {}};
            QFile sidecar(copy.base + sidecarSuffix);
            QJsonParseError error{};
            if (!sidecar.open(QIODevice::ReadOnly)) {
                copy.problem = sidecar.fileName() + QStringLiteral(": ") + sidecar.errorString();
            } else {
                copy.sidecar = QJsonDocument::fromJson(sidecar.readAll(), &error).object();
                if (error.error != QJsonParseError::NoError ||
                    copy.sidecar.value(QStringLiteral("window")).toString().isEmpty())
                    copy.problem = sidecar.fileName() + QStringLiteral(": it is not a recovery copy");
            }
            if (copy.problem.isEmpty() && copy.sidecar.value(QStringLiteral("window")).toString() == documentWindow) {
                QFile content(copy.base + contentSuffix);
                if (!content.open(QIODevice::ReadOnly)) {
                    copy.problem = content.fileName() + QStringLiteral(": ") + content.errorString();
                } else {
                    copy.content = content.readAll();
                    QTextDocument probe;
                    const rtf::ReadResult read = rtf::read(copy.content, probe);
                    if (!read)
                        copy.problem = content.fileName() + QStringLiteral(": ") + read.error;
                }
            }
            found.push_back(std::move(copy));
        }
        runs.push_back(std::move(lock));
    }
    return found;
}

void RecoveryJournal::offerRecovery() {
    if (!writer_)
        return;
    std::vector<std::unique_ptr<QLockFile>> runs; // the runs that did not end, held while their copies are handled
    std::vector<Found> found = findLeftCopies(runs);
    const auto readable = std::count_if(found.begin(), found.end(), [](const Found& f) { return f.problem.isEmpty(); });
    bool restoring = false;
    if (readable > 0) {
        const QString question =
            readable == 1 ? QStringLiteral("Plotvane did not close normally the last time it ran. 1 unsaved document "
                                           "was found. Do you want to restore it?")
                          : QStringLiteral("Plotvane did not close normally the last time it ran. %1 unsaved documents "
                                           "were found. Do you want to restore them?")
                                .arg(readable);
        // Enter, the reflex answer, keeps the user's work.
        restoring = main_.dialogs().question(&main_, question, {}, Dialogs::Answer::Yes);
    }
    std::vector<const Found*> unreadable;
    for (Found& copy : found) {
        if (copy.problem.isEmpty() && restoring)
            restore(copy);
        if (!copy.problem.isEmpty()) {
            unreadable.push_back(&copy);
            continue;
        }
        // Restored copies go once their windows' new copies are written; those the user did not want go now.
        post([base = copy.base] { JournalWriter::remove(base); });
    }
    if (!unreadable.empty())
        deleteOrSetAside(unreadable);
    for (const std::unique_ptr<QLockFile>& lock : runs) {
        const QString run = QFileInfo(lock->fileName()).path();
        lock->unlock();
        post([run] { QDir().rmdir(run); }); // kept while a copy that could not be moved is in it
    }
}

// Copies that cannot be read are named and, as the user answers, deleted or moved into a folder beside the run
// folders that is never looked at on start-up: either way they are not reported again.
void RecoveryJournal::deleteOrSetAside(const std::vector<const Found*>& copies) {
    const QString aside = folder_ + QLatin1Char('/') + unreadableFolder;
    QStringList problems;
    for (const Found* copy : copies)
        problems.append(copy->problem);
    const bool deleting = main_.dialogs().question(
        &main_, QStringLiteral("These recovery copies could not be read:\r\n\r\n%1\r\n\r\nDo you want to delete them? "
                               "If you answer No, they are moved to \"%2\" and not offered again.")
                    .arg(problems.join(QStringLiteral("\r\n")), aside));
    QStringList failures;
    for (const Found* copy : copies) {
        const QString run = QFileInfo(copy->base).path();
        const QString target = aside + QLatin1Char('/') + QFileInfo(run).fileName();
        if (!deleting && (!QDir().mkpath(target) || !QFile::setPermissions(aside, ownerOnly))) {
            failures.append(QStringLiteral("%1: the folder %2 cannot be made").arg(copy->base, target));
            continue;
        }
        for (const QString& suffix : {sidecarSuffix, contentSuffix}) {
            QFile file(copy->base + suffix);
            if (!file.exists())
                continue;
            const bool done = deleting ? file.remove()
                                       : file.rename(target + QLatin1Char('/') + QFileInfo(file.fileName()).fileName());
            if (!done)
                failures.append(QStringLiteral("%1: %2").arg(copy->base + suffix, file.errorString()));
        }
    }
    if (!failures.isEmpty())
        main_.dialogs().messageBox(&main_, (deleting ? QStringLiteral("These recovery copies could not be deleted:")
                                                     : QStringLiteral("These recovery copies could not be moved:")) +
                                               QStringLiteral("\r\n\r\n") + failures.join(QStringLiteral("\r\n")));
}

void RecoveryJournal::restore(Found& copy) {
    const QJsonObject& sidecar = copy.sidecar;
    const QString window = sidecar.value(QStringLiteral("window")).toString();
    QWidget* restored = nullptr;
    if (window == documentWindow) {
        frmDocument* document = main_.CreateDocumentWindow();
        const rtf::ReadResult read = document->loadRtf(copy.content);
        if (!read) {
            copy.problem = copy.base + contentSuffix + QStringLiteral(": ") + read.error;
            return;
        }
        const QString file = sidecar.value(QStringLiteral("file")).toString();
        document->setRecoveredFile(file);
        if (!file.isEmpty())
            document->rtfText()->setSource(
                {QFileInfo(file).canonicalFilePath(),
                 rtf::SkippedContent::fromInt(sidecar.value(QStringLiteral("left out")).toInt())});
        document->rtfText()->document()->setModified(true);
        // File > Save offers the folder and filter of the kind the document had.
        if (const QString kind = sidecar.value(QStringLiteral("kind")).toString(); !kind.isEmpty())
            main_.setDocumentKind(kind);
        restored = document;
    } else {
        const auto& open = main_.context().openWindow;
        QWidget* page = open ? open(main_, window) : nullptr;
        auto* boxes = dynamic_cast<JournaledBoxes*>(page);
        if (!boxes) {
            copy.problem = copy.base + sidecarSuffix + QStringLiteral(": Plotvane has no window named ") + window;
            return;
        }
        boxes->restoreTypedTexts(toTexts(sidecar.value(QStringLiteral("boxes")).toObject()));
        restored = page;
    }
    // Written now, before the old copy goes, so that there is always one.
    if (Entry* entry = entryOf(restored); entry && entry->timer.isActive())
        write(*entry);
}

} // namespace plotvane
