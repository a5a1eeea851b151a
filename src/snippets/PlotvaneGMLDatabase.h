#pragma once

#include <QTimer>
#include <QVector>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace plotvane {

namespace snippets {
class EntrySearch;
}

class RecordNavigator;
class frmMain;

// The snippet database window: one entry at a time in thirteen bound fields, a grid showing the entry once more,
// the data control to move through the entries, and buttons to add, write, delete and print an entry. A child
// window of the main window that is not maximised; closing it destroys it.
class PlotvaneGMLDatabase : public QWidget {
    Q_OBJECT
public:
    explicit PlotvaneGMLDatabase(frmMain& main);
    ~PlotvaneGMLDatabase() override;

    QSize sizeHint() const override { return {792, 484}; }

    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdUpdate_Click();
    void cmdClose_Click();
    // "Print This Entry": the entry as a document in the default document window.
    void Command1_Click();
    // Entries from JSON exports and code files, added in one go.
    void cmdImport_Click();
    // Every entry, or those a search found, to a JSON or Markdown file.
    void cmdExport_Click();

    // Narrows the entries to those holding every word of the search box now, without waiting for the pause after a
    // keystroke (Enter in the box).
    void searchNow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void datPrimaryRS_Error(const QString& description);
    void datPrimaryRS_MoveComplete();
    void showFailure();
    // Shows the current record in the bound fields, or blank, read-only fields when there is none.
    void showRecord();
    QString fieldText(int index) const;
    // Lets the user change field `index`, or not.
    void setEditable(int index, bool editable);
    void bind(int index);
    // The word index: found, or added to a file that has none; else why searching reads every entry.
    void prepareSearch();
    void showSearchResults(const std::vector<qint64>& entries);
    void showSearchCount();
    bool readyForTransfer(const QString& done);
    QString transferFolder() const; // the folder an import or export dialog starts in

    frmMain& main_;
    QVector<QLabel*> lblLabels_;
    QVector<QWidget*> txtFields_; // element 10 is the check box
    QCheckBox* chkFields_10_;
    QTableView* grdDataGrid_;
    RecordNavigator* datPrimaryRS_;
    QLineEdit* txtSearch_;
    QLabel* lblSearchCount_;
    QTimer searchPause_;
    snippets::EntrySearch* search_;
    QString transferFolder_; // where the last import or export was
    bool showing_ = false;
    // For each field: it shows the current record's value whole, so an edit of it may be written.
    QVector<bool> holdsWhole_;
};

} // namespace plotvane
