#pragma once

#include <QString>

namespace plotvane {

// What the design-document builder reads from the four wizard pages when the user asks for the document: the
// caption of every label and heading the document repeats, and the plain text of every box (CR LF line breaks).
// Fields carry the names of the controls they come from.
struct DesignDocumentInput {
    struct Stage1 { // CADD
        QString Label1, Text1, RichTextBox1, Label3, Text2, Label5, RichTextBox2, Label6, RichTextBox3, Label7,
            RichTextBox4, Label8, RichTextBox5, Label9, RichTextBox6;
    };
    struct Stage2 { // CADD2
        QString Label1, Label2, RichTextBox1, Label3, RichTextBox2, Label4, RichTextBox3, Label5, Label6, RichTextBox4,
            Label7, RichTextBox5, Label8, RichTextBox6;
    };
    struct Stage3 { // CADD3
        QString Label1, Label2, RichTextBox1, Label3, Label4, RichTextBox2, Label5, RichTextBox3, Label6, Label7,
            RichTextBox4, Label8, Label9, RichTextBox5, Label10, RichTextBox6, Label11, Label12, RichTextBox7;
    };
    struct Stage4 { // CADD4
        QString Label1, RichTextBox1, Label2, RichTextBox2;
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
