#pragma once

#include "shell/AppContext.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;
class QThread;
class QWidget;

namespace plotvane {

class JournalWriter;
class frmDocument;
class frmMain;

// A window whose boxes the recovery journal keeps: a wizard page or a tutorial. It calls
// RecoveryJournal::boxesChanged whenever what the user typed into it changes.
class JournaledBoxes {
public:
    // The boxes the user has typed into since the program last filled or emptied them, by name, with their texts;
    // empty boxes are left out.
    virtual QHash<QString, QString> typedTexts() const = 0;
    // Puts recovered texts back into their boxes, as if the user had typed them.
    virtual void restoreTypedTexts(const QHash<QString, QString>& texts) = 0;

protected:
    ~JournaledBoxes() = default;
};

// Recovery copies of everything the user has typed and not saved, so that a crash, a killed process or a power cut
// loses nothing.
//
// A document window whose content changed since it was opened or saved, and a wizard page or tutorial holding text
// the user typed, each has a copy in this run's folder below the recovery folder: "<id>.json" (the window's caption,
// file, document kind, or the page's box texts) and, for a document, "<id>.rtf". A copy is written a while after the
// changes pause, and at least every so often while they go on. A document's paragraphs are copied as they
// change, so the copy costs typing no more than the paragraph typed in; turning them into RTF and writing the files
// happens on a thread of the journal's own. A copy goes when its window is saved, emptied or closed, and the run's
// folder with every copy in it when the journal ends with the program. What a run that did not end leaves behind is
// offered back at the next start. When copies cannot be kept (the folder cannot be made, a copy cannot be written),
// the user is told once in a run, when the first copy falls due.
class RecoveryJournal : public QObject {
    Q_OBJECT
public:
    // The user's recovery folder: $XDG_STATE_HOME/Plotvane/recovery, by default ~/.local/state/Plotvane/recovery.
    static QString defaultFolder();

    // Starts this run's folder below `folder`. A folder that cannot be made leaves the journal without copies.
    RecoveryJournal(frmMain& main, const QString& folder, RecoveryTiming timing = {});
    // The program ends normally: this run's copies go.
    ~RecoveryJournal() override;

    // This run's folder, empty when it cannot be made.
    QString runFolder() const { return run_; }

    void watchDocument(frmDocument& document);
    void watchBoxes(QWidget& window, JournaledBoxes& boxes);
    void boxesChanged(QWidget& window);

    // Looks for copies left by runs that did not end; if there are any, asks once whether to restore them into new
    // windows, and restores or removes them. Copies that cannot be read are named to the user, who chooses whether
    // they are deleted or moved aside into the folder "unreadable" beside the run folders, which is not looked at.
    void offerRecovery();

private:
    struct Entry;
    struct Found;

    Entry& add(QWidget& window);
    Entry* entryOf(const QWidget* window) const;
    void attach(Entry& entry);
    void documentChanged(Entry& entry, int position, int removed, int added);
    void copyWholeDocument(Entry& entry);
    void copyMore(Entry& entry, int budgetMs);
    void changed(Entry& entry);
    void write(Entry& entry);
    void discard(Entry& entry);
    QByteArray sidecar(const Entry& entry) const;
    template <class F> void post(F&& work);

    std::vector<Found> findLeftCopies(std::vector<std::unique_ptr<QLockFile>>& runs);
    void restore(Found& copy);
    void deleteOrSetAside(const std::vector<const Found*>& copies);
    void tellUnprotected(const QString& reason);

    frmMain& main_;
    QString folder_;
    RecoveryTiming timing_;
    QString run_;
    std::unique_ptr<QLockFile> lock_;
    QThread* thread_ = nullptr;
    JournalWriter* writer_ = nullptr; // lives on thread_; null when this run's folder cannot be used
    QString unusable_;                // why it cannot
    bool told_ = false;               // the user heard that copies cannot be kept
    std::vector<std::unique_ptr<Entry>> entries_;
    int nextId_ = 0;
};

} // namespace plotvane
