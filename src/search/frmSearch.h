#pragma once

#include "search/DocumentSearch.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace plotvane {

class frmDocument;
class frmMain;

namespace search {
class Results;
}

// Edit > Find in All Documents: looks for a text in every document of the kind folders (beside the program and in
// the user's data folder) and, when asked, in the text of the open document windows. Results come in while the search
// runs, one row per match; Enter or a double click on one opens its document with the match selected.
class frmSearch : public QWidget {
    Q_OBJECT
public:
    explicit frmSearch(frmMain& main);
    ~frmSearch() override;

private:
    void cmdSearch_Click();
    void cmdStop_Click();
    void openResult(const QModelIndex& index);
    void showStatus();
    void searchEnded(bool stopped);
    search::Places places();
    void selectMatch(frmDocument& document, const search::Document& searched, const search::Found& found);

    frmMain& main_;
    QLineEdit* txtQuery_;
    QCheckBox* chkMatchCase_;
    QCheckBox* chkWholeWords_;
    QCheckBox* chkRegex_;
    QCheckBox* chkOpenWindows_;
    QPushButton* cmdSearch_;
    QPushButton* cmdStop_;
    QProgressBar* prgSearch_;
    QLabel* lblSearchStatus_;
    QTreeView* lstResults_;
    search::Results* results_;
    search::DocumentSearch* search_;

    // The windows whose text the last search read, by the key their results carry.
    QHash<quint64, QPointer<frmDocument>> windows_;
    struct Counts {
        int matches = 0;
        int documents = 0; // with a match
        int searched = 0;
        int unreadable = 0;
        int tooComplex = 0; // not searched to the end: the regular expression is too complex for their text
        bool stopped = false;
        bool running = false;
    } counts_;
    QString problem_; // why the last search could not start
};

} // namespace plotvane
