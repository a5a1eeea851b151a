#pragma once

#include "platform/Dialogs.h"
#include "shell/AppContext.h"
#include "shell/RichTextBox.h"

#include <QHash>
#include <QMainWindow>
#include <QRect>

#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QTimer;
class QToolBar;

namespace plotvane {

class RecentFiles;
class RecoveryJournal;
class Spelling;
class Workspace;
class frmDocument;

// The main window: the multiple-document frame with its menus, toolbar and status bar. It owns the current
// document kind (the caption of its hidden Label1), the counter of numbered document windows, the file dialogs'
// memory and the workspace of child windows. Closing it closes every child window and ends the program, once the
// user said what becomes of the documents that were never saved, unless a child window refuses to close: then the
// program stays open with all its windows.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(const AppContext& context, QWidget* parent = nullptr);
    ~frmMain() override;

    const AppContext& context() const { return context_; }
    Dialogs& dialogs() const { return context_.dialogs; }
    Workspace& workspace() const { return *workspace_; }
    // Makes the toolbar's Bold, Italic, Underline and alignment buttons follow the selection of `document`'s box, as
    // every document window's does from the start (typing_bench turns it off and on again).
    void followSelection(const frmDocument& document);
    // The keeper of recovery copies; null when the program keeps none.
    RecoveryJournal* journal() const { return journal_.get(); }
    // Spelling checked as the user types, in every box where the user writes prose.
    Spelling& spelling() const { return *spelling_; }

    // Offers what a run of the program that did not end left unsaved (see RecoveryJournal::offerRecovery).
    void offerRecovery();
    QMdiArea* clientArea() const { return area_; }

    // The current document kind: empty at start-up, then the tag of the last hand-off that set one.
    QString documentKind() const;
    void setDocumentKind(const QString& tag);

    // The default document window, created (hidden, empty, captioned "frmDocument") on first touch and again after
    // the user closed it. Generators reach its text only through the hand-off operations below.
    frmDocument* defaultDocument();
    void setDefaultDocumentText(const QString& text);
    QString defaultDocumentText();
    void alignDefaultDocument(Qt::Alignment alignment);
    void showDefaultDocument();
    void hideDefaultDocument();

    // Whether a document window holds what was never saved: text typed, generated or restored, or changed since it
    // was opened or saved. The default document window emptied by the program (File > Close, the menu form's
    // buttons) holds nothing to save.
    static bool isUnsaved(const frmDocument& document);
    // The file a document window's content was opened from or saved to, or empty.
    static QString documentFile(const frmDocument& document);

    // The document window the file, edit and print commands act on, or nullptr when the active child window is
    // none or not a document window.
    frmDocument* activeDocument() const;

    // File > New: opens "Document N", N counting up for the whole run.
    frmDocument* CreateDocumentWindow();

    // Opens the file at `path` into a new document window, as File > Open does, and returns that window; when the
    // file cannot be opened, tells the user why, closes the new window again and returns nullptr.
    frmDocument* openDocumentFile(const QString& path);
    // The document window showing the file at `path` (opened from it or saved to it), or nullptr.
    frmDocument* documentShowing(const QString& path) const;
    // File > Recent Files.
    RecentFiles& recentFiles() const { return *recent_; }

    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFilePrint_Click();
    void mnuFileExport_Click();
    void mnuFileExportBible_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditFindInDocuments_Click();
    void mnuHelpContents_Click();
    void mnuSM_Click();
    void tbToolBar_ButtonClick(const QString& key);

    // Sets Bold, Italic, Underline and the alignment buttons to match the selection of `document`.
    void showSelectionState(const frmDocument& document);

    static QString helpContentsText();

signals:
    // The main window has closed: the program ends.
    void programEnded();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What the common dialog remembers between uses in this run.
    struct CommonDialog {
        QString initialFolder;
        FileFilter filter;
        QString fileName;
    };

    void placeFrame(const QRect& stored);
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void prepareDocument(frmDocument& document);
    void applyAttribute(const QString& key);
    void showToolbarState();
    void updateClock();
    void showMenuForm();
    bool childWindowsAgreeToClose();
    bool documentsAgreeToClose();
    bool closeChildWindows();
    bool mayCloseDocument(frmDocument& document);
    bool askToSave(frmDocument& document);
    bool saveToClose(frmDocument& document);

    void applyKindToDialog();
    // What the Save dialog proposes: the path last chosen in any file dialog, or only the document's own file.
    enum class Proposal { LastChosen, OwnFile };
    QString askFileName(const QString& title, bool forSaving, const QString& proposed = {},
                        Proposal proposal = Proposal::LastChosen);
    void saveActiveDocument(const QString& title);
    bool saveDocument(frmDocument& document, const QString& title, Proposal proposal = Proposal::LastChosen);
    bool loadDocument(frmDocument& document, const QString& path);
    void openRecentFile(const QString& path);

    AppContext context_;
    std::unique_ptr<RecoveryJournal> journal_;
    std::unique_ptr<Spelling> spelling_;
    QMdiArea* area_;
    Workspace* workspace_;
    RecentFiles* recent_ = nullptr;
    QToolBar* tbToolBar_ = nullptr;
    QHash<QString, QAction*> buttons_; // the toolbar's buttons by key
    SelectionAttributes toolbarState_; // what Bold, Italic, Underline and the alignment buttons show
    QLabel* Label1_ = nullptr;
    QLabel* clockDate_ = nullptr;
    QLabel* clockTime_ = nullptr;
    QTimer* clock_ = nullptr;
    CommonDialog dlgCommonDialog_;
    int documentNumber_ = 0;
    // The main window is closing its child windows: the user has already said what becomes of the documents.
    bool closingAll_ = false;
    // The outer rectangle the window was placed at on start-up, until the window is first in its normal state.
    QRect placedFrame_;
};

} // namespace plotvane
