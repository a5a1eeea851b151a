#pragma once

#include "export/GameBook.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;
class QTreeWidget;

namespace plotvane {

class frmMain;

// The game book: every document of the nine kind folders in one PDF. The user ticks the documents (all are ticked at
// first), gives the title and exports; the book is made on a thread of its own while the window shows how far it
// came and offers Cancel.
class frmBible : public QWidget {
    Q_OBJECT
public:
    explicit frmBible(frmMain& main);
    ~frmBible() override;

    void cmdBibleExport_Click();
    void cmdBibleCancel_Click();
    // A book is being made.
    bool working() const { return thread_ != nullptr; }

signals:
    // The book is written, cancelled or failed.
    void finished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Lists the documents of the kind folders again, keeping the ticks the user took away.
    void fillList();
    QList<BookDocument> tickedDocuments() const;
    void done();
    void setWorking(bool working);

    frmMain& main_;
    QLabel* lblBibleTitle_;
    QLineEdit* txtBibleTitle_;
    QLabel* lblBibleDocuments_;
    QTreeWidget* lstBibleDocuments_;
    QProgressBar* prgBibleProgress_;
    QPushButton* cmdBibleExport_;
    QPushButton* cmdBibleCancel_;
    QStringList unticked_; // paths
    bool titleTyped_ = false;

    QThread* thread_ = nullptr;
    QTimer* poll_;
    BookProgress progress_;
    BookResult result_;
    QString path_;
    bool written_ = false;
};

} // namespace plotvane
