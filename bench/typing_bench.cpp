// Typing benchmark, run on demand:
//
//     typing_bench [path/to/big.rtf] [--runs N] [--chars N]
//
// It opens big.rtf (by default ../shared/rtf-corpus/big/big.rtf from the project root, about 10 MB; without that file,
// a generated document of the same size and mix) through File > Open into a document window, and types 1,000 characters
// (one key press and release each, the event loop running after every key, as when a user types) with the caret at the
// start, the middle and the end of the document, in turns with the toolbar following the selection, as it does in every
// document window, and with that tracking cut off. Both modes are measured in the same window: a second window of
// the same document pays for Qt laying out again what the first one changed, and would measure the windows instead of
// the tracking. It prints the time per character for each mode and their ratio:
//     on/off  typing with the toolbar following the selection vs. without (target <= 1.2)
// Then, in the same way and window, typing with the status bar's word count kept up to date against typing with the
// word count turned off (the count of the whole text finished before each run with it on):
//     on/off  typing with the word count vs. without (target <= 1.1)
// Every time is the best of N runs (3 by default) after one run that is not counted; the typed text is removed
// again after each run.

#include "BenchSupport.h"
#include "shell/WordCount.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Types `count` characters at the caret as key presses and releases, letting the event loop run after each.
// Returns seconds.
double typeCharacters(plotvane::RichTextBox* box, int count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        plotvane::bench::typeLetter(box, i);
        QApplication::processEvents();
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 3;
    int chars = 1000;
    const QString path = plotvane::bench::bigDocumentArguments({{"--runs", &runs}, {"--chars", &chars}});
    if (path.isEmpty())
        return 2;

    plotvane::bench::BenchWindow window(path);
    const double opening = window.open();
    plotvane::frmMain& main = window.main;
    plotvane::frmDocument* document = window.document;
    plotvane::RichTextBox* box = window.box();
    std::printf("opened %s: %.2f s, %d characters\n", qPrintable(QFileInfo(path).fileName()), opening,
                box->document()->characterCount());
    const auto track = [&](bool on) {
        QObject::disconnect(box, &QTextEdit::cursorPositionChanged, &main, nullptr);
        QObject::disconnect(box, &QTextEdit::selectionChanged, &main, nullptr);
        if (on)
            main.followSelection(*document);
    };

    struct Place {
        const char* name;
        double fraction;
    };
    const Place places[] = {{"start", 0.0}, {"middle", 0.5}, {"end", 1.0}};
    std::printf("\n%-8s %16s %16s %8s\n", "caret", "tracking on", "tracking off", "on/off");
    bool withinTarget = true;
    for (const Place& place : places) {
        double best[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
        for (int run = 0; run <= runs; ++run) {
            for (int mode = 0; mode < 2; ++mode) {
                track(mode == 0);
                const int last = box->document()->characterCount() - 1;
                const int at = int(last * place.fraction);
                QTextCursor caret(box->document());
                caret.setPosition(at);
                box->setTextCursor(caret);
                box->ensureCursorVisible();
                QApplication::processEvents();

                const double seconds = typeCharacters(box, chars);
                if (run > 0) // the first run of each window and place warms it up
                    best[mode] = std::min(best[mode], seconds);

                QTextCursor typed(box->document());
                typed.setPosition(at);
                typed.setPosition(at + chars, QTextCursor::KeepAnchor);
                typed.removeSelectedText();
            }
        }
        const double on = best[0] / chars * 1e6;
        const double off = best[1] / chars * 1e6;
        const double ratio = on / off;
        withinTarget = withinTarget && ratio <= 1.2;
        std::printf("%-8s %13.1f us %13.1f us %8.2f\n", place.name, on, off, ratio);
    }
    std::printf("\nper character, best of %d runs of %d characters; target on/off <= 1.2: %s\n", runs, chars,
                withinTarget ? "met" : "NOT met");

    // The word count, on and off in turns in the same window, the toolbar following the selection in both.
    track(true);
    auto* words = box->findChild<plotvane::WordCount*>(QString(), Qt::FindDirectChildrenOnly);
    std::printf("\n%-8s %16s %16s %8s\n", "caret", "word count on", "word count off", "on/off");
    bool countWithinTarget = true;
    for (const Place& place : places) {
        double best[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
        for (int run = 0; run <= runs; ++run) {
            for (int mode = 0; mode < 2; ++mode) {
                words->setEnabled(mode == 0);
                while (mode == 0 && !words->isComplete())
                    QApplication::processEvents(QEventLoop::AllEvents, 5);
                const int last = box->document()->characterCount() - 1;
                const int at = int(last * place.fraction);
                QTextCursor caret(box->document());
                caret.setPosition(at);
                box->setTextCursor(caret);
                box->ensureCursorVisible();
                QApplication::processEvents();

                const double seconds = typeCharacters(box, chars);
                if (run > 0)
                    best[mode] = std::min(best[mode], seconds);

                QTextCursor typed(box->document());
                typed.setPosition(at);
                typed.setPosition(at + chars, QTextCursor::KeepAnchor);
                typed.removeSelectedText();
            }
        }
        const double on = best[0] / chars * 1e6;
        const double off = best[1] / chars * 1e6;
        const double ratio = on / off;
        countWithinTarget = countWithinTarget && ratio <= 1.1;
        std::printf("%-8s %13.1f us %13.1f us %8.2f\n", place.name, on, off, ratio);
    }
    words->setEnabled(true);
    std::printf("\nper character, best of %d runs of %d characters; target on/off <= 1.1: %s\n", runs, chars,
                countWithinTarget ? "met" : "NOT met");
    return 0;
}
