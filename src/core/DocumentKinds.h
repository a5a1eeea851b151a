#pragma once

#include <QString>

#include <span>

namespace plotvane {

// One kind of saved document: its tag (the main window's current document kind), the folder below the program
// folder where such documents live, and the single entry of the file dialogs' filter list.
struct DocumentKind {
    QString tag;
    QString folder;
    QString filterDescription;
    QString filterPattern;
};

// The nine kinds in lookup order. Folder names and descriptions differ on purpose in places (row 1 "Game" and
// "Games", rows 5 and 6 "and"/"&" and "Cut-Scene"/"CutScene", row 9 "*.tuttodt" shown but "*.tutodt" applied).
std::span<const DocumentKind> documentKinds();

// The first kind whose tag equals `tag` exactly (case-sensitive, whole string), or nullptr.
const DocumentKind* findDocumentKind(const QString& tag);

} // namespace plotvane
