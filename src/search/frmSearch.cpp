/*
 * A form that takes the query and its options, runs a DocumentSearch, and shows what it reports.
 * cmdSearch_Click checks the pattern first, and only when it is usable does it stop any running
 * search, clear the results and counts, and start again with places(). places() also fills
 * windows_ with a key for each open document window whose text is searched. The search's signals
 * update counts_, the results model and the progress bar, each ending in showStatus. Activating a
 * result opens the file, or finds the window by its key, and selectMatch then places the caret on
 * the match.
 */
#include "search/frmSearch.h"

#include "core/DocumentKinds.h"
#include "rtf/Rtf.h"
#include "search/SearchResults.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <limits>

namespace plotvane {

namespace {

// "1 match", "17 matches", "1,234 matches".
QString counted(int count, const char* one, const char* many) {
    // QLocale groups the digits, and only a count of exactly 1 takes the singular, so 0 gives "0
    // matches".
    return QLocale().toString(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

// How long the status bar says that a match is no longer where the search found it.
constexpr int goneMessageMs = 10000;

// Makes an option box parented to the window, with an object name and a tooltip.
QCheckBox* checkBox(QWidget* window, const char* name, const QString& caption, const QString& tip) {
    auto* box = new QCheckBox(caption, window);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(tip);
    return box;
}

} // namespace

frmSearch::frmSearch(frmMain& main)
    : main_(main), txtQuery_(new QLineEdit(this)),
      chkMatchCase_(checkBox(this, "chkMatchCase", QStringLiteral("Match &case"),
                             QStringLiteral("Find only text with the same capital and small letters"))),
      chkWholeWords_(checkBox(this, "chkWholeWords", QStringLiteral("&Whole words"),
                              QStringLiteral("Find the text only as a whole word, not inside longer words"))),
      chkRegex_(checkBox(this, "chkRegex", QStringLiteral("Regular e&xpression"),
                         QStringLiteral("Read the text to find as a regular expression"))),
      chkOpenWindows_(checkBox(this, "chkOpenWindows", QStringLiteral("Include &open windows"),
                               QStringLiteral("Also search the text of the open document windows, saved or not"))),
      cmdSearch_(new QPushButton(QStringLiteral("Se&arch"), this)),
      cmdStop_(new QPushButton(QStringLiteral("S&top"), this)), prgSearch_(new QProgressBar(this)),
      lblSearchStatus_(new QLabel(this)), lstResults_(new QTreeView(this)), results_(new search::Results(this)),
      search_(new search::DocumentSearch(this)) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Find in All Documents"));
    look::applyWindowLook(this);

    auto* lblQuery = new QLabel(QStringLiteral("&Look for:"), this);
    lblQuery->setObjectName(QStringLiteral("lblQuery"));
    lblQuery->setBuddy(txtQuery_);
    txtQuery_->setObjectName(QStringLiteral("txtQuery"));
    txtQuery_->setToolTip(QStringLiteral("The text to find in every document"));
    txtQuery_->setAccessibleName(QStringLiteral("Look for"));
    txtQuery_->setMaxLength(std::numeric_limits<int>::max());
    cmdSearch_->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch_->setToolTip(QStringLiteral("Search every document for the text"));
    cmdStop_->setObjectName(QStringLiteral("cmdStop"));
    cmdStop_->setToolTip(QStringLiteral("Stop the search"));
    cmdStop_->setEnabled(false);
    // Open windows are searched unless the user clears the box.
    chkOpenWindows_->setChecked(true);
    prgSearch_->setObjectName(QStringLiteral("prgSearch"));
    prgSearch_->setAccessibleName(QStringLiteral("Search progress"));
    // A range of 0 to 1 at value 0 shows an empty bar; a range of 0 to 0 would show the busy
    // animation instead.
    prgSearch_->setRange(0, 1);
    prgSearch_->setValue(0);
    prgSearch_->setTextVisible(false);
    lblSearchStatus_->setObjectName(QStringLiteral("lblSearchStatus"));
    lblSearchStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* lblResults = new QLabel(QStringLiteral("&Results:"), this);
    lblResults->setObjectName(QStringLiteral("lblResults"));
    lblResults->setBuddy(lstResults_);
    lstResults_->setObjectName(QStringLiteral("lstResults"));
    lstResults_->setAccessibleName(QStringLiteral("Results"));
    lstResults_->setToolTip(QStringLiteral("Press Enter or double-click a result to open its document"));
    lstResults_->setAccessibleDescription(lstResults_->toolTip()); // a list tells no tooltip of its own
    lstResults_->setModel(results_);
    lstResults_->setItemDelegateForColumn(search::Results::LineColumn, new search::MarkedLine(lstResults_));
    lstResults_->setRootIsDecorated(false);
    lstResults_->setUniformRowHeights(true);
    lstResults_->setAllColumnsShowFocus(true);
    lstResults_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstResults_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list's text and background are fixed to black on white, whatever look the window has.
    lstResults_->setStyleSheet(QStringLiteral("QTreeView { color: black; background-color: white; }"));
    lstResults_->header()->setStretchLastSection(true);
    // The widths are in pixels; the line column takes the rest because the last section stretches.
    lstResults_->header()->resizeSection(search::Results::NameColumn, 220);
    lstResults_->header()->resizeSection(search::Results::KindColumn, 220);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblQuery, 0, 0);
    layout->addWidget(txtQuery_, 0, 1);
    layout->addWidget(cmdSearch_, 0, 2);
    layout->addWidget(cmdStop_, 0, 3);
    auto* options = new QHBoxLayout;
    for (QCheckBox* option : {chkMatchCase_, chkWholeWords_, chkRegex_, chkOpenWindows_})
        options->addWidget(option);
    options->addStretch();
    layout->addLayout(options, 1, 1, 1, 3);
    layout->addWidget(prgSearch_, 2, 1);
    layout->addWidget(lblSearchStatus_, 3, 1, 1, 3);
    layout->addWidget(lblResults, 4, 0, Qt::AlignTop);
    layout->addWidget(lstResults_, 4, 1, 1, 3);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(1, 1);

    setTabOrder(txtQuery_, cmdSearch_);
    setTabOrder(cmdSearch_, cmdStop_);
    setTabOrder(cmdStop_, chkMatchCase_);
    setTabOrder(chkMatchCase_, chkWholeWords_);
    setTabOrder(chkWholeWords_, chkRegex_);
    setTabOrder(chkRegex_, chkOpenWindows_);
    setTabOrder(chkOpenWindows_, lstResults_);
    // Focus given to the form goes to the query field.
    setFocusProxy(txtQuery_);

    connect(txtQuery_, &QLineEdit::returnPressed, this, &frmSearch::cmdSearch_Click);
    connect(cmdSearch_, &QPushButton::clicked, this, &frmSearch::cmdSearch_Click);
    connect(cmdStop_, &QPushButton::clicked, this, &frmSearch::cmdStop_Click);
    // activated comes from Enter or a double-click, as the tooltip says.
    connect(lstResults_, &QAbstractItemView::activated, this, &frmSearch::openResult);

    connect(search_, &search::DocumentSearch::listed, this, [this](int total) {
        // With no documents to search, the range stays 0 to 1 instead of 0 to 0, so the bar does
        // not turn into a busy indicator.
        prgSearch_->setRange(0, std::max(total, 1));
        prgSearch_->setValue(0);
    });
    connect(search_, &search::DocumentSearch::found, this,
            [this](const search::Document& document, const QList<search::Found>& matches, int count) {
                // count can be larger than matches.size() once the listing limit was reached, so
                // the total shown adds counts rather than rows.
                counts_.matches += count;
                ++counts_.documents;
                results_->addMatches(document, matches);
                showStatus();
            });
    connect(search_, &search::DocumentSearch::unreadable, this,
            [this](const search::Document& document, const QString& reason) {
                ++counts_.unreadable;
                results_->addUnreadable(document, reason);
                showStatus();
            });
    connect(search_, &search::DocumentSearch::tooComplex, this, [this](const search::Document& document) {
        ++counts_.tooComplex;
        results_->addNote(document, QStringLiteral("Not searched to the end: the pattern is too complex for its text"));
        showStatus();
    });
    connect(search_, &search::DocumentSearch::progressed, this, [this](int done, int searched) {
        prgSearch_->setValue(done);
        // searched arrives as a running total, so it replaces the old value rather than being
        // added to it.
        counts_.searched = searched;
        showStatus();
    });
    connect(search_, &search::DocumentSearch::finished, this, &frmSearch::searchEnded);
}

frmSearch::~frmSearch() = default;

search::Places frmSearch::places() {
    search::Places places;
    places.bases << main_.context().programFolder;
    const QString dataFolder = main_.context().dataFolder;
    // The program folder is searched first, then the context's data folder, falling back to
    // userDataFolder() when the context gives none.
    places.bases << (dataFolder.isEmpty() ? userDataFolder() : dataFolder);
    // Keys from an earlier search are dropped, even when open windows are not searched this time.
    windows_.clear();
    if (!chkOpenWindows_->isChecked())
        return places;
    // Keys start at 1 because of the pre-increment; in Document, 0 marks a file.
    quint64 key = 0;
    for (QMdiSubWindow* frame : main_.clientArea()->subWindowList()) {
        auto* document = qobject_cast<frmDocument*>(frame->widget());
        if (!document)
            continue;
        const QString text = document->rtfText()->document()->toPlainText();
        const QString file = frmMain::documentFile(*document);
        // The file is skipped even when the window's text is empty and the window itself is not
        // searched, so such a file is not searched at all.
        if (!file.isEmpty())
            places.skippedFiles << file; // what the user sees of it is searched instead
        if (text.isEmpty())
            continue;
        windows_.insert(++key, document);
        QString caption = document->windowTitle();
        // A caption that is a full path is shortened to the file name.
        if (QDir::isAbsolutePath(caption))
            caption = QFileInfo(caption).fileName();
        places.windows.append({key, caption, text});
    }
    return places;
}

void frmSearch::cmdSearch_Click() {
    const search::Query query{txtQuery_->text(),
                              {chkMatchCase_->isChecked(), chkWholeWords_->isChecked(), chkRegex_->isChecked()}};
    // The pattern is checked before anything else is touched, so a bad query only changes the
    // status line; the previous results and any running search stay as they were.
    const SearchPattern pattern(query.text, query.options);
    if (pattern.isEmpty())
        problem_ = QStringLiteral("Type what to find.");
    else if (!pattern.isValid())
        problem_ = pattern.errorPosition() > 0
                       ? QStringLiteral("The regular expression is not valid: %1 (at character %2).")
                             .arg(pattern.errorReason())
                             .arg(pattern.errorPosition())
                       : QStringLiteral("The regular expression is not valid: %1.").arg(pattern.errorReason());
    else
        problem_.clear();
    // A problem is shown in place of the counts until a later search clears it.
    if (!problem_.isEmpty()) {
        showStatus();
        return;
    }
    // stop() emits finished(true) before it returns, and searchEnded then marks the old search as
    // ended. The counts are reset only after that; resetting them first would leave running false
    // for the new search.
    search_->stop();
    results_->clear();
    counts_ = {};
    counts_.running = true;
    // A range of 0 to 0 makes the bar busy until listed gives the total.
    prgSearch_->setRange(0, 0); // busy until the documents are counted
    cmdStop_->setEnabled(true);
    search_->start(query, places());
    showStatus();
}

void frmSearch::cmdStop_Click() {
    search_->stop();
}

void frmSearch::searchEnded(bool stopped) {
    counts_.running = false;
    counts_.stopped = stopped;
    // If the search ends before listed came, the bar would still be busy, so it is set back to a
    // plain range.
    if (prgSearch_->maximum() == 0)
        prgSearch_->setRange(0, 1);
    // A stopped search leaves the bar where it got to; a finished one shows it full.
    if (!stopped)
        prgSearch_->setValue(prgSearch_->maximum());
    // The focus moves on before the button it is on is disabled.
    if (cmdStop_->hasFocus())
        lstResults_->setFocus();
    cmdStop_->setEnabled(false);
    showStatus();
}

void frmSearch::showStatus() {
    if (!problem_.isEmpty()) {
        lblSearchStatus_->setText(problem_);
        return;
    }
    // For example: "3 matches in 2 documents; 40 searched".
    QString status =
        QStringLiteral("%1 in %2; %3 searched")
            .arg(counted(counts_.matches, "match", "matches"), counted(counts_.documents, "document", "documents"),
                 QLocale().toString(counts_.searched));
    if (counts_.unreadable > 0)
        status += QStringLiteral("; %1 could not be read").arg(QLocale().toString(counts_.unreadable));
    if (counts_.tooComplex > 0)
        status += QStringLiteral("; the pattern is too complex for %1 (not searched to the end)")
                      .arg(counted(counts_.tooComplex, "document", "documents"));
    // The note appears only when more matches were counted than the search keeps for the list.
    if (counts_.matches > search::DocumentSearch::listedMatches)
        status +=
            QStringLiteral("; the first %1 are listed").arg(QLocale().toString(search::DocumentSearch::listedMatches));
    // While the search runs the line starts with "Searching…"; "stopped" is added only once it has
    // ended that way.
    if (counts_.running)
        status = QStringLiteral("Searching\u2026 ") + status;
    else if (counts_.stopped)
        status += QStringLiteral("; stopped");
    lblSearchStatus_->setText(status);
}

void frmSearch::openResult(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const search::Found* found = results_->matchAt(index.row());
    if (!found)
        return; // a document that could not be read
    // Copies are taken rather than references into the model, so they stay usable even if rows are
    // added while the document opens.
    const search::Document document = results_->documentAt(index.row());
    const search::Found match = *found;
    frmDocument* window = nullptr;
    if (document.window) {
        window = windows_.value(document.window);
        if (!window) {
            main_.dialogs().messageBox(
                this, QStringLiteral("The window \"%1\" has been closed since the search.").arg(document.name));
            return;
        }
    } else {
        // A window already showing the file is reused before the file is opened again.
        window = main_.documentShowing(document.path);
        if (!window)
            window = main_.openDocumentFile(document.path);
        if (!window)
            return; // the user was told why
        // For a file, the kind of the folder it was found in is made the current kind.
        if (!document.kindTag.isEmpty())
            main_.setDocumentKind(document.kindTag);
    }
    main_.workspace().showMaximized(window);
    selectMatch(*window, document, match);
}

void frmSearch::selectMatch(frmDocument& window, const search::Document& searched, const search::Found& found) {
    RichTextBox* box = window.rtfText();
    QTextDocument* text = box->document();
    QTextCursor cursor(text);
    // characterCount() includes the last paragraph's separator, so end must be below it. With 10
    // characters the count is 11, and a match at 7 of length 3 ends at 10, which fits.
    const qsizetype end = found.match.start + found.match.length;
    bool there = false;
    if (end < text->characterCount()) {
        cursor.setPosition(int(found.match.start));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        // The match counts as still in place only if the text at its old span, run through
        // rtf::asPlainText, equals the text that matched.
        there = rtf::asPlainText(cursor.selectedText()) == found.text;
    }
    // The document changed since the search: the place nearest the match's where the text is found now; if it is
    // found nowhere, the caret goes where the match was and the status bar says so.
    if (!there) {
        // The old start is clamped to the last position in case the text has grown shorter.
        const int was = int(std::min<qsizetype>(found.match.start, text->characterCount() - 1));
        const QTextCursor after = text->find(found.text, was, QTextDocument::FindCaseSensitively);
        const QTextCursor before =
            text->find(found.text, was, QTextDocument::FindCaseSensitively | QTextDocument::FindBackward);
        if (after.isNull() && before.isNull()) {
            cursor = QTextCursor(text);
            cursor.setPosition(was);
            main_.statusBar()->showMessage(QStringLiteral("\"%1\" is no longer in \"%2\": it changed after the search.")
                                               .arg(found.text, searched.name),
                                           goneMessageMs);
        } else if (after.isNull() || before.isNull()) {
            cursor = after.isNull() ? before : after;
        } else {
            // Whichever hit starts nearer the old place wins, and a tie goes to the later one.
            // With was = 50, a hit after at 58 and one before at 44, the distances are 8 and 6, so
            // the one before is chosen.
            cursor = after.selectionStart() - was <= was - before.selectionStart() ? after : before;
        }
    }
    // The cursor holds the match as a selection, or only the caret when the text was not found.
    box->setTextCursor(cursor);
    box->setFocus();
    box->ensureCursorVisible();
    // The window may still be taking its maximised size: once it has, the match is brought into view again.
    QTimer::singleShot(0, box, [box] { box->ensureCursorVisible(); });
}

} // namespace plotvane
