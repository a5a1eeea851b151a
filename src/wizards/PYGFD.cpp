/*
 * Drives the distribution preparation page. Two counts, the quantity for initial distribution
 * (Text1) and the copies for this place (Label13), change through their spin buttons or a Quick
 * Change question, and each such change goes through setCount(), which also copies the first count
 * into the packaging quantity. The generate button asks for a name and the shop cost and lets
 * placeCost() check and total the fields. It then either shows the problem and stops, or puts the
 * composed report into the main window's default document, resets the fields and hides the page.
 */
#include "wizards/PYGFD.h"

#include "core/DocumentKinds.h"
#include "shell/UpDown.h"
#include "shell/Workspace.h"
#include "shell/frmMain.h"
#include "wizards/DistributionNumbers.h"
#include "wizards/DistributionReport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace plotvane {

namespace {

// The two counts as the user knows them.
const QString quantityForInitialDistribution = QStringLiteral("the quantity for initial distribution");
// Used as the `what` of stepCount, so its messages read "The number of copies for this place
// cannot be stepped ...".
const QString copiesForThisPlace = QStringLiteral("the number of copies for this place");

} // namespace

// Text1 and Label13 are Count parts that start at "0" and are read back through control<QLabel>;
// Text5 starts with its own dollar sign.
PYGFD::PYGFD(frmMain& main)
    : WizardPage(
          main, "PYGFD", "Preparing Your Game For Distribution", {586, 474},
          {
              {Part::Line, "Line1", {280, 8, 1, 457}},
              // Left column
              {Part::Label, "Label1", {8, 8, 0, 0}, "1. What is Your Distribution Medium? Select one:"},
              {Part::ComboBox, "Combo1", {8, 28, 241, 21}},
              {Part::Label, "Label2", {8, 64, 0, 0}, "2. Quantity for Initial Distribution:"},
              {Part::Count, "Text1", {8, 84, 65, 25}, "0"},
              {Part::UpDown, "UpDown1", {76, 84, 16, 25}},
              {Part::Button, "Command2", {100, 84, 97, 25}, "Quick Change"},
              {Part::Message, "Label3", {8, 120, 264, 28}},
              {Part::TextBox, "Text2", {8, 152, 241, 21}},
              {Part::Label, "Label4", {8, 192, 0, 0}, "3. Put it on the medium that you chose!"},
              {Part::Label, "Label5", {8, 220, 0, 0}, "4. Design the packaging!"},
              {Part::Label,
               "Label6",
               {24, 240, 248, 28},
               "* I suggest any top-notch (top quality) imaging or drawing program or software package."},
              {Part::Label, "Label7", {8, 284, 0, 0}, "5. Cost the packaging:"},
              {Part::Label, "Label8", {8, 308, 0, 0}, "QTY for inital Distribution:"},
              {Part::TextBox, "Text3", {152, 304, 57, 21}},
              {Part::Label, "Label9", {24, 340, 0, 0}, "*Price per package (packaging cost only):"},
              {Part::Label, "Label10", {8, 360, 0, 0}, " (Do NOT use '$' for calculation reasons!)"},
              {Part::TextBox, "Text4", {8, 380, 241, 21}},
              // Right column
              {Part::Label, "Label11", {296, 8, 0, 0}, "6. Where and how are you going to distribute your game:"},
              {Part::RichTextBox, "RichTextBox1", {296, 28, 281, 97}},
              {Part::Label,
               "Label12",
               {296, 136, 0, 0},
               "7. How many copies are going to this place for distribution:"},
              {Part::Count, "Label13", {296, 156, 65, 25}, "0"},
              {Part::UpDown, "UpDown2", {364, 156, 16, 25}},
              {Part::Button, "Command3", {388, 156, 97, 25}, "Quick Change"},
              {Part::Label, "Label14", {296, 192, 0, 0}, "8. The price of your game (This has to be reasonable):"},
              {Part::TextBox, "Text5", {296, 212, 281, 21}, "$"},
              {Part::Label,
               "Label15",
               {296, 244, 281, 52},
               "9. Who's going to take it shops or on your distribution method: * Please note that the cost "
               "for each place that your going to distribute your game to will be automatically calculated!"},
              {Part::TextBox, "Text6", {296, 302, 281, 21}},
              {Part::Label,
               "Label16",
               {296, 334, 281, 52},
               "10. Click the button below and then your Distribution Preparation report will be generated. "
               "Then go and distribute your game as according to the distribution report!"},
              {Part::Button, "Command1", {296, 392, 281, 33}, "Generate Distribution Preparation Report"},
          },
          {QStringLiteral("Combo1"), QStringLiteral("Command2"), QStringLiteral("Text2"), QStringLiteral("Text3"),
           QStringLiteral("Text4"), QStringLiteral("RichTextBox1"), QStringLiteral("Command3"), QStringLiteral("Text5"),
           QStringLiteral("Text6"), QStringLiteral("Command1")}) {
    auto* media = control<QComboBox>(QStringLiteral("Combo1"));
    media->addItems({QStringLiteral("3 1/2\" Floppy"), QStringLiteral("CD"), QStringLiteral("DVD"),
                     QStringLiteral("Web (Online)"), QStringLiteral("USB Memory Stick"), QStringLiteral("Mini-CD"),
                     QStringLiteral("Zip Drives"), QStringLiteral("Tape Drives")});
    media->setCurrentIndex(-1); // the text field starts empty
    // Called after the index is cleared, so the caption first reads with an empty medium: "2.5.
    // Price per  (Do NOT use '$' ...)".
    showPriceCaption();

    // Only a pick from the list renames the price; typing a medium of one's own does not.
    connect(media, &QComboBox::activated, this, &PYGFD::Combo1_Click);
    auto* quantity = control<UpDown>(QStringLiteral("UpDown1"));
    connect(quantity, &UpDown::DownClick, this, &PYGFD::UpDown1_DownClick);
    connect(quantity, &UpDown::UpClick, this, &PYGFD::UpDown1_UpClick);
    auto* copies = control<UpDown>(QStringLiteral("UpDown2"));
    connect(copies, &UpDown::DownClick, this, &PYGFD::UpDown2_DownClick);
    connect(copies, &UpDown::UpClick, this, &PYGFD::UpDown2_UpClick);
    connect(control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this, &PYGFD::Command2_Click);
    connect(control<QPushButton>(QStringLiteral("Command3")), &QPushButton::clicked, this, &PYGFD::Command3_Click);
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this, &PYGFD::Command1_Click);
}

void PYGFD::showPriceCaption() {
    control<QLabel>(QStringLiteral("Label3"))
        ->setText(QStringLiteral("2.5. Price per ") + read(QStringLiteral("Combo1")) +
                  QStringLiteral(" (Do NOT use '$' for calculation reasons):"));
}

void PYGFD::Combo1_Click() {
    showPriceCaption();
}

// Returning early keeps a changed packaging box: if Text1 reads "20" and Quick Change enters "20"
// again, a Text3 the user set to "25" stays "25".
void PYGFD::setCount(const QString& name, const QString& caption) {
    auto* count = control<QLabel>(name);
    if (count->text() == caption)
        return;
    count->setText(caption);
    // The packaging is counted like the initial distribution until the user says otherwise in its own box.
    if (name == QLatin1String("Text1"))
        fill(QStringLiteral("Text3"), caption);
}

void PYGFD::stepCount(const QString& name, int step, const QString& what) {
    // Qualified with the namespace because this member's own name hides the free stepCount.
    const CountStep stepped = plotvane::stepCount(read(name), step, what);
    if (!stepped.problem.isEmpty()) {
        // On a problem the caption is left unchanged, and the message says why, for example that
        // an empty count cannot be stepped.
        main().dialogs().messageBox(this, stepped.problem);
        return;
    }
    setCount(name, stepped.caption);
}

void PYGFD::UpDown1_DownClick() {
    stepCount(QStringLiteral("Text1"), -1, quantityForInitialDistribution);
}

void PYGFD::UpDown1_UpClick() {
    stepCount(QStringLiteral("Text1"), +1, quantityForInitialDistribution);
}

void PYGFD::UpDown2_DownClick() {
    stepCount(QStringLiteral("Label13"), -1, copiesForThisPlace);
}

void PYGFD::UpDown2_UpClick() {
    stepCount(QStringLiteral("Label13"), +1, copiesForThisPlace);
}

// The answer becomes the caption unchecked, and Text3 follows it. A cancelled question empties the
// count, which the spin buttons then refuse with the "it is empty" message.
void PYGFD::Command2_Click() {
    setCount(
        QStringLiteral("Text1"),
        main().dialogs().inputBox(this, QStringLiteral("Please enter the new quantity for initial distribution:")));
}

void PYGFD::Command3_Click() {
    setCount(QStringLiteral("Label13"),
             main().dialogs().inputBox(
                 this, QStringLiteral(
                           "Please enter the new number of copies that re going to this place for distribution:")));
}

void PYGFD::Command1_Click() {
    frmMain& main = this->main();
    Dialogs& dialogs = main.dialogs();
    // Cancelling either question gives an empty answer, and the report goes on.
    const QString author = dialogs.inputBox(this, QStringLiteral("Enter Your Name:"));
    const QString shopCost = dialogs.inputBox(
        this,
        QStringLiteral("Please enter the cost as numbers and decimals only (one dot only) of how much it will cost "
                       "to have you game in the shop:"));

    // Qualified as WizardPage::read so the call reaches the page's member and not this lambda,
    // which shares its name.
    const auto read = [this](const char* name) { return WizardPage::read(QString::fromLatin1(name)); };
    // Only these five fields enter the cost; the quantity for initial distribution and the game's
    // price appear in the report but are never computed with.
    const PlaceCost cost = placeCost({
        .Text3 = read("Text3"),
        .Text4 = read("Text4"),
        .Label13 = read("Label13"),
        .Text2 = read("Text2"),
        .shopCost = shopCost,
    });
    if (!cost.problem.isEmpty()) {
        // Everything the user entered stays as it is, to be put right.
        dialogs.messageBox(this, cost.problem);
        return;
    }
    // Read only once the cost has succeeded, and as typed, since the report shows the entries'
    // text rather than the parsed numbers.
    const DistributionReportInput input{
        .Combo1 = read("Combo1"),
        .Text1 = read("Text1"),
        .Text2 = read("Text2"),
        .Text3 = read("Text3"),
        .Text4 = read("Text4"),
        .RichTextBox1 = read("RichTextBox1"),
        .Label13 = read("Label13"),
        .Text5 = read("Text5"),
        .Text6 = read("Text6"),
    };

    main.setDefaultDocumentText(composeDistributionReport(input, author, cost.value));
    main.showDefaultDocument();
    main.setDocumentKind(QString::fromLatin1(kindTag::distributionReport));

    // Ready for the next place: empty boxes, counts of 0, and a dollar sign and a blank for the price.
    empty(QStringLiteral("Combo1"));
    setCount(QStringLiteral("Text1"), QStringLiteral("0"));
    // Text3 is emptied here, after setCount may have copied "0" into it from Text1, so the
    // packaging box always ends up empty.
    for (const char* box : {"Text2", "Text3", "Text4", "RichTextBox1"})
        empty(QString::fromLatin1(box));
    setCount(QStringLiteral("Label13"), QStringLiteral("0"));
    fill(QStringLiteral("Text5"), QStringLiteral("$ "));
    empty(QStringLiteral("Text6"));
    main.workspace().hide(this);
}

} // namespace plotvane
