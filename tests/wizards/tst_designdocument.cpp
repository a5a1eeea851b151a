// The design-document composer: plain values in, the exact document text out.

#include "Golden.h"
#include "wizards/DesignDocument.h"

#include <QTest>

#include <functional>

using namespace plotvane;

namespace {

// The pages' captions, each passed through `caption` (so a case can tell the captions' rows from the fixed titles).
DesignDocumentInput captions(const std::function<QString(const char*)>& caption) {
    // Only the caption fields are set. Every box field keeps what a default-constructed
    // DesignDocumentInput holds, so the composed document has each box's row empty, as
    // emptyDocumentHoldsEveryRow checks for the game's name. The first page's Label2 and Label4
    // are not part of the input, and their rows keep fixed titles.
    DesignDocumentInput input;
    input.cadd.Label1 = caption("Name of Game:");
    input.cadd.Label3 = caption("GAME OVERVIEW");
    input.cadd.Label5 = caption("Game Ideas:");
    input.cadd.Label6 = caption("Location That This Game Takes Place In:");
    input.cadd.Label7 = caption("Players:");
    input.cadd.Label8 = caption("Main Objective:");
    input.cadd.Label9 = caption("Game Overview:");
    input.cadd2.Label1 = caption("FEATURES");
    input.cadd2.Label2 = caption("General Features:");
    input.cadd2.Label3 = caption("Multiplayer Features:");
    input.cadd2.Label4 = caption("Editor:");
    input.cadd2.Label5 = caption("THE GAME WORLD");
    input.cadd2.Label6 = caption("Overview:");
    input.cadd2.Label7 = caption("Key Locations:");
    input.cadd2.Label8 = caption("Objects:");
    input.cadd3.Label1 = caption("GRAPHICS");
    input.cadd3.Label2 = caption("Rendering / 3D Engine:");
    input.cadd3.Label3 = caption("GAME CHARACTERS");
    input.cadd3.Label4 = caption("Main Character:");
    input.cadd3.Label5 = caption("Enemies:");
    input.cadd3.Label6 = caption("WEAPONS");
    input.cadd3.Label7 = caption("Types:");
    input.cadd3.Label8 = caption("SOUND AND MUSICAL EFFECTS");
    input.cadd3.Label9 = caption("Music:");
    input.cadd3.Label10 = caption("Sound Design:");
    input.cadd3.Label11 = caption("APPENDIX A,B,C");
    input.cadd3.Label12 = caption("Additional Information, Ideas:");
    input.cadd4.Label1 = caption("USER INTERFACE");
    input.cadd4.Label2 = caption("CHARACTER RENDERING AND ANIMATION");
    return input;
}

// The captions exactly as the pages show them. The golden files empty.txt and filled.txt are
// written against these, so a change to any caption here changes both expected documents.
DesignDocumentInput pageCaptions() {
    return captions([](const char* text) { return QString::fromUtf8(text); });
}

// Every box holds its own page and name ("CADD2.RichTextBox4"); three hold line breaks, one of them the last box,
// which then ends the document with a line break of its own.
DesignDocumentInput filledBoxes() {
    // Starts from the plain captions, so filled.txt differs from empty.txt only in the box rows
    // and the author's name.
    DesignDocumentInput input = pageCaptions();
    // Most boxes hold their own page and name, so a box composed into the wrong row shows up in
    // the golden comparison.
    const auto box = [](const char* name) { return QString::fromLatin1(name); };
    input.cadd.Text1 = box("CADD.Text1");
    // Line breaks are CR LF, as the wizard's rich text boxes return them once typed text has
    // passed through them (see halfFilledPageSurvivesShowMenu in the wizard test).
    input.cadd.RichTextBox1 = QStringLiteral("First line\r\nsecond line");
    input.cadd.Text2 = box("CADD.Text2");
    input.cadd.RichTextBox2 = box("CADD.RichTextBox2");
    input.cadd.RichTextBox3 = box("CADD.RichTextBox3");
    input.cadd.RichTextBox4 = box("CADD.RichTextBox4");
    input.cadd.RichTextBox5 = box("CADD.RichTextBox5");
    input.cadd.RichTextBox6 = box("CADD.RichTextBox6");
    input.cadd2.RichTextBox1 = box("CADD2.RichTextBox1");
    input.cadd2.RichTextBox2 = box("CADD2.RichTextBox2");
    // A leading break makes the box start with an empty line, and the doubled break leaves a blank
    // line inside the box's text.
    input.cadd2.RichTextBox3 = QStringLiteral("\r\nafter an empty line\r\n\r\nand another");
    input.cadd2.RichTextBox4 = box("CADD2.RichTextBox4");
    input.cadd2.RichTextBox5 = box("CADD2.RichTextBox5");
    input.cadd2.RichTextBox6 = box("CADD2.RichTextBox6");
    input.cadd3.RichTextBox1 = box("CADD3.RichTextBox1");
    input.cadd3.RichTextBox2 = box("CADD3.RichTextBox2");
    input.cadd3.RichTextBox3 = box("CADD3.RichTextBox3");
    input.cadd3.RichTextBox4 = box("CADD3.RichTextBox4");
    input.cadd3.RichTextBox5 = box("CADD3.RichTextBox5");
    input.cadd3.RichTextBox6 = box("CADD3.RichTextBox6");
    input.cadd3.RichTextBox7 = box("CADD3.RichTextBox7");
    input.cadd4.RichTextBox1 = box("CADD4.RichTextBox1");
    // Being the last box, its trailing CR LF becomes the document's last characters.
    input.cadd4.RichTextBox2 = QStringLiteral("ends with a line break\r\n");
    return input;
}

// Golden files for this composer live under "designdocument/"; test::golden resolves and reads the
// file.
QString golden(const char* name) {
    return test::golden(QStringLiteral("designdocument/") + QLatin1String(name));
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a DesignDocumentInput in the data rows below.
Q_DECLARE_METATYPE(DesignDocumentInput)

class DesignDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs an input and author with the whole expected document. An empty author gives
    // empty.txt, where the by-line reads "By: " with nothing after it.
    void composesTheWholeDocument_data() {
        QTest::addColumn<DesignDocumentInput>("input");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every box empty, no name") << pageCaptions() << QString() << golden("empty.txt");
        QTest::newRow("boxes with line breaks")
            << filledBoxes() << QStringLiteral("Ann Author") << golden("filled.txt");
        // Brackets around each caption mark the rows that come from the input, so the golden file
        // shows which rows are captions and which are fixed titles.
        QTest::newRow("captions as the pages show them")
            << captions([](const char* text) { return QLatin1Char('[') + QString::fromUtf8(text) + QLatin1Char(']'); })
            << QStringLiteral("Bo") << golden("captions.txt");
    }
    void composesTheWholeDocument() {
        QFETCH(DesignDocumentInput, input);
        QFETCH(QString, author);
        QFETCH(QString, expected);
        // The whole text must match, line breaks and trailing breaks included.
        QCOMPARE(composeDesignDocument(input, author), expected);
    }

    void emptyDocumentHoldsEveryRow() {
        const QString document = composeDesignDocument(pageCaptions(), QString());
        // Splitting on CR LF gives one more part than there are breaks, so 99 breaks give 100
        // parts, and a trailing break leaves an empty last part.
        const QStringList lines = document.split(QStringLiteral("\r\n"));
        // 56 rows joined by 99 line breaks.
        QCOMPARE(lines.size(), 100);
        QCOMPARE(lines.at(0), QStringLiteral("DESIGN DOCUMENT"));
        QCOMPARE(lines.at(1), QStringLiteral("By: "));
        // Parts 2 and 3, between the by-line and the first caption, are not checked here.
        QCOMPARE(lines.at(4), QStringLiteral("Name of Game:"));
        QCOMPARE(lines.at(5), QString()); // the game's name, empty
        QCOMPARE(lines.at(97), QStringLiteral("CHARACTER RENDERING AND ANIMATION"));
        // When the LF count equals the CR LF count, every LF belongs to a CR LF pair.
        QCOMPARE(document.count(QLatin1Char('\n')), document.count(QStringLiteral("\r\n"))); // no bare LF
        // Parts 97, 98 and 99 are the last caption, the empty last box and the empty part after
        // the final break, which gives "ANIMATION\r\n\r\n" at the end.
        QVERIFY(document.endsWith(QStringLiteral("ANIMATION\r\n\r\n"))); // ends with the last (empty) box
    }
};

// Runs without a GUI application, since the composer works on plain strings only.
QTEST_GUILESS_MAIN(DesignDocumentTest)
#include "tst_designdocument.moc"
