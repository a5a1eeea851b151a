#include "shell/frmMain.h"

#include "core/DocumentKinds.h"
#include "core/WholeFile.h"
#include "export/DocumentExport.h"
#include "export/PdfText.h"
#include "platform/Placement.h"
#include "platform/SettingsStore.h"
#include "shell/Artwork.h"
#include "shell/ButtonKeys.h"
#include "shell/FindBar.h"
#include "shell/RecentFiles.h"
#include "shell/RecoveryJournal.h"
#include "shell/RichTextBox.h"
#include "shell/WordCount.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "shell/frmDocument.h"
#include "spelling/Spelling.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <ranges>
#include <utility>

namespace plotvane {

namespace {

const QString defaultDocumentKey = QStringLiteral("frmDocument");
const QString supportAddress = QStringLiteral("support@plotvane.example.org");

// How long the status bar tells that a paste found nothing to paste.
constexpr int pasteRefusedMs = 5000;

// What the user is told when a document file could not be opened.
QString notOpened(const QString& path, const rtf::FileResult& result) {
    switch (result.failure) {
    case rtf::FileFailure::NotRead:
        return QStringLiteral("The file \"%1\" could not be read: %2.").arg(path, result.error);
    case rtf::FileFailure::NotRtf:
    case rtf::FileFailure::Damaged: // the reader's own sentence
        return QStringLiteral("The file \"%1\" could not be opened: %2").arg(path, result.error);
    default:
        return QStringLiteral("The file \"%1\" could not be opened: %2.").arg(path, result.error);
    }
}

// "footnotes", "footnotes and pictures", "footnotes, pictures and objects".
QString listed(const QStringList& names) {
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

// Asked before a save replaces the file the document was read from, when that file held more than the window shows.
QString lossQuestion(const QStringList& lost, const QString& path) {
    return QStringLiteral("This document came with %1 that Plotvane cannot keep. Saving over \"%2\" will remove "
                          "them. Save anyway?")
        .arg(listed(lost), path);
}

// What the user is told when a file written for them, as an export or as printed pages, could not be written.
QString notWritten(const QString& path, const char* done, const QString& why) {
    return QStringLiteral("The file \"%1\" could not be %2: %3.").arg(path, QLatin1String(done), why);
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

void addBar(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

} // namespace

frmMain::frmMain(const AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context),
      journal_(context.recoveryFolder.isEmpty()
                   ? nullptr
                   : std::make_unique<RecoveryJournal>(*this, context.recoveryFolder, context.recoveryTiming)),
      area_(new QMdiArea(this)), workspace_(new Workspace(*area_, this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Plotvane"));
    area_->setObjectName(QStringLiteral("MDIClient"));
    area_->setBackground(Qt::black);
    createFindBar();
    spelling_ = std::make_unique<Spelling>(context_.dialogs, context_.settings, context_.dictionaryFolder,
                                           context_.dataFolder, this);

    createMenus();
    createToolBar();
    createStatusBar();
    enterPressesFocusedButtons(this);
    // A paste that brings nothing a box can read is told on the status bar, in every window.
    connect(workspace_, &Workspace::added, this, [this](QWidget* window) {
        for (const RichTextBox* box : window->findChildren<RichTextBox*>())
            connect(box, &RichTextBox::pasteRefused, this, [this] {
                statusBar()->showMessage(QStringLiteral("The clipboard holds nothing Plotvane can paste."),
                                         pasteRefusedMs);
            });
    });

    // Load: the restored placement comes from the settings store; the window itself opens maximised.
    placeFrame(placement::read(context_.settings));
    setWindowState(Qt::WindowMaximized);
    showMenuForm();
}

frmMain::~frmMain() {
    // The find bar follows the active document window; it goes first, while the windows it asks about still exist.
    delete findBar_;
    findBar_ = nullptr;
    // The child windows close after this destructor; their activation must no longer reach the toolbar.
    disconnect(area_, nullptr, this, nullptr);
    // The program ends normally: nothing is left to recover.
    journal_.reset();
}

void frmMain::offerRecovery() {
    if (journal_)
        journal_->offerRecovery();
}

void frmMain::placeFrame(const QRect& stored) {
    // The stored rectangle is the outer one, frame included. One that lies (partly) off every screen, or is larger
    // than the screen, is brought onto the screen's free area; the stored values themselves stay as they are.
    const QScreen* screen = QGuiApplication::screenAt(stored.center());
    if (!screen)
        screen = this->screen();
    placedFrame_ = placement::fitInto(stored, screen->availableGeometry());
    // A window's position is its frame's; its size is the inside's, and the frame's margins are known only once the
    // window is on the screen. The window opens maximised: the first time it is in its normal state, its size is
    // set again without the margins (changeEvent).
    move(placedFrame_.topLeft());
    resize(placedFrame_.size());
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    const QWindow* handle = windowHandle();
    if (event->type() == QEvent::WindowStateChange && placedFrame_.isValid() && windowState() == Qt::WindowNoState &&
        handle) {
        setGeometry(placedFrame_.marginsRemoved(handle->frameMargins()));
        placedFrame_ = QRect();
    }
}

void frmMain::createMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(addItem(file, "mnuFileNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { CreateDocumentWindow(); });
    connect(addItem(file, "mnuFileOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &frmMain::mnuFileOpen_Click);
    connect(addItem(file, "mnuFileClose", QStringLiteral("&Close")), &QAction::triggered, this,
            &frmMain::mnuFileClose_Click);
    addBar(file, "mnuFileBar0");
    connect(addItem(file, "mnuFileSave", QStringLiteral("&Save")), &QAction::triggered, this,
            &frmMain::mnuFileSave_Click);
    connect(addItem(file, "mnuFileSaveAs", QStringLiteral("Save &As...")), &QAction::triggered, this,
            &frmMain::mnuFileSaveAs_Click);
    // Export
    connect(addItem(file, "mnuFileExport", QStringLiteral("&Export...")), &QAction::triggered, this,
            &frmMain::mnuFileExport_Click);
    connect(addItem(file, "mnuFileExportBible", QStringLiteral("Export &Game Book...")), &QAction::triggered, this,
            &frmMain::mnuFileExportBible_Click);
    // Recent Files, the last group before Print.
    recent_ = new RecentFiles(context_.settings, file, this);
    connect(recent_, &RecentFiles::chosen, this, &frmMain::openRecentFile);
    addBar(file, "mnuFileBar1");
    connect(addItem(file, "mnuFilePrint", QStringLiteral("&Print...")), &QAction::triggered, this,
            &frmMain::mnuFilePrint_Click);
    addBar(file, "mnuFileBar2");
    connect(addItem(file, "mnuFileExit", QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    connect(addItem(edit, "mnuEditCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, this, &frmMain::mnuEditCut_Click);
    connect(addItem(edit, "mnuEditCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, this, &frmMain::mnuEditCopy_Click);
    connect(addItem(edit, "mnuEditPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V)),
            &QAction::triggered, this, &frmMain::mnuEditPaste_Click);
    // Undo and Redo, then finding and replacing in the active document window.
    addBar(edit, "mnuEditBar0");
    connect(addItem(edit, "mnuEditUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z)),
            &QAction::triggered, this, &frmMain::mnuEditUndo_Click);
    connect(addItem(edit, "mnuEditRedo", QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y)),
            &QAction::triggered, this, &frmMain::mnuEditRedo_Click);
    addBar(edit, "mnuEditBar1");
    connect(addItem(edit, "mnuEditFind", QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, [this] { mnuEditFind_Click(false); });
    connect(addItem(edit, "mnuEditFindNext", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, [this] { mnuEditFindNext_Click(true); });
    connect(
        addItem(edit, "mnuEditFindPrevious", QStringLiteral("Find Pre&vious"), QKeySequence(Qt::SHIFT | Qt::Key_F3)),
        &QAction::triggered, this, [this] { mnuEditFindNext_Click(false); });
    connect(addItem(edit, "mnuEditReplace", QStringLiteral("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H)),
            &QAction::triggered, this, [this] { mnuEditFind_Click(true); });
    // Find in All Documents, after Replace.
    connect(addItem(edit, "mnuEditFindInDocuments", QStringLiteral("Find in &All Documents..."),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)),
            &QAction::triggered, this, &frmMain::mnuEditFindInDocuments_Click);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    QAction* viewToolbar = addItem(view, "mnuViewToolbar", QStringLiteral("&Toolbar"));
    QAction* viewStatusBar = addItem(view, "mnuViewStatusBar", QStringLiteral("Status &Bar"));
    for (QAction* toggle : {viewToolbar, viewStatusBar}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
    connect(viewToolbar, &QAction::toggled, this, [this](bool ticked) { tbToolBar_->setVisible(ticked); });
    connect(viewStatusBar, &QAction::toggled, this, [this](bool ticked) { statusBar()->setVisible(ticked); });
    spelling_->addMenu(view);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    connect(addItem(help, "mnuHelpContents", QStringLiteral("&Contents"), QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, &frmMain::mnuHelpContents_Click);
    addBar(help, "mnuHelpBar0");
    connect(addItem(help, "mnuHelpAbout", QStringLiteral("&About ")), &QAction::triggered, this,
            [this] { frmAbout::showModal(this, context_); });

    QAction* showMenu = bar->addAction(QStringLiteral("&Show Menu"));
    showMenu->setObjectName(QStringLiteral("mnuSM"));
    connect(showMenu, &QAction::triggered, this, &frmMain::mnuSM_Click);
}

void frmMain::createToolBar() {
    tbToolBar_ = addToolBar(QStringLiteral("tbToolBar"));
    tbToolBar_->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar_->setMovable(false);
    tbToolBar_->setFloatable(false);
    tbToolBar_->setIconSize(QSize(16, 16));
    tbToolBar_->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    auto* alignment = new QActionGroup(tbToolBar_);
    alignment->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Every button's key is also its tooltip and the key of its image.
    const auto button = [this, alignment](const QString& key, bool checkable = false, bool grouped = false) {
        QAction* action = tbToolBar_->addAction(toolbarImage(key), key);
        action->setObjectName(QStringLiteral("tbToolBar_") + key);
        action->setToolTip(key);
        action->setCheckable(checkable || grouped);
        if (grouped)
            alignment->addAction(action);
        buttons_.insert(key, action);
        connect(action, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    };
    button(QStringLiteral("New"));
    button(QStringLiteral("Open"));
    button(QStringLiteral("Save"));
    tbToolBar_->addSeparator();
    button(QStringLiteral("Print"));
    tbToolBar_->addSeparator();
    button(QStringLiteral("Cut"));
    button(QStringLiteral("Copy"));
    button(QStringLiteral("Paste"));
    tbToolBar_->addSeparator();
    button(QStringLiteral("Bold"), true);
    button(QStringLiteral("Italic"), true);
    button(QStringLiteral("Underline"), true);
    tbToolBar_->addSeparator();
    button(QStringLiteral("Align Left"), false, true);
    button(QStringLiteral("Center"), false, true);
    button(QStringLiteral("Align Right"), false, true);
    tbToolBar_->addSeparator();
    button(QStringLiteral("Help"));

    // The current document kind lives in the caption of this label; it is never shown.
    Label1_ = new QLabel(tbToolBar_);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->hide();

    // Switching to another document window shows that window's selection.
    connect(area_, &QMdiArea::subWindowActivated, this, [this] {
        if (const frmDocument* document = activeDocument())
            showSelectionState(*document);
    });
}

void frmMain::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    auto* copyright = new QLabel(QStringLiteral("Copyright \u00a9 2026 The Plotvane developers"), bar);
    copyright->setObjectName(QStringLiteral("sbStatusBar_1"));
    clockDate_ = new QLabel(bar);
    clockDate_->setObjectName(QStringLiteral("sbStatusBar_2"));
    clockTime_ = new QLabel(bar);
    clockTime_->setObjectName(QStringLiteral("sbStatusBar_3"));
    bar->addWidget(copyright, 1);
    // The words and characters of the active document window, before the date.
    sbWords_ = new QLabel(bar);
    sbWords_->setObjectName(QStringLiteral("sbWords"));
    bar->addPermanentWidget(sbWords_);
    bar->addPermanentWidget(clockDate_);
    bar->addPermanentWidget(clockTime_);
    connect(area_, &QMdiArea::subWindowActivated, this, &frmMain::showWordCount);

    // The date and time panels follow the clock.
    clock_ = new QTimer(this);
    clock_->setObjectName(QStringLiteral("sbStatusBarClock"));
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &frmMain::updateClock);
    clock_->start();
    updateClock();
}

// The find bar lies below the child windows, hidden until Edit > Find or Replace shows it.
void frmMain::createFindBar() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("frmMainClient"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(area_, 1);
    findBar_ = new FindBar(
        [this]() -> RichTextBox* {
            const frmDocument* document = activeDocument();
            return document ? document->rtfText() : nullptr;
        },
        context_.dialogs, client);
    column->addWidget(findBar_);
    setCentralWidget(client);
    connect(area_, &QMdiArea::subWindowActivated, findBar_, &FindBar::targetChanged);
    // With no document window to act on, the bar is greyed: the keys it underlines then belong to the window in
    // front (the database window's Alt+D is its Delete, not the bar's Find box).
    connect(area_, &QMdiArea::subWindowActivated, findBar_, [this] { findBar_->setEnabled(activeDocument()); });
}

void frmMain::showWordCount() {
    const frmDocument* document = activeDocument();
    const WordCount* words =
        document ? document->rtfText()->findChild<WordCount*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    sbWords_->setText(words ? words->text() : QString());
}

void frmMain::updateClock() {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    clockDate_->setText(locale.toString(now.date(), QLocale::ShortFormat));
    clockTime_->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

QString frmMain::documentKind() const {
    return Label1_->text();
}

void frmMain::setDocumentKind(const QString& tag) {
    Label1_->setText(tag);
}

frmDocument* frmMain::defaultDocument() {
    return workspace_->instance<frmDocument>(defaultDocumentKey, [this] {
        auto* document = new frmDocument;
        prepareDocument(*document);
        return document;
    });
}

void frmMain::prepareDocument(frmDocument& document) {
    followSelection(document);
    addAttributeKeys(document);
    connect(&document, &frmDocument::contentReplaced, findBar_, &FindBar::targetChanged);
    auto* words = new WordCount(*document.rtfText());
    connect(&document, &frmDocument::contentReplaced, words, &WordCount::restart);
    connect(words, &WordCount::changed, this, &frmMain::showWordCount);
    document.setCloseGuard([this](frmDocument& closing) { return mayCloseDocument(closing); });
    spelling_->attach(document.rtfText());
    if (journal_)
        journal_->watchDocument(document);
}

void frmMain::setDefaultDocumentText(const QString& text) {
    RichTextBox* box = defaultDocument()->rtfText();
    box->setText(text);
    // A generated text was never saved; a window emptied (File > Close, the menu form's buttons) has nothing to save.
    box->document()->setModified(!text.isEmpty());
}

QString frmMain::defaultDocumentText() {
    return defaultDocument()->rtfText()->text();
}

void frmMain::alignDefaultDocument(Qt::Alignment alignment) {
    defaultDocument()->rtfText()->alignAll(alignment);
}

void frmMain::showDefaultDocument() {
    workspace_->showMaximized(defaultDocument());
}

void frmMain::hideDefaultDocument() {
    workspace_->hide(defaultDocument());
}

bool frmMain::isUnsaved(const frmDocument& document) {
    return document.rtfText()->document()->isModified();
}

frmDocument* frmMain::activeDocument() const {
    return qobject_cast<frmDocument*>(workspace_->activeWindow());
}

frmDocument* frmMain::CreateDocumentWindow() {
    ++documentNumber_;
    auto* document = new frmDocument;
    document->setWindowTitle(QStringLiteral("Document ") + QString::number(documentNumber_));
    prepareDocument(*document);
    workspace_->add(document);
    workspace_->showMaximized(document);
    return document;
}

void frmMain::applyKindToDialog() {
    const DocumentKind* kind = findDocumentKind(documentKind());
    if (!kind)
        return; // the dialog keeps the folder and filter of its previous use
    const QString folder = kindFoldersBase(context_.programFolder) + QLatin1Char('/') + kind->folder + QLatin1Char('/');
    QDir().mkpath(folder);
    dlgCommonDialog_.initialFolder = folder;
    dlgCommonDialog_.filter = {kind->filterDescription, kind->filterPattern};
}

QString frmMain::askFileName(const QString& title, bool forSaving, const QString& proposed, Proposal proposal) {
    applyKindToDialog();
    if (!proposed.isEmpty()) {
        dlgCommonDialog_.initialFolder = QFileInfo(proposed).absolutePath();
        dlgCommonDialog_.fileName = proposed;
    }
    const QString proposedPath =
        proposal == Proposal::LastChosen || !proposed.isEmpty() ? dlgCommonDialog_.fileName : QString();
    const FileDialogRequest request{title, dlgCommonDialog_.initialFolder, dlgCommonDialog_.filter, proposedPath};
    const QString path =
        forSaving ? context_.dialogs.saveFileName(this, request) : context_.dialogs.openFileName(this, request);
    if (!path.isEmpty())
        dlgCommonDialog_.fileName = path;
    return path;
}

void frmMain::mnuFileOpen_Click() {
    frmDocument* document = activeDocument();
    if (!document)
        document = CreateDocumentWindow(); // stays open, empty, if the dialog is cancelled
    const QString path = askFileName(QStringLiteral("Open"), false);
    if (!path.isEmpty())
        loadDocument(*document, path);
}

bool frmMain::loadDocument(frmDocument& document, const QString& path) {
    const rtf::FileResult result = document.loadFile(path);
    if (!result) {
        context_.dialogs.messageBox(this, notOpened(path, result));
        return false;
    }
    document.rtfText()->setSource({QFileInfo(path).canonicalFilePath(), result.skipped});
    document.setWindowTitle(path);
    recent_->add(path);
    return true;
}

frmDocument* frmMain::openDocumentFile(const QString& path) {
    frmDocument* document = CreateDocumentWindow();
    if (loadDocument(*document, path))
        return document;
    // Nothing was put into the new window: it closes without a question.
    if (QMdiSubWindow* frame = Workspace::frameOf(document))
        frame->close();
    return nullptr;
}

frmDocument* frmMain::documentShowing(const QString& path) const {
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    for (QMdiSubWindow* frame : area_->subWindowList()) {
        auto* document = qobject_cast<frmDocument*>(frame->widget());
        if (document && QFileInfo(documentFile(*document)).canonicalFilePath() == wanted)
            return document;
    }
    return nullptr;
}

void frmMain::openRecentFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        recent_->remove(path);
        context_.dialogs.messageBox(
            this, QStringLiteral("The file \"%1\" no longer exists. It has been taken off the list of recent files.")
                      .arg(path));
        return;
    }
    openDocumentFile(path);
}

void frmMain::mnuFileClose_Click() {
    setDefaultDocumentText(QString());
}

void frmMain::mnuFileSave_Click() {
    saveActiveDocument(QStringLiteral("Save"));
}

void frmMain::mnuFileSaveAs_Click() {
    saveActiveDocument(QStringLiteral("Save As"));
}

void frmMain::saveActiveDocument(const QString& title) {
    if (frmDocument* document = activeDocument())
        saveDocument(*document, title);
}

// True once the document is written; false when the user cancelled or the file could not be written.
bool frmMain::saveDocument(frmDocument& document, const QString& title, Proposal proposal) {
    // A window restored from a recovery copy offers the file its content belongs to.
    QString proposed = document.recoveredFile();
    if (proposal == Proposal::OwnFile && proposed.isEmpty() && QDir::isAbsolutePath(document.windowTitle()))
        proposed = document.windowTitle();
    const QString path = askFileName(title, true, proposed, proposal);
    if (path.isEmpty())
        return false;
    // Saving over the file the document came from loses what that file held beyond what the window shows.
    const RichTextBox::Source& source = document.rtfText()->source();
    const bool overSource = !source.file.isEmpty() && QFileInfo(path).canonicalFilePath() == source.file;
    if (overSource && source.skipped &&
        !context_.dialogs.question(this, lossQuestion(rtf::skippedContentNames(source.skipped), path)))
        return false;
    const QString failure = writeWholeFile(path, document.saveRtf());
    if (!failure.isEmpty()) {
        context_.dialogs.messageBox(this, QStringLiteral("The file \"%1\" could not be saved: %2.").arg(path, failure));
        return false;
    }
    document.setWindowTitle(path);
    recent_->add(path);
    document.setRecoveredFile({});
    document.rtfText()->document()->setModified(false);
    if (overSource)
        document.rtfText()->setSource({}); // the file now holds only what the window shows
    return true;
}

QString frmMain::documentFile(const frmDocument& document) {
    if (!document.rtfText()->source().file.isEmpty())
        return document.rtfText()->source().file;
    if (!document.recoveredFile().isEmpty())
        return document.recoveredFile();
    const QString caption = document.windowTitle();
    return QDir::isAbsolutePath(caption) ? QDir::cleanPath(caption) : QString();
}

// The active document's content in another format, chosen by the filter or by the extension typed; a name typed
// without a known extension gets the filter's.
void frmMain::mnuFileExport_Click() {
    frmDocument* document = activeDocument();
    if (!document)
        return;
    SaveChoiceRequest request{QStringLiteral("Export"), {}, {}, {}};
    for (const ExportFormatInfo& format : exportFormats())
        request.filters.append({format.description, format.pattern});
    const QString file = documentFile(*document);
    QString name = document->windowTitle();
    if (!file.isEmpty()) {
        request.initialFolder = QFileInfo(file).absolutePath();
        name = QFileInfo(file).completeBaseName();
    } else {
        applyKindToDialog();
        request.initialFolder = dlgCommonDialog_.initialFolder;
    }
    const QString firstSuffix = exportFormats().front().suffix;
    request.proposedPath = request.initialFolder.isEmpty()
                               ? name + QLatin1Char('.') + firstSuffix
                               : QDir(request.initialFolder).filePath(name + QLatin1Char('.') + firstSuffix);
    const SaveChoice choice = context_.dialogs.saveFileChoice(this, request);
    if (choice.path.isEmpty())
        return;
    QString path = choice.path;
    std::optional<ExportFormat> format = formatOfName(path);
    if (!format) {
        const ExportFormatInfo& chosen =
            exportFormats()[choice.filter >= 0 && choice.filter < int(exportFormats().size()) ? choice.filter : 0];
        format = chosen.format;
        path += QLatin1Char('.') + chosen.suffix;
    }
    QString failure;
    QList<char32_t> unfound;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursorBack = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        const QByteArray bytes = exportDocument(*document->rtfText()->document(), *format, failure, &unfound);
        if (failure.isEmpty())
            failure = writeWholeFile(path, bytes);
    }
    if (!failure.isEmpty())
        context_.dialogs.messageBox(this, notWritten(path, "exported", failure));
    else if (!unfound.isEmpty())
        context_.dialogs.messageBox(this, PdfText::message(unfound));
}

void frmMain::mnuFileExportBible_Click() {
    if (!context_.openWindow)
        return;
    if (QWidget* window = context_.openWindow(*this, QString::fromLatin1(menuWindow::gameBook)))
        workspace_->showMaximized(window);
}

QString frmMain::helpContentsText() {
    return QStringLiteral("This program is very simple to understand how to use. If you are unsure of anything or "
                          "have any problems to report about this program, please send an e-mail to the following "
                          "address: ") +
           QStringLiteral("\r\n\r\n") + supportAddress;
}

void frmMain::mnuHelpContents_Click() {
    context_.dialogs.messageBox(this, helpContentsText());
}

void frmMain::mnuSM_Click() {
    hideDefaultDocument();
    showMenuForm();
}

void frmMain::showMenuForm() {
    if (context_.showMenu)
        context_.showMenu(*this);
}

void frmMain::tbToolBar_ButtonClick(const QString& key) {
    if (key == QLatin1String("New"))
        CreateDocumentWindow();
    else if (key == QLatin1String("Open"))
        mnuFileOpen_Click();
    else if (key == QLatin1String("Save"))
        mnuFileSave_Click();
    else if (key == QLatin1String("Print"))
        mnuFilePrint_Click();
    else if (key == QLatin1String("Cut"))
        mnuEditCut_Click();
    else if (key == QLatin1String("Copy"))
        mnuEditCopy_Click();
    else if (key == QLatin1String("Paste"))
        mnuEditPaste_Click();
    else if (key == QLatin1String("Bold") || key == QLatin1String("Italic") || key == QLatin1String("Underline") ||
             key == QLatin1String("Align Left") || key == QLatin1String("Center") ||
             key == QLatin1String("Align Right"))
        applyAttribute(key);
    else if (key == QLatin1String("Help"))
        mnuHelpContents_Click();
}

void frmMain::mnuEditCut_Click() {
    if (frmDocument* document = activeDocument())
        document->rtfText()->cut();
}

void frmMain::mnuEditCopy_Click() {
    if (frmDocument* document = activeDocument())
        document->rtfText()->copy();
}

void frmMain::mnuEditPaste_Click() {
    if (frmDocument* document = activeDocument())
        document->rtfText()->pasteClipboard();
}

void frmMain::mnuEditUndo_Click() {
    if (frmDocument* document = activeDocument())
        document->rtfText()->undo();
}

void frmMain::mnuEditRedo_Click() {
    if (frmDocument* document = activeDocument())
        document->rtfText()->redo();
}

void frmMain::mnuEditFind_Click(bool withReplace) {
    if (activeDocument())
        findBar_->open(withReplace);
}

void frmMain::mnuEditFindNext_Click(bool forward) {
    if (!activeDocument())
        return;
    if (forward)
        findBar_->findNext();
    else
        findBar_->findPrevious();
}

// In a document window, Ctrl+B, Ctrl+I and Ctrl+U do what Bold, Italic and Underline do, and Ctrl+L, Ctrl+E and
// Ctrl+R what the alignment buttons do.
void frmMain::addAttributeKeys(frmDocument& document) {
    const std::pair<const char*, QKeyCombination> keys[] = {
        {"Bold", Qt::CTRL | Qt::Key_B},       {"Italic", Qt::CTRL | Qt::Key_I}, {"Underline", Qt::CTRL | Qt::Key_U},
        {"Align Left", Qt::CTRL | Qt::Key_L}, {"Center", Qt::CTRL | Qt::Key_E}, {"Align Right", Qt::CTRL | Qt::Key_R},
    };
    for (const auto& [key, combination] : keys) {
        auto* action = new QAction(&document);
        action->setShortcut(combination);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        document.addAction(action);
        const QString name = QString::fromLatin1(key);
        connect(action, &QAction::triggered, this, [this, name] { applyAttribute(name); });
    }
}

void frmMain::mnuEditFindInDocuments_Click() {
    // The search window lives above the shell; whoever put the program together knows it by its name.
    if (!context_.openWindow)
        return;
    if (QWidget* search = context_.openWindow(*this, QString::fromLatin1(menuWindow::search)))
        workspace_->showMaximized(search);
}

void frmMain::mnuFilePrint_Click() {
    frmDocument* document = activeDocument();
    if (!document)
        return;
    RichTextBox* box = document->rtfText();
    QPrinter printer(QPrinter::HighResolution);
    if (!context_.dialogs.print(this, printer, {QStringLiteral("Print"), box->textCursor().hasSelection()}))
        return;
    // Pages printed to a PDF file go into a file of their own first, then into the chosen file as an export is
    // written: a folder that is missing or cannot be written is told with the reason, and a file already there is
    // replaced only by a whole new one.
    const QString pdfFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    QTemporaryFile spool;
    if (!pdfFile.isEmpty()) {
        if (!spool.open()) {
            context_.dialogs.messageBox(this, notWritten(pdfFile, "written", spool.errorString()));
            return;
        }
        printer.setOutputFileName(spool.fileName());
    }
    // Prints the selection or everything, as the user chose in the dialog. The text is laid out for the page first,
    // under the wait cursor; then a progress box counts the pages, when there are several, and lets the user
    // cancel.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool waiting = true;
    const auto stopWaiting = [&waiting] {
        if (std::exchange(waiting, false))
            QGuiApplication::restoreOverrideCursor();
    };
    const auto cursorBack = qScopeGuard(stopWaiting);
    std::unique_ptr<Dialogs::Progress> progress;
    const bool whole = box->printPages(printer, [&](int done, int pages) {
        stopWaiting();
        if (pages < 2)
            return true; // a single page has nothing to count
        const QString label = QStringLiteral("Printing page %1 of %2").arg(std::min(done + 1, pages)).arg(pages);
        if (!progress)
            progress = context_.dialogs.progress(this, label, pages);
        progress->setLabel(label);
        progress->setValue(done);
        return !progress->cancelled();
    });
    const bool cancelled = progress && progress->cancelled();
    progress.reset();
    stopWaiting();
    if (cancelled || (!whole && pdfFile.isEmpty()))
        return;
    if (!pdfFile.isEmpty()) {
        QFile printed(spool.fileName());
        QString failure;
        QByteArray pdf;
        if (!whole)
            failure = QStringLiteral("the pages could not be made");
        else if (!printed.open(QIODevice::ReadOnly))
            failure = printed.errorString();
        else
            pdf = printed.readAll();
        // None: there was no selection to print. Cut off before its end: the temporary folder's disk is full.
        if (!pdf.isEmpty())
            failure = pdf.right(16).contains("%%EOF") ? writeWholeFile(pdfFile, pdf)
                                                      : QStringLiteral("the disk took no more data");
        if (!failure.isEmpty()) {
            context_.dialogs.messageBox(this, notWritten(pdfFile, "written", failure));
            return;
        }
    }
    // Once the pages are out, the user learns of the characters printed as boxes, as printPages prints them.
    PdfText printedText;
    printedText.prepare(printer.printRange() == QPrinter::Selection ? box->textCursor().selectedText()
                                                                    : box->document()->toPlainText());
    if (!printedText.unfound().isEmpty())
        context_.dialogs.messageBox(this, PdfText::message(printedText.unfound()));
}

void frmMain::applyAttribute(const QString& key) {
    // With no document window to act on, the buttons go back to what they showed.
    if (frmDocument* document = activeDocument()) {
        RichTextBox* box = document->rtfText();
        const SelectionAttributes now = box->selectionAttributes();
        // A selection that mixes an attribute gets it everywhere.
        if (key == QLatin1String("Bold"))
            box->setSelectionBold(now.bold != true);
        else if (key == QLatin1String("Italic"))
            box->setSelectionItalic(now.italic != true);
        else if (key == QLatin1String("Underline"))
            box->setSelectionUnderline(now.underline != true);
        else if (key == QLatin1String("Align Left"))
            box->setSelectionAlignment(ParagraphAlignment::Left);
        else if (key == QLatin1String("Center"))
            box->setSelectionAlignment(ParagraphAlignment::Centre);
        else if (key == QLatin1String("Align Right"))
            box->setSelectionAlignment(ParagraphAlignment::Right);
        toolbarState_ = box->selectionAttributes();
    }
    showToolbarState();
}

void frmMain::followSelection(const frmDocument& document) {
    const RichTextBox* box = document.rtfText();
    const auto update = [this, &document] { showSelectionState(document); };
    connect(box, &QTextEdit::cursorPositionChanged, this, update);
    connect(box, &QTextEdit::selectionChanged, this, update);
}

void frmMain::showSelectionState(const frmDocument& document) {
    toolbarState_ = document.rtfText()->selectionAttributes();
    showToolbarState();
}

void frmMain::showToolbarState() {
    const auto press = [this](const char* key, bool pressed) {
        buttons_.value(QLatin1String(key))->setChecked(pressed);
    };
    press("Bold", toolbarState_.bold == true);
    press("Italic", toolbarState_.italic == true);
    press("Underline", toolbarState_.underline == true);
    press("Align Left", toolbarState_.alignment == ParagraphAlignment::Left);
    press("Center", toolbarState_.alignment == ParagraphAlignment::Centre);
    press("Align Right", toolbarState_.alignment == ParagraphAlignment::Right);
}

// Asks every child window other than a document window whether it would close, without closing it: the database
// window writes what was typed into it and refuses when it cannot.
bool frmMain::childWindowsAgreeToClose() {
    for (QMdiSubWindow* frame : area_->subWindowList()) {
        QWidget* window = frame->widget();
        if (!window || qobject_cast<frmDocument*>(window))
            continue;
        QCloseEvent probe;
        QCoreApplication::sendEvent(window, &probe);
        if (!probe.isAccepted())
            return false;
    }
    return true;
}

// Asks once about every document window that holds what was never saved, hidden ones included (the default document
// window a generator hid), and every wizard page or tutorial holding text the user typed and has not yet turned into
// a document. Yes saves the documents one after the other and stops at the first save that does not happen; with such
// pages, the program then stays open with the last of them the user was on in front, as their text can only be kept
// by finishing them. No discards everything; Cancel keeps everything.
bool frmMain::documentsAgreeToClose() {
    QList<QPointer<frmDocument>> unsaved;
    QStringList names;
    QList<QPointer<QWidget>> typedInto;
    QStringList pageNames;
    for (QMdiSubWindow* frame : area_->subWindowList()) {
        QWidget* window = frame->widget();
        auto* document = qobject_cast<frmDocument*>(window);
        if (document && isUnsaved(*document)) {
            unsaved.append(document);
            names.append(document->windowTitle());
        }
        // The boxes the recovery journal keeps are those that hold typed work.
        const auto* boxes = dynamic_cast<const JournaledBoxes*>(window);
        if (boxes && !boxes->typedTexts().isEmpty()) {
            typedInto.append(window);
            pageNames.append(QLatin1Char('"') + window->windowTitle() + QLatin1Char('"'));
        }
    }
    if (unsaved.isEmpty() && typedInto.isEmpty())
        return true;
    if (unsaved.size() == 1 && typedInto.isEmpty())
        return askToSave(*unsaved.first());
    QString question;
    if (typedInto.isEmpty()) {
        question = QStringLiteral("%1 documents have unsaved changes: %2. Do you want to save them?")
                       .arg(unsaved.size())
                       .arg(names.join(QStringLiteral(", ")));
    } else {
        const QString pages = listed(pageNames);
        if (unsaved.isEmpty())
            question = QStringLiteral("The text you typed into %1 is not in a document yet. Do you want to go back "
                                      "to it?")
                           .arg(pages);
        else
            question = (unsaved.size() == 1 ? QStringLiteral("\"%1\" has unsaved changes").arg(names.first())
                                            : QStringLiteral("%1 documents have unsaved changes (%2)")
                                                  .arg(unsaved.size())
                                                  .arg(names.join(QStringLiteral(", ")))) +
                       QStringLiteral(", and the text you typed into %1 is not in a document yet. Do you want to "
                                      "save the changes and go back to the text?")
                           .arg(pages);
    }
    switch (context_.dialogs.yesNoCancel(this, question)) {
    case Dialogs::Choice::Yes: {
        for (const QPointer<frmDocument>& document : std::as_const(unsaved)) {
            if (document && isUnsaved(*document) && !saveToClose(*document))
                return false;
        }
        if (typedInto.isEmpty())
            return true;
        // Back to the page the user was on last of those holding the text.
        const QList<QMdiSubWindow*> history = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (QMdiSubWindow* frame : history | std::views::reverse)
            if (typedInto.contains(frame->widget())) {
                workspace_->showMaximized(frame->widget());
                break;
            }
        return false;
    }
    case Dialogs::Choice::No:
        return true;
    case Dialogs::Choice::Cancel:
        break;
    }
    return false;
}

// A document window about to close: one that holds what was never saved asks first, unless the main window asked
// already.
bool frmMain::mayCloseDocument(frmDocument& document) {
    return closingAll_ || !isUnsaved(document) || askToSave(document);
}

bool frmMain::askToSave(frmDocument& document) {
    const QString question = QStringLiteral("Do you want to save the changes to \"%1\"?").arg(document.windowTitle());
    switch (context_.dialogs.yesNoCancel(this, question)) {
    case Dialogs::Choice::Yes:
        return saveToClose(document);
    case Dialogs::Choice::No:
        return true;
    case Dialogs::Choice::Cancel:
        break;
    }
    return false;
}

// Saves as File > Save does, with the window in front so that the user sees what is being saved. The dialog
// proposes the window's own file, or only the kind's folder: saving several windows in a row never offers to write
// one over the file another was just saved to.
bool frmMain::saveToClose(frmDocument& document) {
    workspace_->show(&document);
    return saveDocument(document, QStringLiteral("Save"), Proposal::OwnFile);
}

// Closes the child windows, document windows last, and stops at the first one that refuses.
bool frmMain::closeChildWindows() {
    const QScopedValueRollback answered(closingAll_, true);
    QList<QPointer<QMdiSubWindow>> frames;
    for (QMdiSubWindow* frame : area_->subWindowList())
        frames.append(frame);
    std::stable_partition(frames.begin(), frames.end(), [](const QPointer<QMdiSubWindow>& frame) {
        return !qobject_cast<frmDocument*>(frame->widget());
    });
    for (const QPointer<QMdiSubWindow>& frame : std::as_const(frames)) {
        if (frame && !frame->close())
            return false;
    }
    return true;
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Nothing closes until every window agreed: one that refuses keeps the program open with every window and all
    // that was typed into them.
    if (!childWindowsAgreeToClose() || !documentsAgreeToClose() || !closeChildWindows()) {
        event->ignore();
        return;
    }
    if (!isMinimized()) {
        placement::write(context_.settings, frameGeometry());
        context_.settings.sync();
    }
    event->accept();
    emit programEnded();
}

} // namespace plotvane
