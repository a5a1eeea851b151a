/*
 * Builds the game-book export window: a two-level tree of the kind folders' documents grouped by
 * kind, a title box, a progress bar and Export and Cancel. Export asks for a PDF path, puts in
 * copies of documents that open windows have changed but not saved, and runs makeBook and the file
 * write on a QThread. While it runs, a 100 ms timer copies progress_.done into the bar, and
 * progress_.cancel carries Cancel to the thread. When the thread finishes, done() joins and
 * deletes it, unlocks the controls and reports the outcome. unticked_ keeps the user's unticks by
 * path across refills.
 */
#include "book/frmBible.h"

#include "core/DocumentKinds.h"
#include "core/WholeFile.h"
#include "export/PdfText.h"
#include "platform/Dialogs.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

namespace plotvane {

namespace {

// Document rows keep their file path under this role and group rows keep none, which is how the
// tick handler tells them apart.
constexpr int pathRole = Qt::UserRole;

// Makes an open window's file and a listed path compare equal; when the file does not exist
// canonicalFilePath is empty and the cleaned path is used, so "a/./b.gpln" gives "a/b.gpln".
QString canonical(const QString& path) {
    const QString found = QFileInfo(path).canonicalFilePath();
    return found.isEmpty() ? QDir::cleanPath(path) : found;
}

} // namespace

frmBible::frmBible(frmMain& main) : main_(main), poll_(new QTimer(this)) {
    setObjectName(QStringLiteral("frmBible"));
    setWindowTitle(QStringLiteral("Export Game Book"));
    look::applyWindowLook(this);

    lblBibleTitle_ = new QLabel(QStringLiteral("&Title:"), this);
    lblBibleTitle_->setObjectName(QStringLiteral("lblBibleTitle"));
    txtBibleTitle_ = new QLineEdit(this);
    txtBibleTitle_->setObjectName(QStringLiteral("txtBibleTitle"));
    txtBibleTitle_->setToolTip(QStringLiteral("The title on the book's cover."));
    lblBibleTitle_->setBuddy(txtBibleTitle_);
    // Only textEdited, which comes from the user's typing, sets the flag; fillList's own setText
    // does not, so the title keeps following gameName until the user types.
    connect(txtBibleTitle_, &QLineEdit::textEdited, this, [this] { titleTyped_ = true; });

    lblBibleDocuments_ = new QLabel(QStringLiteral("&Documents in the book:"), this);
    lblBibleDocuments_->setObjectName(QStringLiteral("lblBibleDocuments"));
    lstBibleDocuments_ = new QTreeWidget(this);
    lstBibleDocuments_->setObjectName(QStringLiteral("lstBibleDocuments"));
    lstBibleDocuments_->setHeaderHidden(true);
    lstBibleDocuments_->setToolTip(QStringLiteral("Untick the documents to leave out of the book."));
    lstBibleDocuments_->setAccessibleName(QStringLiteral("Documents in the book"));
    lstBibleDocuments_->setAccessibleDescription(lstBibleDocuments_->toolTip());
    lblBibleDocuments_->setBuddy(lstBibleDocuments_);
    // A tick on a group row comes here with an empty path and is ignored; the children it changes
    // come here one by one. removeAll before append keeps at most one entry for each path.
    connect(lstBibleDocuments_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        const QString path = item->data(0, pathRole).toString();
        if (path.isEmpty())
            return;
        unticked_.removeAll(path);
        if (item->checkState(0) == Qt::Unchecked)
            unticked_.append(path);
    });

    prgBibleProgress_ = new QProgressBar(this);
    prgBibleProgress_->setObjectName(QStringLiteral("prgBibleProgress"));
    prgBibleProgress_->setAccessibleName(QStringLiteral("Progress"));
    prgBibleProgress_->setValue(0);
    prgBibleProgress_->setTextVisible(true);

    cmdBibleExport_ = new QPushButton(QStringLiteral("E&xport Book..."), this);
    cmdBibleExport_->setObjectName(QStringLiteral("cmdBibleExport"));
    cmdBibleExport_->setToolTip(QStringLiteral("Writes the ticked documents into one PDF book."));
    connect(cmdBibleExport_, &QPushButton::clicked, this, &frmBible::cmdBibleExport_Click);
    cmdBibleCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdBibleCancel_->setObjectName(QStringLiteral("cmdBibleCancel"));
    cmdBibleExport_->setMinimumWidth(120);
    cmdBibleCancel_->setMinimumWidth(120);
    cmdBibleCancel_->setToolTip(QStringLiteral("Stops making the book; no file is written."));
    connect(cmdBibleCancel_, &QPushButton::clicked, this, &frmBible::cmdBibleCancel_Click);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(lblBibleTitle_, 0, 0);
    grid->addWidget(txtBibleTitle_, 0, 1, 1, 2);
    grid->addWidget(lblBibleDocuments_, 1, 0, 1, 3);
    grid->addWidget(lstBibleDocuments_, 2, 0, 1, 3);
    grid->addWidget(prgBibleProgress_, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBibleExport_);
    buttons->addWidget(cmdBibleCancel_);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    setTabOrder(txtBibleTitle_, lstBibleDocuments_);
    setTabOrder(lstBibleDocuments_, cmdBibleExport_);
    setTabOrder(cmdBibleExport_, cmdBibleCancel_);

    // The thread only updates progress_.done; the bar reads it here every 100 ms while
    // setWorking(true) keeps the timer running.
    poll_->setInterval(100);
    connect(poll_, &QTimer::timeout, this, [this] { prgBibleProgress_->setValue(progress_.done); });

    fillList();
    // Starts idle: Export enabled, Cancel disabled, timer stopped.
    setWorking(false);
}

// Closing the window (or the program) while a book is being made stops it; nothing is written.
frmBible::~frmBible() {
    // The thread writes into result_, written_ and progress_, so it is stopped through the cancel
    // flag and joined before those members go.
    if (thread_) {
        progress_.cancel = true;
        thread_->wait();
        delete thread_;
    }
}

void frmBible::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The list is refilled on every show so new or removed files appear, but not while a book is
    // being made, when the list is disabled.
    if (!working())
        fillList();
}

void frmBible::fillList() {
    const QList<BookDocument> documents = bookDocuments(kindFoldersBase(main_.context().programFolder));
    // Without the blocker, clear() and setCheckState would reach the itemChanged handler and
    // rewrite unticked_.
    const QSignalBlocker quiet(lstBibleDocuments_);
    lstBibleDocuments_->clear();
    QTreeWidgetItem* group = nullptr;
    for (const BookDocument& document : documents) {
        // A new group starts whenever the kind differs from the previous document's, so each kind
        // makes one group only while bookDocuments lists its documents together.
        if (!group || group->text(0) != document.kind) {
            group = new QTreeWidgetItem(lstBibleDocuments_, {document.kind});
            // With auto-tristate the group's tick follows its children (all, none or some ticked),
            // and ticking the group ticks or unticks all of them.
            group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                            Qt::ItemIsAutoTristate);
            group->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(group, {document.name});
        item->setData(0, pathRole, document.path);
        item->setToolTip(0, document.path);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // New documents start ticked; only paths the user unticked before stay unticked.
        item->setCheckState(0, unticked_.contains(document.path) ? Qt::Unchecked : Qt::Checked);
    }
    if (lstBibleDocuments_->topLevelItemCount() > 0)
        lstBibleDocuments_->setCurrentItem(lstBibleDocuments_->topLevelItem(0));
    if (!titleTyped_)
        txtBibleTitle_->setText(gameName(documents));
}

// Takes only child rows that are fully Checked, group by group in list order; `shown` stays null
// until Export fills it for changed windows.
QList<BookDocument> frmBible::tickedDocuments() const {
    QList<BookDocument> ticked;
    for (int g = 0; g < lstBibleDocuments_->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = lstBibleDocuments_->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem* item = group->child(i);
            if (item->checkState(0) == Qt::Checked)
                ticked.append({group->text(0), item->text(0), item->data(0, pathRole).toString(), nullptr});
        }
    }
    return ticked;
}

// While working, the list is disabled and the title read-only, so what the user sees matches what
// the thread was given.
void frmBible::setWorking(bool working) {
    cmdBibleExport_->setEnabled(!working);
    cmdBibleCancel_->setEnabled(working);
    txtBibleTitle_->setReadOnly(working);
    lstBibleDocuments_->setEnabled(!working);
    if (working)
        poll_->start();
    else
        poll_->stop();
}

void frmBible::cmdBibleExport_Click() {
    if (working())
        return;
    QList<BookDocument> documents = tickedDocuments();
    Dialogs& dialogs = main_.dialogs();
    if (documents.isEmpty()) {
        dialogs.messageBox(this, QStringLiteral("Tick the documents to put in the book."));
        return;
    }
    // A blank or all-space title becomes "My Game".
    const QString title =
        txtBibleTitle_->text().trimmed().isEmpty() ? QStringLiteral("My Game") : txtBibleTitle_->text().trimmed();
    const QString folder = kindFoldersBase(main_.context().programFolder);
    // The title names the file offered, in the folder offered: a separator in it is only a character.
    QString name = title;
    // For example, the title "Act 1/2" offers the file "Act 1-2.pdf".
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const FileDialogRequest asked{QStringLiteral("Export Game Book"),
                                  folder,
                                  {QStringLiteral("PDF Documents (*.pdf)"), QStringLiteral("*.pdf")},
                                  QDir(folder).filePath(name + QStringLiteral(".pdf"))};
    QString path = dialogs.saveFileName(this, asked);
    if (path.isEmpty())
        return;
    // "book" becomes "book.pdf"; "book.v2" has the suffix "v2" and is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");

    // A document open in a window with changes not saved goes into the book as the window shows it.
    QHash<QString, frmDocument*> changed;
    for (QMdiSubWindow* frame : main_.clientArea()->subWindowList()) {
        auto* document = qobject_cast<frmDocument*>(frame->widget());
        // Only windows with a file on disk and unsaved changes count; the key is the canonical
        // path so it matches the listed paths.
        if (document && frmMain::isUnsaved(*document) && !frmMain::documentFile(*document).isEmpty())
            changed.insert(canonical(frmMain::documentFile(*document)), document);
    }
    for (BookDocument& document : documents) {
        // The book gets a clone of the window's text, held by the document's `shown`, so the
        // window can go on being edited while the thread reads the copy.
        if (frmDocument* window = changed.value(canonical(document.path)))
            document.shown.reset(window->rtfText()->document()->clone());
    }

    path_ = path;
    result_ = {};
    progress_.done = 0;
    progress_.cancel = false;
    // The range depends only on how many documents are ticked, so the bar can be sized before the
    // thread starts.
    prgBibleProgress_->setRange(0, BookProgress::maximum(int(documents.size())));
    prgBibleProgress_->setValue(0);
    BookRequest request{title, QDate::currentDate(), std::move(documents)};
    // The clones are collected before the request is moved into the thread function, where they
    // can no longer be reached from here.
    QList<QTextDocument*> copies;
    for (const BookDocument& document : std::as_const(request.documents))
        if (document.shown)
            copies.append(document.shown.get());
    written_ = false;
    // Nothing is written once Cancel is set, even if makeBook returned a PDF; written_ is true
    // only after writeWholeFile reported no error.
    thread_ = QThread::create([this, request = std::move(request)]() mutable {
        result_ = makeBook(request, progress_);
        // The copies of windows' documents belong to this thread: they go with it.
        request.documents.clear();
        if (!result_.pdf.isEmpty() && !progress_.cancel) {
            result_.error = writeWholeFile(path_, result_.pdf);
            written_ = result_.error.isEmpty();
        }
        // The PDF bytes are dropped as soon as they are written; done() needs only the error and
        // the lists.
        result_.pdf.clear();
    });
    // The clones are destroyed inside the thread by request.documents.clear(), so they are moved
    // to it here, from the GUI thread, before it starts.
    for (QTextDocument* copy : std::as_const(copies))
        copy->moveToThread(thread_);
    // finished is emitted on the worker thread, and this window lives on the GUI thread, so done()
    // runs later on the GUI thread.
    connect(thread_, &QThread::finished, this, &frmBible::done);
    setWorking(true);
    thread_->start();
}

void frmBible::cmdBibleCancel_Click() {
    // Only raises the flag; the thread stops at its next check and done() handles the outcome.
    progress_.cancel = true;
}

void frmBible::done() {
    // finished is emitted while the thread is still ending, so it is joined before it is deleted.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    setWorking(false);
    Dialogs& dialogs = main_.dialogs();
    // A Cancel that came while the finished book was being written is too late: the book is there.
    if (!written_ && (result_.cancelled || progress_.cancel)) {
        prgBibleProgress_->setValue(0);
    } else if (!result_.error.isEmpty()) {
        prgBibleProgress_->setValue(0);
        dialogs.messageBox(this, QStringLiteral("The file \"%1\" could not be written: %2.").arg(path_, result_.error));
    } else {
        // The bar is set full here because the last poll may have run before the thread's final
        // update.
        prgBibleProgress_->setValue(prgBibleProgress_->maximum());
        // One message at the end tells all there is to tell about the book.
        QStringList told;
        if (!result_.unreadable.isEmpty())
            told << QStringLiteral("The book \"%1\" was written without these documents, which could not be read:\n%2")
                        .arg(path_, result_.unreadable.join(QLatin1Char('\n')));
        if (!result_.unfound.isEmpty())
            told << PdfText::message(result_.unfound);
        if (!told.isEmpty())
            dialogs.messageBox(this, told.join(QStringLiteral("\n\n")));
    }
    // The lists of unreadable and missing documents are cleared so the next export starts with
    // nothing left over.
    result_ = {};
    // Emitted after every outcome: written, cancelled or failed.
    emit finished();
}

} // namespace plotvane
