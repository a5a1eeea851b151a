// RTF codec benchmark, run on demand:
//
//     rtf_bench [path/to/big.rtf] [--runs N]     (--help shows this usage)
//
// It reads big.rtf (by default ../shared/rtf-corpus/big/big.rtf from the project root, the folder of the top
// CMakeLists.txt; without that file, a generated document of the same size and mix) into a QTextDocument, opens it with
// File > Open into a document window of the main window until the window shows it (offscreen), builds a generated
// document of the same size (characters, paragraphs, runs) directly through QTextCursor, reads that document back from
// its own RTF, writes both, runs Qt's HTML export and import on them and, when unrtf is installed, times `unrtf --text
// big.rtf`. It prints seconds, MB/s, peak memory and the ratios the codec is held to:
//     a/b  reading vs. the direct QTextCursor build (target <= 1.5)
//     o/a  File > Open into a window until shown vs. reading alone (target <= 1.5)
//     a/e  reading big.rtf vs. unrtf's text-only pass (target <= 0.5)
//     c/d  writing vs. toHtml of the same document (target <= 0.2), and writing at >= 100 MB/s
//     peak memory while reading vs. the finished document's size (target < 3)
// Every time is the best of N runs (3 by default).

#include "BenchSupport.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "rtf/Rtf.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

using namespace plotvane::bench;

// Starts a new peak: the kernel's high-water mark of resident memory drops to the current resident size.
bool resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

double megabytes(qint64 bytes) {
    return bytes / (1024.0 * 1024.0);
}

// The lengths of the runs of each paragraph.
using DocumentShape = std::vector<std::vector<int>>;

DocumentShape shapeOf(const QTextDocument& document) {
    DocumentShape shape;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        shape.emplace_back();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            shape.back().push_back(it.fragment().length());
    }
    return shape;
}

void printShape(const char* name, const DocumentShape& shape) {
    qint64 characters = 0;
    qint64 runs = 0;
    for (const std::vector<int>& paragraph : shape) {
        runs += qint64(paragraph.size());
        for (int length : paragraph)
            characters += length;
    }
    std::printf("%s: %lld characters, %zu paragraphs, %lld runs\n", name, static_cast<long long>(characters),
                shape.size(), static_cast<long long>(runs));
}

// A document made of paragraphs of formatted runs, held as plain data so that building it can be timed alone.
struct GeneratedDocument {
    struct Run {
        QString text;
        int format;
    };
    struct Paragraph {
        Qt::Alignment alignment;
        std::vector<Run> runs;
    };
    std::vector<Paragraph> paragraphs;
    std::vector<QTextCharFormat> formats;
};

GeneratedDocument generate(const DocumentShape& shape) {
    QRandomGenerator random(20240601);
    GeneratedDocument doc;
    const QString families[] = {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans"),
                                QStringLiteral("Liberation Mono")};
    for (int i = 0; i < 48; ++i) {
        QTextCharFormat f;
        f.setFontFamilies({families[i % 3]});
        f.setFontPointSize(10 + (i % 4) * 2);
        if (i & 4)
            f.setFontWeight(QFont::Bold);
        if (i & 8)
            f.setFontItalic(true);
        if (i & 16)
            f.setFontUnderline(true);
        if (i % 5 == 0)
            f.setForeground(QColor::fromRgb(random.generate() & 0xFFFFFF));
        doc.formats.push_back(f);
    }
    static const char* const words[] = {"evening", "model", "were", "when", "chapter", "is",   "by",
                                        "the",     "of",    "and",  "to",   "garden",  "room", "light"};
    static const QString accented[] = {QStringLiteral("M\u00e4dchen"),       QStringLiteral("gar\u00e7on"),
                                       QStringLiteral("na\u00efve"),         QStringLiteral("\u2014"),
                                       QStringLiteral("\u201cquoted\u201d"), QStringLiteral("\uc548\ub155")};
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};

    int previousFormat = -1;
    for (const std::vector<int>& lengths : shape) {
        GeneratedDocument::Paragraph& paragraph = doc.paragraphs.emplace_back();
        paragraph.alignment = alignments[random.bounded(4)];
        for (const int length : lengths) {
            QString text;
            text.reserve(length + 16);
            while (text.size() < length) {
                if (random.bounded(12) == 0)
                    text += accented[random.bounded(int(std::size(accented)))];
                else
                    text += QLatin1String(words[random.bounded(int(std::size(words)))]);
                text += QLatin1Char(' ');
            }
            text.truncate(length);
            int format = int(random.bounded(int(doc.formats.size())));
            if (format == previousFormat) // runs next to each other differ, as they do in the file
                format = (format + 1) % int(doc.formats.size());
            previousFormat = format;
            paragraph.runs.push_back({text, format});
        }
        previousFormat = -1;
    }
    return doc;
}

// The floor for any reader that fills a QTextDocument: the same document built straight through QTextCursor.
void buildDirectly(const GeneratedDocument& source, QTextDocument& document) {
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const GeneratedDocument::Paragraph& paragraph : source.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(paragraph.alignment);
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const GeneratedDocument::Run& run : paragraph.runs)
            cursor.insertText(run.text, source.formats[size_t(run.format)]);
    }
    cursor.endEditBlock();
}

struct ReadFigures {
    double seconds = 0;
    long peakKilobytes = -1;     // resident memory added at the peak of reading
    long documentKilobytes = -1; // resident memory the finished document holds
};

// Times reading `data` and measures memory on a first, untimed read into a fresh document.
ReadFigures measureRead(const QByteArray& data, int runs) {
    ReadFigures figures;
    {
        malloc_trim(0);
        const long before = statusKilobytes("VmRSS");
        const bool peakKnown = resetPeak();
        auto document = std::make_unique<QTextDocument>();
        if (!rtf::read(data, *document).ok)
            std::fprintf(stderr, "reading failed\n");
        if (peakKnown && before >= 0)
            figures.peakKilobytes = statusKilobytes("VmHWM") - before;
        malloc_trim(0); // what the reader freed is not the document's
        const long after = statusKilobytes("VmRSS");
        figures.documentKilobytes = after - before;
    }
    auto document = std::make_unique<QTextDocument>();
    figures.seconds = bestSeconds(
        runs, [&] { rtf::read(data, *document); }, [&] { document = std::make_unique<QTextDocument>(); });
    return figures;
}

void printRead(const char* name, qint64 bytes, const ReadFigures& f) {
    std::printf("%-44s %8.3f s  %7.1f MB/s", name, f.seconds, megabytes(bytes) / f.seconds);
    if (f.peakKilobytes >= 0 && f.documentKilobytes > 0)
        std::printf("  peak %6.1f MB, document %6.1f MB, peak/document %.2f", f.peakKilobytes / 1024.0,
                    f.documentKilobytes / 1024.0, double(f.peakKilobytes) / f.documentKilobytes);
    std::printf("\n");
}

// Files built to make a reader work hard, `units` repetitions of one pattern each. Reading one four times the size
// should take four times as long: the reader is linear in its input whatever the file holds.
struct HostileFile {
    const char* name;
    std::function<QByteArray(int units)> make;
};

std::vector<HostileFile> hostileFiles() {
    return {
        {"groups nested 19,999 deep, again and again",
         [](int units) {
             QByteArray data = "{\\rtf1 ";
             const QByteArray deep = QByteArray(19998, '{') + "x" + QByteArray(19998, '}');
             for (int i = 0; i < units / 2000; ++i)
                 data += deep;
             return data + "}";
         }},
        {"skipped destinations",
         [](int units) {
             QByteArray data = "{\\rtf1 ";
             for (int i = 0; i < units; ++i)
                 data += "{\\*\\x{\\y}}t";
             return data + "}";
         }},
        {"a code page per word",
         [](int units) {
             QByteArray data = "{\\rtf1 ";
             for (int i = 0; i < units; ++i)
                 data += "\\ansicpg" + QByteArray::number(i) + " \\'e9";
             return data + "}";
         }},
        {"a list table per paragraph",
         [](int units) {
             QByteArray data = "{\\rtf1 ";
             for (int i = 0; i < units / 4; ++i) {
                 const QByteArray n = QByteArray::number(i);
                 data += "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid" + n +
                         "}}{\\*\\listoverridetable{\\listoverride\\listid" + n + "\\ls" + n + "}}\\ls" + n +
                         " x\\par\\pard ";
             }
             return data + "}";
         }},
        {"a font per word",
         [](int units) {
             QByteArray table = "{\\rtf1{\\fonttbl";
             QByteArray text;
             for (int i = 0; i < units / 2; ++i) {
                 table += "{\\f" + QByteArray::number(i) + "\\fcharset" + QByteArray::number(i % 256) + " F" +
                          QByteArray::number(i) + ";}";
                 text += "\\f" + QByteArray::number(i) + " x\\'e9";
             }
             return table + "}" + text + "}";
         }},
        {"a colour per word",
         [](int units) {
             QByteArray table = "{\\rtf1{\\colortbl;";
             QByteArray text;
             for (int i = 0; i < units / 2; ++i) {
                 table += "\\red" + QByteArray::number(i % 256) + "\\green" + QByteArray::number(i / 256 % 256) +
                          "\\blue" + QByteArray::number(i / 65536) + ";";
                 text += "\\cf" + QByteArray::number(i + 1) + " x\\highlight" + QByteArray::number(i + 1) + " y";
             }
             return table + "}" + text + "}";
         }},
        {"old-style list on every paragraph",
         [](int units) {
             QByteArray data = "{\\rtf1 ";
             for (int i = 0; i < units / 2; ++i)
                 data += "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}x\\par ";
             return data + "}";
         }},
        {"table cells",
         [](int units) {
             QByteArray data = "{\\rtf1 ";
             for (int i = 0; i < units; ++i)
                 data += "\\intbl a\\cell\\cell b\\cell\\row ";
             return data + "}";
         }},
        {"unicode escapes and surrogates",
         [](int units) {
             QByteArray data = "{\\rtf1\\uc1 ";
             for (int i = 0; i < units; ++i)
                 data += "\\u-10179?\\u-8704?\\u233?\\u-10179?x";
             return data + "}";
         }},
        {"binary data",
         [](int units) {
             QByteArray data = "{\\rtf1 ";
             for (int i = 0; i < units; ++i)
                 data += "{\\pict\\bin16 {{{{}}}}\\\\\\}{}{}}";
             return data + "}";
         }},
    };
}

// File > Open of `path` in a fresh main window, timed from the menu command until the document window has painted
// what it shows; the main window is made and shown untimed before each run.
double measureOpen(const QString& path, int runs) {
    QTemporaryDir dir;
    BenchDialogs dialogs(path);
    plotvane::SettingsStore settings(dir.filePath(QStringLiteral("bench.conf")));
    std::unique_ptr<plotvane::frmMain> main;
    double best = bestSeconds(
        runs,
        [&] {
            main->findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
            QCoreApplication::processEvents();
            main->repaint();
        },
        [&] {
            main.reset();
            main = std::make_unique<plotvane::frmMain>(
                plotvane::AppContext{.dialogs = dialogs,
                                     .settings = settings,
                                     .programFolder = dir.path(),
                                     .dataFolder = dir.filePath(QStringLiteral("data"))});
            main->showMaximized();
            QCoreApplication::processEvents();
        });
    plotvane::frmDocument* window = main->activeDocument();
    if (!window || window->rtfText()->document()->isEmpty())
        std::fprintf(stderr, "opening big.rtf into a window failed\n");
    return best;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QString requestedPath = defaultBigPath();
    int runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            std::printf("usage: rtf_bench [path/to/big.rtf] [--runs N]\n"
                        "  Without a path it reads %s\n"
                        "  (../shared/rtf-corpus/big/big.rtf from the project root); without that file, a generated "
                        "document of the same size and mix. Every time is the best of N runs, 3 by default.\n",
                        qPrintable(defaultBigPath()));
            return 0;
        }
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            requestedPath = args[i];
    }

    const QString bigPath = bigDocumentOrGenerated(requestedPath);
    QFile bigFile(bigPath);
    if (bigPath.isEmpty() || !bigFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(bigPath.isEmpty() ? requestedPath : bigPath));
        return 2;
    }
    const QByteArray big = bigFile.readAll();

    std::printf("RTF codec benchmark, best of %d runs\n\n", runs);

    // (a) big.rtf
    QTextDocument bigDocument;
    rtf::read(big, bigDocument); // warm-up, and the shape the generated document copies
    const DocumentShape shape = shapeOf(bigDocument);
    std::printf("big.rtf%s: %.1f MB; ", bigPath == requestedPath ? "" : " (a generated stand-in)",
                megabytes(big.size()));
    printShape("its document", shape);
    const ReadFigures readBig = measureRead(big, runs);
    const double openBig = measureOpen(bigPath, runs);

    // (b) the generated document, built directly
    const GeneratedDocument generated = generate(shape);
    // Every timed build and read fills a new document, as loading a file does.
    auto direct = std::make_unique<QTextDocument>();
    const double build = bestSeconds(
        runs, [&] { buildDirectly(generated, *direct); }, [&] { direct = std::make_unique<QTextDocument>(); });
    // and big.rtf's own runs, built the same way
    double buildBig = 0;
    {
        GeneratedDocument copy;
        for (QTextBlock block = bigDocument.begin(); block.isValid(); block = block.next()) {
            GeneratedDocument::Paragraph& paragraph = copy.paragraphs.emplace_back();
            paragraph.alignment = block.blockFormat().alignment();
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                copy.formats.push_back(it.fragment().charFormat());
                paragraph.runs.push_back({it.fragment().text(), int(copy.formats.size() - 1)});
            }
        }
        auto rebuilt = std::make_unique<QTextDocument>();
        buildBig = bestSeconds(
            runs, [&] { buildDirectly(copy, *rebuilt); }, [&] { rebuilt = std::make_unique<QTextDocument>(); });
    }
    const QByteArray generatedRtf = rtf::write(*direct);
    std::printf("generated: %.1f MB of RTF; ", megabytes(generatedRtf.size()));
    printShape("its document", shapeOf(*direct));
    std::printf("\n");

    const ReadFigures readGenerated = measureRead(generatedRtf, runs);

    // (c) writing
    QByteArray out;
    const double writeGenerated = bestSeconds(runs, [&] { out = rtf::write(*direct); });
    const qint64 generatedOut = out.size();
    const double writeBig = bestSeconds(runs, [&] { out = rtf::write(bigDocument); });
    const qint64 bigOut = out.size();

    // (d) Qt's own rich-text path
    QString html;
    const double toHtmlGenerated = bestSeconds(runs, [&] { html = direct->toHtml(); });
    QTextDocument fromHtml;
    const double setHtmlGenerated = bestSeconds(std::min(runs, 2), [&] { fromHtml.setHtml(html); });
    const double toHtmlBig = bestSeconds(runs, [&] { html = bigDocument.toHtml(); });
    html.clear();

    // (e) unrtf
    double unrtf = 0;
    if (!QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty()) {
        unrtf = bestSeconds(runs, [&] {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), bigPath});
            process.waitForFinished(-1);
        });
    }

    std::printf("%-44s %8s    %s\n", "", "time", "speed");
    printRead("(a)  rtf::read big.rtf", big.size(), readBig);
    std::printf("%-44s %8.3f s\n", "(o)  File > Open of big.rtf, window shown", openBig);
    printRead("(a') rtf::read generated", generatedRtf.size(), readGenerated);
    std::printf("%-44s %8.3f s\n", "(b)  direct QTextCursor build of generated", build);
    std::printf("%-44s %8.3f s\n", "(b') the same for big.rtf's own runs", buildBig);
    std::printf("%-44s %8.3f s  %7.1f MB/s\n", "(c)  rtf::write generated", writeGenerated,
                megabytes(generatedOut) / writeGenerated);
    std::printf("%-44s %8.3f s  %7.1f MB/s\n", "(c') rtf::write big.rtf's document", writeBig,
                megabytes(bigOut) / writeBig);
    std::printf("%-44s %8.3f s\n", "(d)  toHtml generated", toHtmlGenerated);
    std::printf("%-44s %8.3f s\n", "(d)  setHtml generated", setHtmlGenerated);
    std::printf("%-44s %8.3f s\n", "(d') toHtml big.rtf's document", toHtmlBig);
    if (unrtf > 0)
        std::printf("%-44s %8.3f s\n", "(e)  unrtf --text big.rtf", unrtf);
    else
        std::printf("(e)  unrtf: not run (no unrtf)\n");

    std::printf("\nhostile files, read at two sizes (time ratio 4.0 for 4 times the size means linear)\n");
    for (const HostileFile& hostile : hostileFiles()) {
        const QByteArray small = hostile.make(40000);
        const QByteArray large = hostile.make(160000);
        auto document = std::make_unique<QTextDocument>();
        const auto readOnce = [&](const QByteArray& data) {
            return bestSeconds(
                runs, [&] { rtf::read(data, *document); }, [&] { document = std::make_unique<QTextDocument>(); });
        };
        const double smallSeconds = readOnce(small);
        const double largeSeconds = readOnce(large);
        std::printf("  %-44s %6.2f MB %7.3f s, %6.2f MB %7.3f s, ratio %4.1f for %4.1f times the size\n", hostile.name,
                    megabytes(small.size()), smallSeconds, megabytes(large.size()), largeSeconds,
                    largeSeconds / smallSeconds, double(large.size()) / small.size());
    }

    std::printf("\nratios (target)\n");
    std::printf("  a/b   read big.rtf / direct build            %6.2f  (<= 1.5)\n", readBig.seconds / build);
    std::printf("  a/b'  read big.rtf / direct build of its runs %5.2f\n", readBig.seconds / buildBig);
    std::printf("  o/a   open big.rtf in a window / read it     %6.2f  (<= 1.5)\n", openBig / readBig.seconds);
    std::printf("  a'/b  read generated / direct build          %6.2f  (<= 1.5)\n", readGenerated.seconds / build);
    if (unrtf > 0)
        std::printf("  a/e   read big.rtf / unrtf --text            %6.2f  (<= 0.5)\n", readBig.seconds / unrtf);
    std::printf("  c/d   write generated / toHtml generated     %6.2f  (<= 0.2)\n", writeGenerated / toHtmlGenerated);
    std::printf("  c'/d' write big.rtf's doc / its toHtml       %6.2f  (<= 0.2)\n", writeBig / toHtmlBig);
    if (readBig.peakKilobytes >= 0 && readBig.documentKilobytes > 0)
        std::printf("  peak memory reading big.rtf / document       %6.2f  (< 3)\n",
                    double(readBig.peakKilobytes) / readBig.documentKilobytes);
    if (readGenerated.peakKilobytes >= 0 && readGenerated.documentKilobytes > 0)
        std::printf("  peak memory reading generated / document     %6.2f  (< 3)\n",
                    double(readGenerated.peakKilobytes) / readGenerated.documentKilobytes);
    return 0;
}
