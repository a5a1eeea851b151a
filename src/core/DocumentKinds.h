#pragma once

#include <QString>

#include <span>

namespace plotvane {

// The document-kind tags: what a hand-off or a menu button sets as the main window's current document kind. Every
// window that sets a kind names it here.
namespace kindTag {
inline constexpr char story[] = "SFStoryDrivenGames";
inline constexpr char designDocument[] = "DesignDoc";
inline constexpr char gamePlan[] = "GPlan";
inline constexpr char distributionReport[] = "DistPrepRep";
inline constexpr char imagesNotes[] = "tutmagifyg";
inline constexpr char cutScenesNotes[] = "tutmcsam";
inline constexpr char spritesNotes[] = "tutsprite";
inline constexpr char texturesNotes[] = "tuttex";
inline constexpr char dramaNotes[] = "tuttod";
} // namespace kindTag

// One kind of saved document: its tag (the main window's current document kind), the folder below the program
// folder where such documents live, the single entry of the file dialogs' filter list, and where its documents come
// in the game book.
struct DocumentKind {
    QString tag;
    QString folder;
    QString filterDescription;
    QString filterPattern;
    int bookPlace; // the game book holds the kinds by this, lowest first (the table's order among equal places)
};

// The kinds in lookup order, which is also the order Find in All Documents reads their folders in. Folder names and
// descriptions differ on purpose in places (row 1 "Game" and "Games", rows 5 and 6 "and"/"&" and
// "Cut-Scene"/"CutScene", row 9 "*.tuttodt" shown but "*.tutodt" applied).
std::span<const DocumentKind> documentKinds();

// The first kind whose tag equals `tag` exactly (case-sensitive, whole string), or nullptr.
const DocumentKind* findDocumentKind(const QString& tag);

// The user's own folder for the program's data: "Plotvane" in the per-user data folder ($XDG_DATA_HOME/Plotvane, by
// default ~/.local/share/Plotvane).
QString userDataFolder();

// The folder below which the kind folders live: the program folder while the user may write there (the build
// folder, a per-user or portable installation), otherwise the user's data folder, as after a system-wide
// installation.
QString kindFoldersBase(const QString& programFolder);

} // namespace plotvane
