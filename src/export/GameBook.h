#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QTextDocument;

namespace plotvane {

// One document of the game book.
struct BookDocument {
    QString kind; // the kind as the book names it: its folder's name ("Design Documents")
    QString name; // the file's name without its extension
    QString path;
    // What a window shows of it when that differs from the file (a copy the book may change), or null.
    std::shared_ptr<QTextDocument> shown;
};

// Every document in the kind folders below `base`: design documents, stories, game plans, distribution reports,
// then the tutorial notes, each kind by name.
QList<BookDocument> bookDocuments(const QString& base);

// The game's name as the newest design document among `documents` gives it, or "My Game".
QString gameName(const QList<BookDocument>& documents);

struct BookRequest {
    QString title;
    QDate date;
    QList<BookDocument> documents;
};

// How far a book has come, and whether it should stop: shared between the thread that makes it and the window.
struct BookProgress {
    std::atomic<int> done{0}; // of maximum(): a hundred for each document
    std::atomic<bool> cancel{false};
    static int maximum(int documents) { return 100 * documents; }
};

struct BookResult {
    QByteArray pdf;          // empty when cancelled or failed
    QStringList unreadable;  // "Kind: name" of each document left out, with the reason
    QString error;           // why no book was made
    QList<char32_t> unfound; // the characters no font has, drawn as boxes
    bool cancelled = false;
};

// The book as a PDF: a cover with the title and the date; contents listing each document (kind and name) with the
// page it starts on, and each one left out as unreadable; each document from a new page under its kind and name;
// page numbers in every footer; bookmarks for the documents. Every document is read and laid out once, one at a
// time. Usable on any thread; the `shown` copies must belong to it.
BookResult makeBook(const BookRequest& request, BookProgress& progress);

} // namespace plotvane
