/*
 * Keeps the fixed table of document kinds, finds a kind by its tag, and chooses the folders: the
 * user's data folder and the base below which the kind folders live.
 */
#include "core/DocumentKinds.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace plotvane {

namespace {

std::span<const DocumentKind> table() {
    // The static array is built once, so the spans returned and the pointers from findDocumentKind
    // stay valid for the rest of the program.
    static const DocumentKind kinds[]{
        {kindTag::story, "Story Driven Game Stories", "Story Driven Games Stories (*.sdgs)", "*.sdgs", 1},
        {kindTag::designDocument, "Design Documents", "Design Documents (*.dsgndoc)", "*.dsgndoc", 0},
        {kindTag::gamePlan, "Game Plan Files", "Game Plan Files (*.gpln)", "*.gpln", 2},
        {kindTag::distributionReport, "Distribution Preparation Reports", "Distribution Preparation Reports (*.distpr)",
         "*.distpr", 3},
        {kindTag::imagesNotes, "Making and Gathering Images Tutorial Files",
         "Making & Gathering Images Tutorial Files (*.tutmgi)", "*.tutmgi", 4},
        {kindTag::cutScenesNotes, "Cut-Scene_Movie Tutorial Files", "CutScene_Movie Tutorial Files (*.csmt)", "*.csmt",
         5},
        {kindTag::spritesNotes, "Sprite Making Tutorial Files", "Sprite Making Tutorial Files (*.spritemt)",
         "*.spritemt", 6},
        {kindTag::texturesNotes, "Texture Making Tutorial Files", "Texture Making Tutorial Files (*.texmt)", "*.texmt",
         7},
        {kindTag::dramaNotes, "Tools of Drama Tutorial Files", "Tools of Drama Tutorial Files (*.tuttodt)", "*.tutodt",
         8},
    };
    return kinds;
}

} // namespace

std::span<const DocumentKind> documentKinds() {
    return table();
}

const DocumentKind* findDocumentKind(const QString& tag) {
    // A linear scan over the nine rows; the first row whose tag matches is returned.
    for (const DocumentKind& kind : table()) {
        if (kind.tag == tag)
            return &kind;
    }
    return nullptr;
}

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Plotvane");
}

QString kindFoldersBase(const QString& programFolder) {
    const QFileInfo program(programFolder);
    // A program folder that is missing, not a folder or not writable falls back to the user's data
    // folder.
    if (program.isDir() && program.isWritable())
        return programFolder;
    return userDataFolder();
}

} // namespace plotvane
