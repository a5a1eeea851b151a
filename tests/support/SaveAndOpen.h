#pragma once

#include "ShellFixture.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"

#include <QFile>
#include <QTest>

namespace plotvane::test {

// The user saves the default document window with File > Save as `fileName` in the folder the dialog offers, then
// opens that file with File > Open in a new document window. Checks that both dialogs start in the kind's folder
// `folderName` below the program folder with the single filter `filter` applying `pattern`, that the file was written,
// and that the new window shows the saved text. The new window is then the active document.
inline void saveThenOpen(ShellFixture& f, const QString& folderName, const QString& fileName, const QString& filter,
                         const QString& pattern) {
    const QString text = f.main->defaultDocumentText();
    const QString folder = f.programFolder() + QLatin1Char('/') + folderName + QLatin1Char('/');
    const QString path = folder + fileName;
    f.dialogs.answer(path);
    f.trigger("mnuFileSave");
    const ScriptedDialogs::Call saved = f.dialogs.last();
    QCOMPARE(saved.kind, ScriptedDialogs::Kind::SaveFile);
    QCOMPARE(saved.title, QStringLiteral("Save"));
    QCOMPARE(saved.file.initialFolder, folder);
    QCOMPARE(saved.file.filter.description, filter);
    QCOMPARE(saved.file.filter.pattern, pattern);
    QVERIFY(QFile::exists(path));
    QCOMPARE(f.main->defaultDocument()->windowTitle(), path);

    frmDocument* reopened = f.main->CreateDocumentWindow();
    f.dialogs.answer(path);
    f.trigger("mnuFileOpen");
    const ScriptedDialogs::Call opened = f.dialogs.last();
    QCOMPARE(opened.kind, ScriptedDialogs::Kind::OpenFile);
    QCOMPARE(opened.file.initialFolder, folder);
    QCOMPARE(opened.file.filter.description, filter);
    QCOMPARE(reopened->windowTitle(), path);
    QCOMPARE(reopened->rtfText()->text(), text);
    QCOMPARE(f.main->activeDocument(), reopened);
}

} // namespace plotvane::test
