/*
 * Builds the last wizard page and, when its button is clicked, the design document from all four
 * pages. The click first asks for the author's name and reads the alignment. It then fetches the
 * three earlier pages through the main window and copies each page's captions and box texts into a
 * DesignDocumentInput. It composes the text and hands it to the main window's default document,
 * together with the alignment and the design-document kind. Finally it hides all four pages and
 * empties their boxes. The order matters: every read happens before any box is emptied.
 */
#include "wizards/CADD4.h"

#include "core/DocumentKinds.h"
#include "shell/ToolWindow.h"
#include "wizards/CADD.h"
#include "wizards/CADD2.h"
#include "wizards/CADD3.h"
#include "wizards/DesignDocument.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace plotvane {

namespace {} // namespace

// The page has no divider. The left column holds the two boxes, the hint, the three options and
// the button, all within x 8 to 289. Label4 on the right is a Message part entered with no text,
// and it is filled in just below. Line1 is a horizontal stroke 25 wide at y 176, from x 288 to
// 313, across the gap between RichTextBox2 (which ends at x 281) and the message at x 320. In the
// closing list the button comes before the three options, even though it sits below them.
CADD4::CADD4(frmMain& main)
    : WizardPage(main, "CADD4", "Create A Design Document Stage 4", {704, 437},
                 {
                     {Part::Heading, "Label1", {72, 8, 0, 0}, "USER INTERFACE"},
                     {Part::RichTextBox,
                      "RichTextBox1",
                      {8, 32, 273, 57},
                      {},
                      "Give a complete description of the user interface and make sure that you completely describe "
                      "everything that you list!"},
                     {Part::Heading, "Label2", {16, 104, 257, 25}, "CHARACTER RENDERING AND ANIMATION"},
                     {Part::RichTextBox,
                      "RichTextBox2",
                      {8, 144, 273, 57},
                      {},
                      "Please read the message that is next to this textbox!"},
                     {Part::Line, "Line1", {288, 176, 25, 1}},
                     {Part::Message, "Label4", {320, 144, 353, 113}},
                     {Part::Hint,
                      "Label3",
                      {8, 216, 265, 33},
                      "Now please click the button just below this message to build the design document. Thank-you!!"},
                     {Part::Option,
                      "Option1",
                      {8, 264, 273, 25},
                      "Set Design Document to normal (left)",
                      "The Design Document will be generated on the left like the default settings."},
                     {Part::Option,
                      "Option2",
                      {8, 296, 281, 25},
                      "Set Design Document to Center",
                      "The Design Document will be centered."},
                     {Part::Option,
                      "Option3",
                      {8, 328, 273, 25},
                      "Set Design Document to Right",
                      "The Design Document will be set to the right. This is opposite to the normal setting."},
                     {Part::Button, "Command1", {8, 376, 273, 49}, "Create Your Design Document"},
                 },
                 {QStringLiteral("RichTextBox1"), QStringLiteral("RichTextBox2"), QStringLiteral("Command1"),
                  QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("Option3")}) {
    // The two sentences are joined by CR LF, the line-break convention DesignDocumentInput records
    // for box texts. This message is never read into the document.
    control<QLabel>(QStringLiteral("Label4"))
        ->setText(QStringLiteral("Give a full description of the files and file types that you will use for the "
                                 "rendering and animation of the characters and objects in the game.") +
                  QStringLiteral("\r\n") +
                  QStringLiteral("Make sure that you don't change them after you write the design document, otherwise "
                                 "you will have to re-do the design document and then show it to your teacher(s), your "
                                 "boss, the sponsors for the game and it's creation and your design team and then "
                                 "you'll have to get them to agree on all of your changes!"));
    // The slot builds the document; it is the only place on this page where the other three pages
    // are touched.
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this, &CADD4::Command1_Click);
}

// Option1 is never tested, so choosing it and choosing nothing both fall through to left. Option2
// is tested before Option3, so center wins if both were to report checked.
Qt::Alignment CADD4::chosenAlignment() const {
    if (control<QRadioButton>(QStringLiteral("Option2"))->isChecked())
        return Qt::AlignHCenter;
    if (control<QRadioButton>(QStringLiteral("Option3"))->isChecked())
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

void CADD4::Command1_Click() {
    frmMain& main = this->main();
    // An empty name, or a cancelled box, still gives a complete document.
    const QString author = main.dialogs().inputBox(this, QStringLiteral("Enter Your Name:"));
    // The alignment is read once, before any page is fetched, and applied only after the text is
    // in place.
    const Qt::Alignment alignment = chosenAlignment();

    // A page the user closed is created again here, empty, and contributes empty texts.
    CADD* stage1 = toolWindow<CADD>(main);
    CADD2* stage2 = toolWindow<CADD2>(main);
    CADD3* stage3 = toolWindow<CADD3>(main);
    // Reads any page by a Latin-1 control name; because it takes a WizardPage pointer, it serves
    // this page and the three fetched ones alike.
    const auto read = [](const WizardPage* page, const char* name) { return page->read(QString::fromLatin1(name)); };
    DesignDocumentInput input;
    // Labels are read too, so the document repeats each caption exactly as the page shows it; for
    // example, Label1 gives "Name of Game:". Label2 and Label4 of the first page are skipped, and
    // the builder writes its own "Design History:" and "Type Of Game:" in their place.
    input.cadd = {
        .Label1 = read(stage1, "Label1"),
        .Text1 = read(stage1, "Text1"),
        .RichTextBox1 = read(stage1, "RichTextBox1"),
        .Label3 = read(stage1, "Label3"),
        .Text2 = read(stage1, "Text2"),
        .Label5 = read(stage1, "Label5"),
        .RichTextBox2 = read(stage1, "RichTextBox2"),
        .Label6 = read(stage1, "Label6"),
        .RichTextBox3 = read(stage1, "RichTextBox3"),
        .Label7 = read(stage1, "Label7"),
        .RichTextBox4 = read(stage1, "RichTextBox4"),
        .Label8 = read(stage1, "Label8"),
        .RichTextBox5 = read(stage1, "RichTextBox5"),
        .Label9 = read(stage1, "Label9"),
        .RichTextBox6 = read(stage1, "RichTextBox6"),
    };
    // Every label except the hint Label10 is read, along with all six boxes; this page has no
    // Label9.
    input.cadd2 = {
        .Label1 = read(stage2, "Label1"),
        .Label2 = read(stage2, "Label2"),
        .RichTextBox1 = read(stage2, "RichTextBox1"),
        .Label3 = read(stage2, "Label3"),
        .RichTextBox2 = read(stage2, "RichTextBox2"),
        .Label4 = read(stage2, "Label4"),
        .RichTextBox3 = read(stage2, "RichTextBox3"),
        .Label5 = read(stage2, "Label5"),
        .Label6 = read(stage2, "Label6"),
        .RichTextBox4 = read(stage2, "RichTextBox4"),
        .Label7 = read(stage2, "Label7"),
        .RichTextBox5 = read(stage2, "RichTextBox5"),
        .Label8 = read(stage2, "Label8"),
        .RichTextBox6 = read(stage2, "RichTextBox6"),
    };
    // Labels 1 to 12 and all seven boxes are read; Label13, the hint, is left out.
    input.cadd3 = {
        .Label1 = read(stage3, "Label1"),
        .Label2 = read(stage3, "Label2"),
        .RichTextBox1 = read(stage3, "RichTextBox1"),
        .Label3 = read(stage3, "Label3"),
        .Label4 = read(stage3, "Label4"),
        .RichTextBox2 = read(stage3, "RichTextBox2"),
        .Label5 = read(stage3, "Label5"),
        .RichTextBox3 = read(stage3, "RichTextBox3"),
        .Label6 = read(stage3, "Label6"),
        .Label7 = read(stage3, "Label7"),
        .RichTextBox4 = read(stage3, "RichTextBox4"),
        .Label8 = read(stage3, "Label8"),
        .Label9 = read(stage3, "Label9"),
        .RichTextBox5 = read(stage3, "RichTextBox5"),
        .Label10 = read(stage3, "Label10"),
        .RichTextBox6 = read(stage3, "RichTextBox6"),
        .Label11 = read(stage3, "Label11"),
        .Label12 = read(stage3, "Label12"),
        .RichTextBox7 = read(stage3, "RichTextBox7"),
    };
    // Only the two headings and the two boxes are read. The hint Label3, the message Label4 and
    // the options reach the document only as the alignment.
    input.cadd4 = {
        .Label1 = read(this, "Label1"),
        .RichTextBox1 = read(this, "RichTextBox1"),
        .Label2 = read(this, "Label2"),
        .RichTextBox2 = read(this, "RichTextBox2"),
    };

    // The hand-off: the text with its alignment on every paragraph, then this page out of the way, the document
    // window in front, and the kind that File > Save and Open will use.
    main.setDefaultDocumentText(composeDesignDocument(input, author));
    // Applied after the text is set, so it reaches the paragraphs just placed.
    main.alignDefaultDocument(alignment);
    Workspace& workspace = main.workspace();
    // This page is hidden before the document window is shown; the loop further down hides it a
    // second time along with the earlier pages.
    workspace.hide(this);
    main.showDefaultDocument();
    main.setDocumentKind(QString::fromLatin1(kindTag::designDocument));

    // The wizard starts afresh next time; the alignment choice stays.
    for (QWidget* page : std::initializer_list<QWidget*>{stage1, stage2, stage3, this})
        workspace.hide(page);
    // Only the first page has single-line boxes, Text1 and Text2; every other box on every page is
    // a rich box.
    for (const char* box : {"Text1", "Text2"})
        stage1->empty(QString::fromLatin1(box));
    // Empties RichTextBox1 up to RichTextBox<count> by building each name. For example, a count of
    // 7 reaches RichTextBox7. Each count must equal the number of rich boxes on its page.
    const auto emptyRichTextBoxes = [](WizardPage* page, int count) {
        for (int n = 1; n <= count; ++n)
            page->empty(QStringLiteral("RichTextBox") + QString::number(n));
    };
    // The counts 6, 6, 7 and 2 are the numbers of rich boxes on CADD, CADD2, CADD3 and this page,
    // so adding a box to a page means raising its count here. Captions and option buttons are left
    // as they are.
    emptyRichTextBoxes(stage1, 6);
    emptyRichTextBoxes(stage2, 6);
    emptyRichTextBoxes(stage3, 7);
    emptyRichTextBoxes(this, 2);
}

} // namespace plotvane
