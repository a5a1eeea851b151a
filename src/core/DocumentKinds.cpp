#include "core/DocumentKinds.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace plotvane {

namespace {

const std::array<DocumentKind, 9>& table() {
    static const std::array<DocumentKind, 9> kinds{{
        {kindTag::story, "Story Driven Game Stories", "Story Driven Games Stories (*.sdgs)", "*.sdgs"},
        {kindTag::designDocument, "Design Documents", "Design Documents (*.dsgndoc)", "*.dsgndoc"},
        {kindTag::gamePlan, "Game Plan Files", "Game Plan Files (*.gpln)", "*.gpln"},
        {kindTag::distributionReport, "Distribution Preparation Reports", "Distribution Preparation Reports (*.distpr)",
         "*.distpr"},
        {kindTag::imagesNotes, "Making and Gathering Images Tutorial Files",
         "Making & Gathering Images Tutorial Files (*.tutmgi)", "*.tutmgi"},
        {kindTag::cutScenesNotes, "Cut-Scene_Movie Tutorial Files", "CutScene_Movie Tutorial Files (*.csmt)", "*.csmt"},
        {kindTag::spritesNotes, "Sprite Making Tutorial Files", "Sprite Making Tutorial Files (*.spritemt)",
         "*.spritemt"},
        {kindTag::texturesNotes, "Texture Making Tutorial Files", "Texture Making Tutorial Files (*.texmt)", "*.texmt"},
        {kindTag::dramaNotes, "Tools of Drama Tutorial Files", "Tools of Drama Tutorial Files (*.tuttodt)", "*.tutodt"},
    }};
    return kinds;
}

} // namespace

std::span<const DocumentKind> documentKinds() {
    return table();
}

const DocumentKind* findDocumentKind(const QString& tag) {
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
    if (program.isDir() && program.isWritable())
        return programFolder;
    return userDataFolder();
}

} // namespace plotvane
