// Find bar benchmark, run on demand:
//
//     findbar_bench [path/to/big.rtf] [--runs N] [--every MS]
//
// It opens big.rtf (by default ../shared/rtf-corpus/big/big.rtf from the project root, about 10 MB; without that file,
// a generated document of the same size and mix) through File > Open, caret at the start, opens Edit > Replace and
// types words into the find box at a typist's pace (a key every 100 ms): a frequent one ("the"), a less frequent one
// ("window") and one the text does not hold ("lighthouse"), so that each keystroke finds again, counts again and
// marks the matches shown. It measures the longest event-loop stall meanwhile, until the count of the last word
// shows: the longest time the program's thread could not attend to its event loop. The baseline, in the same run
// and window, is the same word typed at the same pace into the bar's replace box, which starts no search. After one
// run that is not counted, the medians of N runs (5 by default) are printed with their ratio; the target is a
// longest stall of at most 50 ms while finding. It also prints how long the count took to show after the last key.
//
// Then the same window holds documents that are hard on the find bar, each measured the same way against a baseline
// in the same run: one paragraph of 300 KB and one of 1 MB (lines joined by line breaks, \line), with "e" and
// "shore" typed into the find box against the replace box, then ten Page Downs a key every 100 ms with the matches
// of "e" marked against the same keys with the find bar closed; and regular expressions that backtrack for long
// ("(a|aa)+e" over 400 lines of a's, "(\w+\s?)+\?" over big.rtf), typed into the find box against the replace box,
// then ten Page Downs with their matches marked against the bar closed.
//
// Then Replace All over the same document with a regular expression that backtracks ("(\w+\s?)+\?"), against Replace
// All of a frequent plain word: the time each takes (medians, each undone after), and how soon the program is back
// after Cancel is clicked one second into the regular expression's Replace All, with the document as it was.

#include "BenchSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void replaceAllBench(plotvane::bench::BenchWindow& window, int runs);

struct Typing {
    double longestStallMs = 0;
    double shownAfterMs = 0; // from the last key until the status shows the count
};

// Calls `act` with 0, 1, ... `steps` - 1, one every `everyMs`, then waits until `done()` or 10 s; a probe timer due
// every millisecond notes the longest gap between its runs.
Typing paced(int steps, int everyMs, const std::function<void(int)>& act, const std::function<bool()>& done) {
    Typing result;
    QEventLoop loop;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceProbe;
    QElapsedTimer sinceLastKey;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (sinceProbe.isValid())
            result.longestStallMs = std::max(result.longestStallMs, sinceProbe.nsecsElapsed() / 1e6 - 1.0);
        sinceProbe.start();
        if (sinceLastKey.isValid() && (done() || sinceLastKey.elapsed() > 10000)) {
            result.shownAfterMs = sinceLastKey.nsecsElapsed() / 1e6;
            loop.quit();
        }
    });
    QTimer keys;
    keys.setTimerType(Qt::PreciseTimer);
    int typed = 0;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        act(typed);
        if (++typed == steps) {
            keys.stop();
            sinceLastKey.start();
        }
    });
    probe.start(1);
    keys.start(everyMs);
    loop.exec();
    return result;
}

// Types `word` into `box`, one key every `everyMs`, then waits until `done()` or 10 s; the longest stall meanwhile.
Typing typeWord(QLineEdit* box, const QString& word, int everyMs, const std::function<bool()>& done) {
    return paced(
        int(word.size()), everyMs, [&](int typed) { QTest::keyClick(box, word.at(typed).toLatin1()); }, done);
}

// The find bar's controls in the bench window.
struct Bar {
    QLineEdit* txtFind;
    QLineEdit* txtReplace;
    QLabel* status;
    QCheckBox* chkRegex;
};

// With the caret at the start of `box` and empty boxes, `word` typed into the find box (mode 0) or into the replace
// box (mode 1), until the status says something, for a find; the longest stall.
double typingStall(plotvane::frmMain& main, plotvane::RichTextBox* box, const Bar& bar, const QString& word, int mode,
                   int everyMs) {
    box->setTextCursor(QTextCursor(box->document()));
    main.findChild<QAction*>(QStringLiteral("mnuEditReplace"))->trigger();
    bar.txtFind->clear();
    bar.txtReplace->clear();
    bar.status->clear();
    QLineEdit* target = mode == 0 ? bar.txtFind : bar.txtReplace;
    target->setFocus();
    QTest::qWait(300);
    return typeWord(target, word, everyMs, [&] { return mode == 1 || !bar.status->text().isEmpty(); }).longestStallMs;
}

// From the start of `box`, ten Page Downs, one every `everyMs`, with `word` in the find box and its matches marked
// (mode 0) or with the find bar closed (mode 1), and 300 ms after the last; the longest stall.
double pagingStall(plotvane::frmMain& main, plotvane::RichTextBox* box, const Bar& bar, const QString& word, int mode,
                   int everyMs) {
    box->setTextCursor(QTextCursor(box->document()));
    box->setFocus();
    if (mode == 0) {
        main.findChild<QAction*>(QStringLiteral("mnuEditReplace"))->trigger();
        bar.txtFind->clear();
        bar.status->clear();
        QTest::keyClicks(bar.txtFind, word);
        if (!QTest::qWaitFor([&] { return !bar.status->text().isEmpty(); }, 10000))
            std::fprintf(stderr, "%s: the find bar said nothing in 10 s\n", qPrintable(word));
        box->setTextCursor(QTextCursor(box->document()));
        box->setFocus();
    } else {
        QTest::keyClick(bar.txtFind, Qt::Key_Escape);
    }
    QTest::qWait(500);
    QElapsedTimer sinceLast;
    return paced(
               10, everyMs,
               [&](int step) {
                   QTest::keyClick(box, Qt::Key_PageDown);
                   if (step == 9)
                       sinceLast.start();
               },
               [&] { return sinceLast.isValid() && sinceLast.elapsed() >= 300; })
        .longestStallMs;
}

// The medians of `runs` runs (after one not counted) of `measure` in mode 0 and in mode 1, printed as a row; whether
// the first is within the 50 ms target.
bool row(const QString& label, int runs, const std::function<double(int mode)>& measure) {
    std::vector<double> stalls[2];
    for (int run = 0; run <= runs; ++run) {
        for (int mode = 0; mode < 2; ++mode) {
            const double stall = measure(mode);
            if (run > 0)
                stalls[mode].push_back(stall);
        }
    }
    const double finding = plotvane::bench::median(stalls[0]);
    const double baseline = plotvane::bench::median(stalls[1]);
    std::printf("%-44s %15.1f ms %15.1f ms %8.2f\n", qPrintable(label), finding, baseline,
                finding / std::max(baseline, 0.1));
    return finding <= 50;
}

// 400 paragraphs of a's with "ae" at their ends, over which "(a|aa)+e" backtracks until PCRE's match limit.
QByteArray linesOfAs() {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 ";
    for (int i = 0; i < 400; ++i)
        rtf += QByteArray(60, 'a') + " x ae\\par\n";
    return rtf + "}";
}

// The long paragraphs and the backtracking regular expressions, in `window`, which holds big.rtf from `bigPath`;
// whether every stall was within the target.
bool hardDocuments(plotvane::bench::BenchWindow& window, const QString& bigPath, int runs, int everyMs) {
    plotvane::frmMain& main = window.main;
    plotvane::RichTextBox* box = window.box();
    const Bar bar{main.findChild<QLineEdit*>(QStringLiteral("txtFind")),
                  main.findChild<QLineEdit*>(QStringLiteral("txtReplace")),
                  main.findChild<QLabel*>(QStringLiteral("lblFindStatus")),
                  main.findChild<QCheckBox*>(QStringLiteral("chkRegex"))};
    const auto load = [&](const QByteArray& rtf) {
        QTest::keyClick(bar.txtFind, Qt::Key_Escape);
        window.document->loadRtf(rtf);
        QTest::qWait(2000); // laid out, counted
    };
    bool withinTarget = true;
    std::printf("\n%-44s %18s %18s %8s\n", "case", "stall, finding", "stall, baseline", "ratio");
    for (const qint64 bytes : {300 * 1024, 1024 * 1024}) {
        load(plotvane::bench::generatedLongParagraphRtf(bytes));
        const QString size = QStringLiteral("one paragraph of %1 KB").arg(bytes / 1024);
        std::printf("%s: %d characters in %d paragraph(s)\n", qPrintable(size), box->document()->characterCount(),
                    box->document()->blockCount());
        bar.chkRegex->setChecked(false);
        for (const QString& word : {QStringLiteral("e"), QStringLiteral("shore")})
            withinTarget = row(QStringLiteral("%1, typing \"%2\"").arg(size, word), runs,
                               [&](int mode) { return typingStall(main, box, bar, word, mode, everyMs); }) &&
                           withinTarget;
        withinTarget = row(QStringLiteral("%1, Page Down, \"e\" marked").arg(size), runs,
                           [&](int mode) { return pagingStall(main, box, bar, QStringLiteral("e"), mode, everyMs); }) &&
                       withinTarget;
    }
    QFile big(bigPath);
    const std::pair<QByteArray, QString> backtracking[] = {
        {linesOfAs(), QStringLiteral("(a|aa)+e")},
        {big.open(QIODevice::ReadOnly) ? big.readAll() : QByteArray(), QStringLiteral("(\\w+\\s?)+\\?")}};
    for (const auto& [rtf, pattern] : backtracking) {
        load(rtf);
        main.findChild<QAction*>(QStringLiteral("mnuEditReplace"))->trigger();
        bar.chkRegex->setChecked(true);
        const QString where = pattern.startsWith(QLatin1String("(a")) ? QStringLiteral("400 lines of a's")
                                                                      : QFileInfo(bigPath).fileName();
        withinTarget = row(QStringLiteral("%1 over %2, typing").arg(pattern, where), runs,
                           [&](int mode) { return typingStall(main, box, bar, pattern, mode, everyMs); }) &&
                       withinTarget;
        withinTarget = row(QStringLiteral("%1 over %2, Page Down").arg(pattern, where), runs,
                           [&](int mode) { return pagingStall(main, box, bar, pattern, mode, everyMs); }) &&
                       withinTarget;
    }
    bar.chkRegex->setChecked(false);
    std::printf("\nlongest event-loop stall, median of %d runs; target <= 50 ms: %s\n", runs,
                withinTarget ? "met" : "NOT met");
    return withinTarget;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    int everyMs = 100;
    const QString path = plotvane::bench::bigDocumentArguments({{"--runs", &runs}, {"--every", &everyMs}});
    if (path.isEmpty())
        return 2;

    plotvane::bench::BenchWindow window(path);
    window.open();
    plotvane::frmMain& main = window.main;
    plotvane::RichTextBox* box = window.box();
    std::printf("opened %s: %d characters\n", qPrintable(QFileInfo(path).fileName()),
                box->document()->characterCount());
    QTest::qWait(2000); // the window settles: layout of the first pages, the first word count

    main.findChild<QAction*>(QStringLiteral("mnuEditReplace"))->trigger();
    auto* txtFind = main.findChild<QLineEdit*>(QStringLiteral("txtFind"));
    auto* txtReplace = main.findChild<QLineEdit*>(QStringLiteral("txtReplace"));
    auto* status = main.findChild<QLabel*>(QStringLiteral("lblFindStatus"));

    const QStringList words = {QStringLiteral("the"), QStringLiteral("window"), QStringLiteral("lighthouse")};
    std::printf("\n%-12s %18s %18s %8s %16s\n", "word", "stall, finding", "stall, baseline", "ratio", "count shown");
    bool withinTarget = true;
    for (const QString& word : words) {
        std::vector<double> stalls[2];
        std::vector<double> shown;
        QString found; // what the status said after the word was typed into the find box
        for (int run = 0; run <= runs; ++run) {
            for (int mode = 0; mode < 2; ++mode) {
                QLineEdit* target = mode == 0 ? txtFind : txtReplace;
                // From the start of the text, with empty boxes.
                QTextCursor caret(box->document());
                box->setTextCursor(caret);
                txtFind->clear();
                txtReplace->clear();
                status->clear();
                target->setFocus();
                QTest::qWait(300);
                const Typing typing =
                    typeWord(target, word, everyMs, [&] { return mode == 1 || !status->text().isEmpty(); });
                if (run == 0)
                    continue; // warming up
                stalls[mode].push_back(typing.longestStallMs);
                if (mode == 0) {
                    shown.push_back(typing.shownAfterMs);
                    found = status->text();
                }
            }
        }
        const double finding = plotvane::bench::median(stalls[0]);
        const double baseline = plotvane::bench::median(stalls[1]);
        withinTarget = withinTarget && finding <= 50;
        std::printf("%-12s %15.1f ms %15.1f ms %8.2f %13.0f ms   (%s)\n", qPrintable(word), finding, baseline,
                    finding / std::max(baseline, 0.1), plotvane::bench::median(shown), qPrintable(found));
    }
    std::printf("\nlongest event-loop stall while typing a word into the find box, one key every %d ms, median of %d "
                "runs; target <= 50 ms: %s\n",
                everyMs, runs, withinTarget ? "met" : "NOT met");
    hardDocuments(window, path, runs, everyMs);
    replaceAllBench(window, runs);
    return 0;
}

namespace {

// Replace All of `words` by `with` through the find bar; the seconds it took and what the status said.
std::pair<double, QString> timeReplaceAll(plotvane::bench::BenchWindow& window, const QString& words, bool regex,
                                          const QString& with) {
    plotvane::frmMain& main = window.main;
    main.findChild<QCheckBox*>(QStringLiteral("chkRegex"))->setChecked(regex);
    main.findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(words);
    main.findChild<QLineEdit*>(QStringLiteral("txtReplace"))->setText(with);
    QElapsedTimer clock;
    clock.start();
    main.findChild<QPushButton*>(QStringLiteral("cmdReplaceAll"))->click();
    const double seconds = clock.nsecsElapsed() / 1e9;
    return {seconds, main.findChild<QLabel*>(QStringLiteral("lblFindStatus"))->text()};
}

void replaceAllBench(plotvane::bench::BenchWindow& window, int runs) {
    QTextDocument* document = window.box()->document();
    const QString before = document->toPlainText();
    const QString backtracking = QStringLiteral("(\\w+\\s?)+\\?");
    struct Case {
        const char* name;
        QString words;
        bool regex;
        QString with;
    };
    const Case cases[] = {{"(\\w+\\s?)+\\?", backtracking, true, QStringLiteral("\\0")},
                          {"the (baseline)", QStringLiteral("the"), false, QStringLiteral("the")}};
    std::printf("\n%-20s %14s   %s\n", "Replace All of", "time", "status");
    for (const Case& replace : cases) {
        std::vector<double> times;
        QString said;
        for (int run = 0; run < std::max(1, runs / 2); ++run) {
            const auto [seconds, status] = timeReplaceAll(window, replace.words, replace.regex, replace.with);
            times.push_back(seconds);
            said = status;
            if (document->isUndoAvailable())
                document->undo();
        }
        std::printf("%-20s %12.2f s   (%s)\n", replace.name, plotvane::bench::median(times), qPrintable(said));
    }
    const int undoSteps = document->availableUndoSteps();
    window.dialogs.cancelProgressAfterMs = 1000;
    const auto [seconds, status] = timeReplaceAll(window, backtracking, true, QStringLiteral("\\0"));
    window.dialogs.cancelProgressAfterMs = -1;
    std::printf("Cancel clicked 1 s into the backtracking Replace All: the program back %.0f ms later (%s), the "
                "document %s\n",
                seconds * 1000 - 1000, qPrintable(status),
                document->toPlainText() == before && document->availableUndoSteps() == undoSteps ? "as it was"
                                                                                                 : "CHANGED");
}

} // namespace
