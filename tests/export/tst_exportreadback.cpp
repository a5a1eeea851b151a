// File > Export of real-world documents as Markdown and OpenDocument, read back by the readers people open them
// with: pandoc as GitHub's Markdown and as CommonMark, LibreOffice for the ODT. Each reader must show the document's
// text, with its bold and italic, and LibreOffice also each character's font and size, in every script.

#include "Files.h"
#include "ReadBack.h"
#include "ShellFixture.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"

using namespace plotvane;
using namespace plotvane::test;

namespace {

// Documents with bold and italic runs (ending in spaces, side by side, inside words), monospaced runs, several
// fonts and sizes, lists and tables as RTF writes them, Asian, Arabic and Cyrillic text, runs of spaces.
const char* const documents[] = {
    "formatcorpus__variations_variations_application_rtf_lorem-ipsum.rtf",
    "lo__rtfimport_cs-bold.rtf",
    "osxcart__RtfInterpreterTest_21.rtf",
    "osxcart__p034_daodejing.rtf",
    "osxcart__outtake_crazy_fonttable.rtf",
    "pandoc__list_complex.rtf",
    "pandoc__table_simple.rtf",
    "pandoc__table_nested.rtf",
    "pandoc__test_writer.rtf",
    "pyth__sample.rtf",
    "rtfde__plain_text_quoted_printable_01.rtf",
    "rtfde__rtf_parsing_five_spaces.rtf",
    "rtfde__rtf_parsing_translated_by.rtf",
    "rtfjs__infer-double-width_source.rtf",
    "rtfjs__japanese-single-double-byte_source.rtf",
    "rtfjs__superscript-subscript_source.rtf",
    "rtfparserkit__parser_standard_data_testUnicode.rtf",
    "rtfpipe__Issue23.rtf",
    "rtfpipe__rtf2xml_os_x_text_edit_faces_mixed.rtf",
    "rtfpipe__rtf2xml_os_x_text_edit_italics_mixed.rtf",
    "striprtf__nbsp.rtf",
    "tika__testRTFBoldItalic.rtf",
};

} // namespace

class ExportReadBackTest : public QObject {
    Q_OBJECT

private slots:
    void corpusReadsBackAsTheDocument() {
        if (const QString missing = missingReaders(); !missing.isEmpty())
            QFAIL(qPrintable(missing));
        ShellFixture f;
        const QString out = f.dir.filePath(QStringLiteral("exported"));
        QVERIFY(QDir().mkpath(out));
        std::vector<ShownText> expected;
        QStringList odts;
        for (const char* name : documents) {
            const QString rtf = f.programFolder() + QStringLiteral("/Game Plan Files/") + QString::fromLatin1(name);
            QVERIFY(writeFile(
                rtf, readFile(QStringLiteral(PLOTVANE_TEST_DATA "/rtf-corpus/files/") + QString::fromLatin1(name))));
            f.trigger("mnuFileNew");
            f.dialogs.answer(rtf);
            f.trigger("mnuFileOpen");
            frmDocument* document = f.main->activeDocument();
            QVERIFY(document);
            expected.push_back(documentText(*document->rtfText()->document()));
            const QString base = out + QLatin1Char('/') + QFileInfo(rtf).completeBaseName();
            for (const QString& suffix : {QStringLiteral(".md"), QStringLiteral(".odt")}) {
                f.dialogs.answer(base + suffix);
                f.trigger("mnuFileExport");
            }
            odts << base + QStringLiteral(".odt");
        }
        QCOMPARE(f.dialogs.calls(ScriptedDialogs::Kind::MessageBox).size(), 0);
        QVERIFY(convertWithLibreOffice(odts, out));

        QStringList failures;
        int equal[3] = {0, 0, 0};
        for (size_t i = 0; i < expected.size(); ++i) {
            const QString base = odts[qsizetype(i)].chopped(4);
            const QString name = QFileInfo(base).fileName();
            const ShownText folded = foldedSpaces(expected[i]);
            const QString readers[] = {QStringLiteral("gfm"), QStringLiteral("commonmark+pipe_tables")};
            for (int r = 0; r < 2; ++r) {
                const std::optional<ShownText> read = pandocText(base + QStringLiteral(".md"), readers[r]);
                QVERIFY(read);
                const QString difference = firstDifference(folded, *read, false);
                if (difference.isEmpty())
                    ++equal[r];
                else
                    failures << QStringLiteral("%1, Markdown read as %2: %3").arg(name, readers[r], difference);
            }
            const std::optional<ShownText> shown = libreOfficeText(base + QStringLiteral(".fodt"));
            QVERIFY2(shown, qPrintable(name));
            const QString difference = firstDifference(expected[i], *shown, true);
            if (difference.isEmpty())
                ++equal[2];
            else
                failures << QStringLiteral("%1, ODT opened by LibreOffice: %2").arg(name, difference);
        }
        qInfo(
            "documents read back as they are, of %zu: Markdown as GitHub's %d, as CommonMark %d; ODT in LibreOffice %d",
            expected.size(), equal[0], equal[1], equal[2]);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(ExportReadBackTest)
#include "tst_exportreadback.moc"
