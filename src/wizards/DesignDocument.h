#pragma once

#include <QString>

namespace plotvane {

// What the design-document builder reads from the four wizard pages when the user asks for the document: the
// caption of every label and heading the document repeats, and the plain text of every box (CR LF line breaks).
// Fields carry the names of the controls they come from.
struct DesignDocumentInput {
    struct Stage1 {           // CADD
        QString Label1;       // "Name of Game:"
        QString Text1;        // the game's name
        QString RichTextBox1; // the design history
        QString Label3;       // the heading "GAME OVERVIEW"
        QString Text2;        // what type of game this is
        QString Label5;       // "Game Ideas:"
        QString RichTextBox2; // the game ideas
        QString Label6;       // "Location That This Game Takes Place In:"
        QString RichTextBox3; // where the game takes place
        QString Label7;       // "Players:"
        QString RichTextBox4; // the players
        QString Label8;       // "Main Objective:"
        QString RichTextBox5; // the main objective
        QString Label9;       // "Game Overview:"
        QString RichTextBox6; // the game overview
    };
    struct Stage2 {           // CADD2
        QString Label1;       // the heading "FEATURES"
        QString Label2;       // "General Features:"
        QString RichTextBox1; // the general features
        QString Label3;       // "Multiplayer Features:"
        QString RichTextBox2; // the multiplayer features
        QString Label4;       // "Editor:"
        QString RichTextBox3; // the editor
        QString Label5;       // the heading "THE GAME WORLD"
        QString Label6;       // "Overview:"
        QString RichTextBox4; // the world's overview
        QString Label7;       // "Key Locations:"
        QString RichTextBox5; // the key locations
        QString Label8;       // "Objects:"
        QString RichTextBox6; // the objects
    };
    struct Stage3 {           // CADD3
        QString Label1;       // the heading "GRAPHICS"
        QString Label2;       // "Rendering / 3D Engine:"
        QString RichTextBox1; // the rendering and 3D engine
        QString Label3;       // the heading "GAME CHARACTERS"
        QString Label4;       // "Main Character:"
        QString RichTextBox2; // the main character
        QString Label5;       // "Enemies:"
        QString RichTextBox3; // the enemies
        QString Label6;       // the heading "WEAPONS"
        QString Label7;       // "Types:"
        QString RichTextBox4; // the types of weapons
        QString Label8;       // the heading "SOUND AND MUSICAL EFFECTS"
        QString Label9;       // "Music:"
        QString RichTextBox5; // the music
        QString Label10;      // "Sound Design:"
        QString RichTextBox6; // the sound design
        QString Label11;      // the heading "APPENDIX A,B,C"
        QString Label12;      // "Additional Information, Ideas:"
        QString RichTextBox7; // the additional information and ideas
    };
    struct Stage4 {           // CADD4
        QString Label1;       // the heading "USER INTERFACE"
        QString RichTextBox1; // the user interface
        QString Label2;       // the heading "CHARACTER RENDERING AND ANIMATION"
        QString RichTextBox2; // the character rendering and animation
    };

    Stage1 cadd;
    Stage2 cadd2;
    Stage3 cadd3;
    Stage4 cadd4;
};

// The design document: a title block naming `author`, then every section of the four pages, each heading and field
// title followed by what the user wrote. Lines are joined by CR LF; box texts are copied as they are, with their own
// line breaks, and the text ends with the last box's text, without a final line break.
QString composeDesignDocument(const DesignDocumentInput& input, const QString& author);

} // namespace plotvane
