#pragma once

#include "core/SearchPattern.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>

namespace plotvane::search {

// What the user looks for, and how.
struct Query {
    QString text;
    SearchOptions options;
};

// Where a match lies in a text.
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
};

// One match as the results list shows it: where it is in the document's text, and the line around it with the part
// that matched.
struct Found {
    Span match;   // in the document's plain text (paragraphs joined by LF)
    QString line; // the line the match starts on, cut to a readable length ("…" where it was cut)
    Span marked;  // the match within `line`
    QString text; // what matched
};

// A document the search reads: a file in one of the kind folders, or the text of a window the user has open.
struct Document {
    QString name;       // the file's name, or the window's caption
    QString path;       // the file's path; empty for a window's text
    QString kindTag;    // the kind of the folder the file lies in; empty for a window's text
    QString kindName;   // the kind as the results list shows it
    quint64 window = 0; // the window, as the caller tells them apart; 0 for a file
};

// The text of an open window, as it stands, to search instead of (or beside) the files.
struct WindowText {
    quint64 window = 0;
    QString caption;
    QString text;
};

// Where the files to search are: the nine kind folders below each of these folders.
struct Places {
    QStringList bases;         // the program folder, the user's data folder; the same folder twice is read once
    QStringList skippedFiles;  // files searched as the text of their window instead
    QList<WindowText> windows; // searched before any file
};

// Searches every file in the kind folders whose content is RTF, whatever its extension, through the RTF reader's
// text-only path, on worker threads; the program's own thread only receives what was found. Nothing is ever written.
// A file that looks like a document (a kind's extension, or .rtf) but cannot be read is reported with the reason;
// other files that are not RTF are passed over.
class DocumentSearch : public QObject {
    Q_OBJECT
public:
    // At most this many matches are kept for the results list; more are only counted.
    static constexpr int listedMatches = 10000;

    explicit DocumentSearch(QObject* parent = nullptr);
    ~DocumentSearch() override;

    // Starts a search, ending the one running. Signals follow on this object's thread.
    void start(const Query& query, const Places& places);
    // Ends the running search at once: nothing more is reported, and `finished(true)` comes before this returns.
    // Workers still reading a file finish it in the background.
    void stop();
    bool running() const { return bool(current_); }

signals:
    // The documents to search are known: `total` of them.
    void listed(int total);
    // Matches in one document: `count` of them, of which `matches` are listed (fewer once listedMatches were).
    void found(const plotvane::search::Document& document, const QList<plotvane::search::Found>& matches, int count);
    // A document that could not be read, and why.
    void unreadable(const plotvane::search::Document& document, const QString& reason);
    // A document whose text is too complex for the regular expression: it was searched only up to a place (its
    // matches before that place came with found()).
    void tooComplex(const plotvane::search::Document& document);
    // Another document was dealt with: `done` of the total so far, `searched` of them read and searched.
    void progressed(int done, int searched);
    // The search is over: every document searched, or stopped.
    void finished(bool stopped);

private:
    struct State;
    void list(const std::shared_ptr<State>& state);
    void work(const std::shared_ptr<State>& state);
    void searchOne(const std::shared_ptr<State>& state, const SearchPattern& pattern, qsizetype index);
    template <class F> void post(const std::shared_ptr<State>& state, F&& report);

    QThreadPool pool_;
    std::shared_ptr<State> current_;
};

} // namespace plotvane::search
