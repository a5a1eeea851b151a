// Spelling benchmark, run on demand:
//
//     spelling_bench [path/to/big.rtf] [--runs N] [--chars N] [--every MS] [--pages N]
//
// It opens big.rtf (by default ../shared/rtf-corpus/big/big.rtf from the project root, about 10 MB, English with
// French and German words) in two main windows of one run: one checks spelling as the user types with the system's
// English (United States) dictionary, the other has it turned off. For each it measures
//     open     File > Open until the window has painted the opened document (target on/off <= 1.1)
//     stall    the longest event-loop stall while typing 1,000 characters in the middle, a key every 10 ms, measured
//              as in journal_bench (target on/off <= 1.2), and beside it the 99th percentile of the gaps, which one
//              stray gap (in either window) does not move
//     page     scrolling through the document a page at a time, the two windows taking turns page by page: the
//              scroll and the paint of the new page, per page (target on/off <= 1.2); between pages the event loop
//              runs until the window is idle again, which is when spelling checks the paragraphs near those shown
//              and places their marks. That idle work is reported beside it.
//     memory   resident memory added by opening the document, typing and scrolling through all of it, with the
//              dictionary loaded and every paragraph checked (target: at most 40 MB more with spelling on)
// Each run reopens the document in both windows (so no paragraph is checked yet when a run scrolls), types into
// both in turns and scrolls them; after one run that is not counted (it measures the memory, each window scrolling
// alone), the medians of N runs (3 by default) are compared. It also counts the document's change signals while
// scrolling: the marks are painted over the box, the document stays as it is, so the recovery journal, which
// follows those signals, sees nothing.

#include "BenchSupport.h"
#include "platform/SettingsStore.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"
#include "spelling/Spelling.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using plotvane::frmDocument;
using plotvane::frmMain;
using plotvane::RichTextBox;

double megabytes(long kilobytes) {
    return kilobytes / 1024.0;
}

// Lets the window finish what it has to do (painting, checking in idle time), for at most `ms`.
void settle(int ms = 200) {
    QApplication::processEvents(QEventLoop::AllEvents, ms);
}

// File > Open into the window's document, until the document has been painted. Returns seconds.
double open(frmMain& main, frmDocument& document) {
    QElapsedTimer timer;
    timer.start();
    main.mnuFileOpen_Click();
    document.rtfText()->viewport()->repaint();
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e9;
}

// Types `count` characters at the caret, one every `everyMs`, and returns the longest time the event loop could not
// run meanwhile (a probe due every millisecond notes the longest gap between its runs), in ms.
// The gaps between the runs of a probe timer due every millisecond while typing: the longest, and the 99th
// percentile, which one stray gap does not move.
struct Stalls {
    double longestMs = 0;
    double p99Ms = 0;
};

Stalls typeAtPace(RichTextBox* box, int count, int everyMs) {
    std::vector<double> gaps;
    QEventLoop loop;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceProbe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (sinceProbe.isValid())
            gaps.push_back(sinceProbe.nsecsElapsed() / 1e6 - 1.0);
        sinceProbe.start();
    });
    QTimer keys;
    keys.setTimerType(Qt::PreciseTimer);
    int typed = 0;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        plotvane::bench::typeLetter(box, typed);
        if (++typed == count)
            loop.quit();
    });
    probe.start(1);
    keys.start(everyMs);
    loop.exec();
    if (gaps.empty())
        return {};
    std::sort(gaps.begin(), gaps.end());
    return {gaps.back(), gaps[gaps.size() * 99 / 100]};
}

// The time each page took to show (the scroll and the paint), and the idle work after it, in ms.
struct Scrolling {
    std::vector<double> pageMs;
    double idleMs = 0;
};

// Scrolls every box from the top to the end (or `most` pages) a page at a time, the boxes taking turns at each page
// (so that the machine's changing load falls on all of them alike). After each page the event loop runs until the
// window is idle again.
std::vector<Scrolling> scrollThrough(const std::vector<RichTextBox*>& boxes, int most) {
    std::vector<Scrolling> result(boxes.size());
    for (RichTextBox* box : boxes)
        box->verticalScrollBar()->setValue(0);
    settle();
    QElapsedTimer timer;
    for (int page = 0; page < most; ++page) {
        bool moved = false;
        for (size_t turn = 0; turn < boxes.size(); ++turn) {
            const size_t i = (page + turn) % boxes.size();
            QScrollBar* bar = boxes[i]->verticalScrollBar();
            if (bar->value() >= bar->maximum())
                continue;
            moved = true;
            timer.start();
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            boxes[i]->viewport()->repaint();
            result[i].pageMs.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            settle(50);
            result[i].idleMs += timer.nsecsElapsed() / 1e6;
        }
        if (!moved)
            break;
    }
    return result;
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0 : sum / double(values.size());
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 3;
    int chars = 1000;
    int everyMs = 10;
    int pages = 1000000;
    const QString path = plotvane::bench::bigDocumentArguments(
        {{"--runs", &runs}, {"--chars", &chars}, {"--every", &everyMs}, {"--pages", &pages}});
    if (path.isEmpty())
        return 2;

    QTemporaryDir dir;
    plotvane::bench::BenchDialogs dialogs(path);
    plotvane::SettingsStore settingsOn(dir.filePath(QStringLiteral("on.conf")));
    plotvane::SettingsStore settingsOff(dir.filePath(QStringLiteral("off.conf")));
    settingsOff.setValue(QStringLiteral("Spelling"), QStringLiteral("CheckAsYouType"), QStringLiteral("0"));
    const QString data = dir.filePath(QStringLiteral("data"));
    frmMain on({.dialogs = dialogs, .settings = settingsOn, .programFolder = dir.path(), .dataFolder = data});
    frmMain off({.dialogs = dialogs, .settings = settingsOff, .programFolder = dir.path(), .dataFolder = data});
    frmMain* mains[2] = {&on, &off};
    const char* names[2] = {"on", "off"};
    frmDocument* documents[2] = {};
    int changes[2] = {}; // the document's change signals while scrolling
    bool scrolling = false;

    std::vector<double> opens[2];
    std::vector<double> stalls[2];
    std::vector<double> stalls99[2];
    std::vector<double> perPage[2];
    std::vector<double> pageMedians[2];
    std::vector<double> idlePerPage[2];
    double memory[2] = {};
    int pagesScrolled = 0; // by each window, in every run

    for (int run = 0; run <= runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            // The window that goes first takes turns, except in the first run, which measures memory: spelling off
            // first, so that what is already there when the second window opens is the same for both.
            const int mode = run == 0 ? 1 - turn : (run + turn) % 2;
            frmMain& main = *mains[mode];
            const long before = plotvane::bench::statusKilobytes("VmRSS");
            if (run == 0) {
                main.resize(1024, 768);
                main.show();
                documents[mode] = main.CreateDocumentWindow();
            }
            main.activateWindow();
            const double opened = open(main, *documents[mode]);
            RichTextBox* box = documents[mode]->rtfText();
            QObject::connect(box->document(), &QTextDocument::contentsChange, [&, mode] {
                if (scrolling)
                    ++changes[mode];
            });
            if (mode == 0) {
                // The dictionary loads on a thread of its own while the document opens; the runs measure checking
                // itself, so it must be there.
                QElapsedTimer waited;
                waited.start();
                while (!main.spelling().ready() && waited.elapsed() < 30000)
                    settle(10);
                if (!main.spelling().ready()) {
                    std::fprintf(stderr, "spelling_bench: spelling did not start (is hunspell-en-us installed?)\n");
                    return 1;
                }
            }
            settle();

            const int middle = box->document()->characterCount() / 2;
            box->setFocus();
            QTextCursor caret(box->document());
            caret.setPosition(middle);
            box->setTextCursor(caret);
            box->ensureCursorVisible();
            settle();
            const Stalls stall = typeAtPace(box, chars, everyMs);
            QTextCursor typed(box->document());
            typed.setPosition(middle);
            typed.setPosition(middle + chars, QTextCursor::KeepAnchor);
            typed.removeSelectedText();
            settle();

            if (run == 0) {
                // The memory each adds, scrolling through it alone.
                scrolling = true;
                const Scrolling scrolled = scrollThrough({box}, pages).front();
                scrolling = false;
                pagesScrolled += mode == 0 ? int(scrolled.pageMs.size()) : 0;
                memory[mode] = megabytes(plotvane::bench::statusKilobytes("VmRSS") - before);
                std::printf("%-3s first run: opened %s in %.2f s, %d characters; %d pages; memory added %.1f MB\n",
                            names[mode], qPrintable(QFileInfo(path).fileName()), opened,
                            box->document()->characterCount(), int(scrolled.pageMs.size()), memory[mode]);
                std::fflush(stdout);
                continue;
            }
            opens[mode].push_back(opened);
            stalls[mode].push_back(stall.longestMs);
            stalls99[mode].push_back(stall.p99Ms);
        }
        if (run == 0)
            continue;
        scrolling = true;
        const std::vector<Scrolling> scrolled =
            scrollThrough({documents[0]->rtfText(), documents[1]->rtfText()}, pages);
        scrolling = false;
        pagesScrolled += int(scrolled[0].pageMs.size());
        for (int mode = 0; mode < 2; ++mode) {
            perPage[mode].push_back(mean(scrolled[mode].pageMs));
            pageMedians[mode].push_back(plotvane::bench::median(scrolled[mode].pageMs));
            idlePerPage[mode].push_back(scrolled[mode].idleMs /
                                        double(std::max<size_t>(1, scrolled[mode].pageMs.size())));
        }
    }

    const auto row = [](const char* what, double onValue, double offValue, const char* unit, double target) {
        const double ratio = onValue / offValue;
        std::printf("%-34s %10.2f %-3s %10.2f %-3s %7.2f   target <= %.1f: %s\n", what, onValue, unit, offValue, unit,
                    ratio, target, ratio <= target ? "met" : "NOT met");
    };
    std::printf("\nmedians of %d runs            spelling on        spelling off   on/off\n", runs);
    row("File > Open until shown", plotvane::bench::median(opens[0]), plotvane::bench::median(opens[1]), "s", 1.1);
    row("longest stall typing (ms)", plotvane::bench::median(stalls[0]), plotvane::bench::median(stalls[1]), "ms", 1.2);
    std::printf("%-34s %10.2f ms  %10.2f ms  %7.2f   (steadier than the longest: one stray gap does not move it)\n",
                "99th-percentile gap typing", plotvane::bench::median(stalls99[0]),
                plotvane::bench::median(stalls99[1]),
                plotvane::bench::median(stalls99[0]) / plotvane::bench::median(stalls99[1]));
    row("scroll and paint, per page (mean)", plotvane::bench::median(perPage[0]), plotvane::bench::median(perPage[1]),
        "ms", 1.2);
    row("scroll and paint, per page (median)", plotvane::bench::median(pageMedians[0]),
        plotvane::bench::median(pageMedians[1]), "ms", 1.2);
    std::printf("%-34s %10.2f ms  %10.2f ms   (checking nearby paragraphs, in idle time)\n", "idle work after a page",
                plotvane::bench::median(idlePerPage[0]), plotvane::bench::median(idlePerPage[1]));
    const double more = memory[0] - memory[1];
    std::printf("%-34s %10.1f MB  %10.1f MB   %+.1f MB   target <= +40 MB: %s\n", "memory added (first run)", memory[0],
                memory[1], more, more <= 40 ? "met" : "NOT met");
    std::printf("document change signals while scrolling (%d pages with spelling on): on %d, off %d\n", pagesScrolled,
                changes[0], changes[1]);
    return 0;
}
