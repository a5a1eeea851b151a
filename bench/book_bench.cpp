// Game book benchmark, run on demand:
//
//     book_bench [--runs N] [--documents N] [--megabytes N] [--keep book.pdf]
//
// It writes 100 generated documents (GeneratedDocument.h, of 100 to 300 KB, 20 MB of RTF together) into the nine
// kind folders of a temporary program folder, then makes the game book of all of them as File > Export Game Book
// does (read, laid out and drawn one document at a time, the contents and bookmarks added, the file written whole),
// and compares it with its floor: printing one QTextDocument that already holds all of them (each from a new page)
// to a PDF file with QTextDocument::print, which lays the text out and draws it once. After one run of each that is
// not counted, the medians of N runs (3 by default), in turns, are compared:
//     book/floor             the book against the floor (target <= 1.5)
//     book/(read + floor)    the same, with the floor also reading the 100 files into its document
// and the peak memory of the process while the book is made (target <= 400 MB), measured before the floor's document
// is built. The book runs on this thread here; in the program it runs on a thread of its own. --keep copies the
// last book made to the path given, to look at.

#include "BenchSupport.h"
#include "core/DocumentKinds.h"
#include "core/WholeFile.h"
#include "export/GameBook.h"
#include "export/PdfPages.h"
#include "rtf/Rtf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace plotvane;

namespace {

double seconds(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// The documents, spread over the kinds, their sizes between a half and one and a half times the mean.
qint64 writeGame(const QString& base, int documents, qint64 totalBytes) {
    const std::span<const DocumentKind> kinds = documentKinds();
    qint64 written = 0;
    for (int i = 0; i < documents; ++i) {
        const DocumentKind& kind = kinds[i % kinds.size()];
        const qint64 mean = totalBytes / documents;
        const qint64 size = mean / 2 + mean * (i % 11) / 10;
        const QByteArray rtf = bench::generatedBigRtf(size);
        const QString folder = base + QLatin1Char('/') + kind.folder;
        QDir().mkpath(folder);
        const QString path =
            folder + QStringLiteral("/Document %1").arg(i + 1, 3, 10, QLatin1Char('0')) + kind.filterPattern.mid(1);
        if (!writeWholeFile(path, rtf).isEmpty())
            return -1;
        written += rtf.size();
    }
    return written;
}

// One document holding all of them, each from a new page, as the floor prints it.
std::unique_ptr<QTextDocument> allInOne(const QList<BookDocument>& documents) {
    auto all = std::make_unique<QTextDocument>();
    QTextCursor end(all.get());
    bool first = true;
    for (const BookDocument& document : documents) {
        QFile file(document.path);
        file.open(QIODevice::ReadOnly);
        QTextDocument one;
        rtf::read(file.readAll(), one);
        if (!first) {
            QTextBlockFormat breakBefore;
            breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            end.insertBlock(breakBefore);
        }
        first = false;
        end.insertFragment(QTextDocumentFragment(&one));
    }
    return all;
}

void printFloor(const QTextDocument& document, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(PdfPages::resolution); // as the book's

    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    document.print(&writer);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int runs = 3;
    int documents = 100;
    int megabytes = 20;
    QString keep;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--documents"))
            documents = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--megabytes"))
            megabytes = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--keep"))
            keep = args[++i];
    }

    QTemporaryDir folder;
    const QString base = folder.filePath(QStringLiteral("Plotvane"));
    const qint64 bytes = writeGame(base, documents, qint64(megabytes) * 1024 * 1024);
    if (bytes < 0) {
        std::fprintf(stderr, "the documents could not be written to %s\n", qPrintable(base));
        return 1;
    }
    const QList<BookDocument> found = bookDocuments(base);
    std::printf("%lld documents, %.1f MB of RTF\n", static_cast<long long>(found.size()), bytes / (1024.0 * 1024.0));

    const QString bookPath = folder.filePath(QStringLiteral("book.pdf"));
    const QString floorPath = folder.filePath(QStringLiteral("floor.pdf"));
    const auto makeTheBook = [&] {
        BookProgress progress;
        BookResult result = makeBook({QStringLiteral("Benchmark"), QDate::currentDate(), found}, progress);
        if (result.error.isEmpty())
            result.error = writeWholeFile(bookPath, result.pdf);
        if (!result.error.isEmpty() || !result.unreadable.isEmpty()) {
            std::fprintf(stderr, "the book failed: %s %s\n", qPrintable(result.error),
                         qPrintable(result.unreadable.join(QStringLiteral(", "))));
            std::exit(1);
        }
    };

    // The first book, not counted, gives the peak memory before anything else is held.
    const long before = bench::statusKilobytes("VmRSS");
    makeTheBook();
    const long peak = bench::statusKilobytes("VmHWM");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(bookPath, keep);
    }
    const double bookMb = QFileInfo(bookPath).size() / (1024.0 * 1024.0);

    std::unique_ptr<QTextDocument> all;
    const double readTime = seconds([&] { all = allInOne(found); });
    printFloor(*all, floorPath); // not counted

    // In turns, so that both meet the same load of the machine.
    std::vector<double> book;
    std::vector<double> floor;
    for (int run = 0; run < runs; ++run) {
        book.push_back(seconds(makeTheBook));
        floor.push_back(seconds([&] { printFloor(*all, floorPath); }));
    }

    const double bookTime = plotvane::bench::median(book);
    const double floorTime = plotvane::bench::median(floor);
    std::printf("book                 %8.2f s  (%.1f MB PDF)\n", bookTime, bookMb);
    std::printf("floor: print         %8.2f s  (%.1f MB PDF)\n", floorTime,
                QFileInfo(floorPath).size() / (1024.0 * 1024.0));
    std::printf("       read into one %8.2f s\n", readTime);
    std::printf("book/floor           %8.2f    (target <= 1.5)\n", bookTime / floorTime);
    std::printf("book/(read + floor)  %8.2f\n", bookTime / (readTime + floorTime));
    std::printf("peak memory          %8.1f MB (before the book: %.1f MB; target <= 400 MB)\n", peak / 1024.0,
                before / 1024.0);
    return 0;
}
