#pragma once

#include "shell/WizardPage.h"

namespace plotvane {

// A tutorial window: one fixed tutorial text in the yellow box Text1, a notes box under it and "Save Your Notes",
// which hands the notes to the default document window as a document of the tutorial's own kind. The five tutorials
// are one window configured five times; they differ in caption, text, document kind, the name of the notes box and
// a few sizes.
class TutorialWindow : public WizardPage {
    Q_OBJECT
public:
    struct Tutorial {
        const char* name;     // the window's name; its text is the resource ":/tutorials/<name>.txt"
        const char* caption;  // also the title line of the text
        const char* kind;     // the document kind the notes are saved as
        const char* notesBox; // the notes box's control name
        QSize clientArea;
        QSize text1;     // Text1's size; the notes box and Command1 are as wide
        int notesHeight; // the notes box's height
        int commandTop;  // Command1's top
        int commandHeight;
    };

    // "Save Your Notes": the notes' plain text replaces the default document window's content, this window hides,
    // the document window shows with the tutorial's kind, and the notes box is emptied.
    void Command1_Click();

    // The tutorial's text as stored (lines joined by CR LF).
    static QString tutorialText(const QString& name);

protected:
    TutorialWindow(frmMain& main, const Tutorial& tutorial);

private:
    QString kind_;
    QString notesBox_;
};

// The five tutorials. Each is its own class so that each is its own single-instance window.
class tutsprite : public TutorialWindow {
    Q_OBJECT
public:
    explicit tutsprite(frmMain& main);
};

class tuttex : public TutorialWindow {
    Q_OBJECT
public:
    explicit tuttex(frmMain& main);
};

class tutmagifyg : public TutorialWindow {
    Q_OBJECT
public:
    explicit tutmagifyg(frmMain& main);
};

class tutmcsam : public TutorialWindow {
    Q_OBJECT
public:
    explicit tutmcsam(frmMain& main);
};

class tottod : public TutorialWindow {
    Q_OBJECT
public:
    explicit tottod(frmMain& main);
};

} // namespace plotvane
