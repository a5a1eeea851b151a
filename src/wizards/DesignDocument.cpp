#include "wizards/DesignDocument.h"

#include "wizards/GeneratedText.h"

namespace plotvane {

QString composeDesignDocument(const DesignDocumentInput& input, const QString& author) {
    // Title block, then the sections. A heading has two empty lines before it and one after; the fields of a
    // section are one empty line apart; a field title and its text are on consecutive lines. The two sections of
    // the last page have no field title: their text follows the heading after one empty line.
    return joinRows({
        {0, QStringLiteral("DESIGN DOCUMENT")},
        {1, QStringLiteral("By: ") + author},
        {3, input.cadd.Label1},
        {1, input.cadd.Text1},
        {2, QStringLiteral("Design History:")},
        {1, input.cadd.RichTextBox1},
        {3, input.cadd.Label3},
        {2, QStringLiteral("Type Of Game:")},
        {1, input.cadd.Text2},
        {2, input.cadd.Label5},
        {1, input.cadd.RichTextBox2},
        {2, input.cadd.Label6},
        {1, input.cadd.RichTextBox3},
        {2, input.cadd.Label7},
        {1, input.cadd.RichTextBox4},
        {2, input.cadd.Label8},
        {1, input.cadd.RichTextBox5},
        {2, input.cadd.Label9},
        {1, input.cadd.RichTextBox6},
        {3, input.cadd2.Label1},
        {2, input.cadd2.Label2},
        {1, input.cadd2.RichTextBox1},
        {2, input.cadd2.Label3},
        {1, input.cadd2.RichTextBox2},
        {2, input.cadd2.Label4},
        {1, input.cadd2.RichTextBox3},
        {3, input.cadd2.Label5},
        {2, input.cadd2.Label6},
        {1, input.cadd2.RichTextBox4},
        {2, input.cadd2.Label7},
        {1, input.cadd2.RichTextBox5},
        {2, input.cadd2.Label8},
        {1, input.cadd2.RichTextBox6},
        {3, input.cadd3.Label1},
        {2, input.cadd3.Label2},
        {1, input.cadd3.RichTextBox1},
        {3, input.cadd3.Label3},
        {2, input.cadd3.Label4},
        {1, input.cadd3.RichTextBox2},
        {2, input.cadd3.Label5},
        {1, input.cadd3.RichTextBox3},
        {3, input.cadd3.Label6},
        {2, input.cadd3.Label7},
        {1, input.cadd3.RichTextBox4},
        {3, input.cadd3.Label8},
        {2, input.cadd3.Label9},
        {1, input.cadd3.RichTextBox5},
        {2, input.cadd3.Label10},
        {1, input.cadd3.RichTextBox6},
        {3, input.cadd3.Label11},
        {2, input.cadd3.Label12},
        {1, input.cadd3.RichTextBox7},
        {3, input.cadd4.Label1},
        {2, input.cadd4.RichTextBox1},
        {3, input.cadd4.Label2},
        {2, input.cadd4.RichTextBox2},
    });
}

} // namespace plotvane
