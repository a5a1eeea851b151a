// File > Export: the active document window's content in another format, read back by an outside reader.

#include "Files.h"
#include "ReadBack.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "book/frmBible.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"

#include <QClipboard>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

#include <unistd.h>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// A document with its paragraphs in a known order, bold and slanted words and a centred paragraph; a table is
// pasted at its end.
const QByteArray sample = R"({\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Sans;}}
\pard Alpha opening line.\par
\pard\qc Centred {\b Boldface words} then {\i slanted ones}.\par
\pard Omega closing line.\par
})";
const QString pastedTable = QStringLiteral("<table border=\"1\"><tr><td>Cell one</td><td>Cell two</td></tr>"
                                           "<tr><td>Cell three</td><td>Cell four</td></tr></table>");

const QStringList sampleInOrder = {"Alpha opening line", "Boldface words", "Omega closing line", "Cell one",
                                   "Cell two",           "Cell three",     "Cell four"};

// What an outside program prints for `arguments`; fails the test when it cannot run.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The texts appear in `text` in this order.
bool inOrder(const QString& text, const QStringList& parts) {
    qsizetype at = 0;
    for (const QString& part : parts) {
        at = text.indexOf(part, at);
        if (at < 0) {
            qWarning("\"%s\" missing or out of order in:\n%s", qPrintable(part), qPrintable(text.left(4000)));
            return false;
        }
        at += part.size();
    }
    return true;
}

// Opens the sample as the user does, File > Open of a file in the game plans' folder, and pastes a table from a
// web page at its end.
frmDocument* openSample(ShellFixture& f, const QString& name = QStringLiteral("Plan.gpln"),
                        const QByteArray& content = sample) {
    const QString path = f.programFolder() + QStringLiteral("/Game Plan Files/") + name;
    if (!writeFile(path, content))
        return nullptr;
    f.trigger("mnuFileNew");
    f.dialogs.answer(path);
    f.trigger("mnuFileOpen");
    frmDocument* document = f.main->activeDocument();
    auto* web = new QMimeData;
    web->setHtml(pastedTable);
    QGuiApplication::clipboard()->setMimeData(web);
    RichTextBox* box = document->rtfText();
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    return document;
}

// Opens `rtf` as the user does and exports it to `path` (the format by its extension); the document as it is shown.
ShownText exportRtf(ShellFixture& f, const QByteArray& rtf, const QString& path) {
    const QString file = f.programFolder() + QStringLiteral("/Game Plan Files/Case.gpln");
    if (!writeFile(file, rtf))
        return {};
    f.trigger("mnuFileNew");
    f.dialogs.answer(file);
    f.trigger("mnuFileOpen");
    f.dialogs.answer(path);
    f.trigger("mnuFileExport");
    return documentText(*f.main->activeDocument()->rtfText()->document());
}

QByteArray rtfDocument(const QByteArray& body) {
    return R"({\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}{\f1 Courier New;}{\f2 Liberation Sans;}}\fs24 )" +
           body + "}";
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    // Each format, picked by the dialog's filter or by the extension typed, read back by an outside reader: the
    // text in order, and bold and the table where the format holds them.
    void eachFormatReadsBack_data() {
        QTest::addColumn<QString>("typed");   // the name typed in the dialog
        QTest::addColumn<int>("filter");      // the filter chosen
        QTest::addColumn<QString>("written"); // the file that must be there afterwards
        QTest::addColumn<QString>("format");
        QTest::newRow("pdf by filter") << "out" << 0 << "out.pdf"
                                       << "pdf";
        QTest::newRow("odt by filter") << "out" << 1 << "out.odt"
                                       << "odt";
        QTest::newRow("html by filter") << "out" << 2 << "out.html"
                                        << "html";
        QTest::newRow("markdown by filter") << "out" << 3 << "out.md"
                                            << "md";
        QTest::newRow("text by filter") << "out" << 4 << "out.txt"
                                        << "txt";
        QTest::newRow("odt by extension") << "Out.ODT" << 0 << "Out.ODT"
                                          << "odt";
        QTest::newRow("markdown by extension") << "notes.md" << 0 << "notes.md"
                                               << "md";
        QTest::newRow("htm by extension") << "page.htm" << 4 << "page.htm"
                                          << "html";
        QTest::newRow("unknown extension gets the filter's") << "plan.v2" << 4 << "plan.v2.txt"
                                                             << "txt";
    }
    void eachFormatReadsBack() {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(QString, format);
        ShellFixture f;
        QVERIFY(openSample(f));
        const QString folder = f.dir.filePath(QStringLiteral("exported"));
        QVERIFY(QDir().mkpath(folder));
        f.dialogs.answer(ScriptedDialogs::withFilter(folder + QLatin1Char('/') + typed, filter));
        f.trigger("mnuFileExport");
        QCOMPARE(f.dialogs.calls(Kind::MessageBox).size(), 0);
        QCOMPARE(fileNamesIn(folder), QStringList{written});
        const QString path = folder + QLatin1Char('/') + written;

        if (format == QLatin1String("pdf")) {
            QVERIFY(inOrder(run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}), sampleInOrder));
            QVERIFY(run(QStringLiteral("pdffonts"), {path}).contains(QStringLiteral("Bold")));
        } else if (format == QLatin1String("odt")) {
            const QString content = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, "content.xml"});
            QVERIFY(inOrder(content, sampleInOrder));
            QVERIFY(content.contains(QStringLiteral("<table:table ")));
            // The bold words carry a style that is bold.
            const QRegularExpression boldSpan(QStringLiteral("<text:span text:style-name=\"(\\w+)\">Boldface words"));
            const QRegularExpressionMatch match = boldSpan.match(content);
            QVERIFY2(match.hasMatch(), qPrintable(content));
            const QRegularExpression boldStyle(QStringLiteral("<style:style style:name=\"%1\"[^>]*>\\s*<style:text-"
                                                              "properties[^>]*fo:font-weight=\"(bold|[6-9]00)\"")
                                                   .arg(match.captured(1)));
            QVERIFY2(boldStyle.match(content).hasMatch(), qPrintable(content));
        } else if (format == QLatin1String("html")) {
            const QString html = QString::fromUtf8(readFile(path));
            QVERIFY(inOrder(html, sampleInOrder));
            QVERIFY(html.contains(QStringLiteral("<table")));
            QVERIFY(QRegularExpression(QStringLiteral("font-weight:[6-9]00;\">Boldface words")).match(html).hasMatch());
            QVERIFY(html.contains(QStringLiteral("align=\"center\"")));
        } else if (format == QLatin1String("md")) {
            const QString markdown = QString::fromUtf8(readFile(path));
            QVERIFY(inOrder(markdown, sampleInOrder));
            QVERIFY2(markdown.contains(QStringLiteral("**Boldface words**")), qPrintable(markdown));
            QVERIFY2(QRegularExpression(QStringLiteral("\\|Cell one *\\|Cell two *\\|\\n\\|-+\\|-+\\|"))
                         .match(markdown)
                         .hasMatch(),
                     qPrintable(markdown));
        } else {
            const QString text = QString::fromUtf8(readFile(path));
            QVERIFY(inOrder(text, sampleInOrder));
            QVERIFY(!text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char('<')));
        }
    }

    // Markdown says what the document says: text that looks like Markdown stays text, and bold and italic read back
    // on the same characters, as GitHub's Markdown and as CommonMark.
    void markdownReadsBackAsTheDocument_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("lines that look like markup") << QByteArray(
            R"(# not a heading\par - not a list\par 1. not a numbered item\par 2) nor this\par <script>alert('x')</script>\par <name>\par ____\par ---\par `x` and [a](http://example.org) and _x_ and ~~y~~\par > not a quote\par | a | b |\par &amp; &copy; :smile: \\ * + =\par     four spaces\par)");
        QTest::newRow("runs that begin or end with spaces")
            << QByteArray(R"({\b Lorem ipsum }dolor{\i  sit }amet, {\b\i  both } and {\b  }spaces\par)");
        QTest::newRow("bold then bold underlined")
            << QByteArray(R"(Plain {\b bold then }{\b\ul underlined} after\par)");
        QTest::newRow("runs side by side inside words")
            << QByteArray(R"({\b a}{\i b}c foo{\b "bar"}baz x{\i (y)}z {\b\i one}{\b two}{\i three}\par)");
        QTest::newRow("monospaced over paragraphs")
            << QByteArray(R"(Before {\f1 code one\par code `two` end}\par after {\f1  spaced }text\par)");
        QTest::newRow("line breaks") << QByteArray(R"({\b first\line # second}\line - third\par)");
    }
    void markdownReadsBackAsTheDocument() {
        QFETCH(QByteArray, body);
        if (const QString missing = missingReaders(); !missing.isEmpty())
            QFAIL(qPrintable(missing));
        ShellFixture f;
        const QString path = f.dir.filePath(QStringLiteral("case.md"));
        const ShownText document = foldedSpaces(exportRtf(f, rtfDocument(body), path));
        QVERIFY(!document.empty());
        for (const QString& reader : {QStringLiteral("gfm"), QStringLiteral("commonmark")}) {
            const std::optional<ShownText> read = pandocText(path, reader);
            QVERIFY(read);
            const QString difference = firstDifference(document, *read, false);
            QVERIFY2(difference.isEmpty(), qPrintable(reader + QStringLiteral(": ") + difference +
                                                      QStringLiteral("\n") + QString::fromUtf8(readFile(path))));
        }
    }

    // The ODT, opened by LibreOffice, shows each run in its font, size, weight and slant, in every script, with
    // every space.
    void odtShowsEachRunAsTheDocument_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("the font of each run") << QByteArray(R"(Serif text {\f2 sans text} {\f1\fs18 mono text}\par)");
        QTest::newRow("Japanese bold italic 20 pt")
            << QByteArray(R"({\fs40\b\i \u26085?\u26412?} and {\fs40 \u26085?}\par)");
        QTest::newRow("Arabic bold and italic")
            << QByteArray(R"({\b\fs32 \u1605?\u1585?\u1581?\u1576?\u1575?} {\i \u1575?\u1604?}\par)");
        QTest::newRow("a run beginning with one space after a space")
            << QByteArray(R"({\b Alpha }{\i  beta} and{\i  gamma} {\b  delta}\par)");
        QTest::newRow("a run beginning with two spaces") << QByteArray(R"({\b Alpha}  gamma{\i    delta }\par)");
        QTest::newRow("a paragraph beginning with a space")
            << QByteArray(R"( {\b one} leading\par  two leading  \par)");
        QTest::newRow("line breaks and tabs") << QByteArray(R"(one\line two\tab three{\i\line  four}\par)");
    }
    void odtShowsEachRunAsTheDocument() {
        QFETCH(QByteArray, body);
        if (const QString missing = missingReaders(); !missing.isEmpty())
            QFAIL(qPrintable(missing));
        ShellFixture f;
        const QString path = f.dir.filePath(QStringLiteral("case.odt"));
        const ShownText document = exportRtf(f, rtfDocument(body), path);
        QVERIFY(!document.empty());
        QVERIFY(convertWithLibreOffice({path}, f.dir.path()));
        const std::optional<ShownText> shown = libreOfficeText(f.dir.filePath(QStringLiteral("case.fodt")));
        QVERIFY(shown);
        const QString difference = firstDifference(document, *shown, true);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The dialog starts in the document's folder with its name and offers every format, PDF first.
    void theDialogStartsAtTheDocument() {
        ShellFixture f;
        QVERIFY(openSample(f, QStringLiteral("Battle Plan.gpln")));
        f.trigger("mnuFileExport"); // cancelled
        QCOMPARE(f.dialogs.calls(Kind::SaveChoice).size(), 1);
        const ScriptedDialogs::Call call = f.dialogs.last();
        QCOMPARE(call.title, QStringLiteral("Export"));
        const QString folder = f.programFolder() + QStringLiteral("/Game Plan Files");
        QCOMPARE(call.file.initialFolder, folder);
        QCOMPARE(call.file.proposedPath, folder + QStringLiteral("/Battle Plan.pdf"));
        QStringList offered;
        for (const FileFilter& filter : call.filters)
            offered << filter.pattern;
        QCOMPARE(offered, QStringList({"*.pdf", "*.odt", "*.html *.htm", "*.md *.markdown", "*.txt"}));
        QCOMPARE(fileNamesIn(folder), QStringList{"Battle Plan.gpln"});
    }

    // With no document window in front (the menu form at start-up), Export asks nothing and writes nothing.
    void withoutADocumentNothingHappens() {
        ShellFixture f;
        QVERIFY(!f.main->activeDocument());
        f.trigger("mnuFileExport");
        QVERIFY(f.dialogs.calls().isEmpty());
    }

    // A window with unsaved changes exports what it shows, not the file it came from.
    void unsavedChangesAreExported() {
        ShellFixture f;
        frmDocument* document = openSample(f);
        QVERIFY(document);
        RichTextBox* box = document->rtfText();
        box->moveCursor(QTextCursor::End);
        type(box, QStringLiteral("\nTyped after opening"));
        const QString path = f.dir.filePath(QStringLiteral("typed.txt"));
        f.dialogs.answer(path);
        f.trigger("mnuFileExport");
        QVERIFY(inOrder(QString::fromUtf8(readFile(path)),
                        {QStringLiteral("Alpha opening line"), QStringLiteral("Cell four"),
                         QStringLiteral("Typed after opening")}));
        QVERIFY(f.main->isUnsaved(*document)); // exporting is not saving
    }

    // A file that cannot be written is named with the reason, and nothing is left where it should have been.
    void aFailedExportLeavesNoFile_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("no such folder") << "missing";
        QTest::newRow("folder not writable") << "read-only";
        QTest::newRow("disk full") << "full";
    }
    void aFailedExportLeavesNoFile() {
        QFETCH(QString, failure);
        if (failure == QLatin1String("read-only") && ::geteuid() == 0)
            QSKIP("the superuser writes into any folder");
        ShellFixture f;
        QVERIFY(openSample(f));
        QString folder = f.dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        std::unique_ptr<FileSizeLimit> limit;
        if (failure == QLatin1String("missing"))
            folder += QStringLiteral("/not here");
        else if (failure == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const QString path = folder + QStringLiteral("/book.pdf");
        f.dialogs.answer(path);
        if (failure == QLatin1String("full"))
            limit = std::make_unique<FileSizeLimit>(100);
        f.trigger("mnuFileExport");
        limit.reset();
        QFile::setPermissions(f.dir.filePath(QStringLiteral("out")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(f.dialogs.calls(Kind::MessageBox).size(), 1);
        const QString message = f.dialogs.last().text;
        QVERIFY2(message.startsWith(QStringLiteral("The file \"%1\" could not be exported: ").arg(path)) &&
                     message.size() > path.size() + 40,
                 qPrintable(message));
        QCOMPARE(filesBelow(f.dir.filePath(QStringLiteral("out"))), QStringList());
        QCOMPARE(QDir(f.dir.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Text in a PDF copies and searches as the document's text, however the PDF is made: no ligature characters for
    // "fi", "ffi" and "ffl" (DejaVu Sans draws them as ligatures), and a character no installed font has drawn as
    // a box that keeps its text (one beyond the Basic Multilingual Plane only as a box); the user is told once, after
    // the file is written, which characters had no font.
    void pdfTextIsTheDocumentsText_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("File > Export") << "export";
        QTest::newRow("File > Print to a PDF file") << "print";
        QTest::newRow("File > Export Game Book") << "book";
    }
    void pdfTextIsTheDocumentsText() {
        QFETCH(QString, way);
        // Asked once, before any PDF: the program adds fonts of its own for the characters it draws as boxes.
        static const char32_t noFont = [] {
            const QFontMetricsF metrics{QFont()};
            char32_t c = 0xE000;
            while (c < 0xF8FF && metrics.inFontUcs4(c))
                ++c;
            return c;
        }();
        QVERIFY2(noFont < 0xF8FF, "every character of the Private Use Area has a font");
        constexpr char32_t beyond = 0xF0000; // in a private use plane
        const auto rtfUnicode = [](char32_t c) {
            QByteArray words;
            for (QChar unit : QString::fromUcs4(&c, 1))
                words += "\\u" + QByteArray::number(qint16(unit.unicode())) + "?";
            return words;
        };
        ShellFixture f;
        const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\pard Typed figure office ffl " +
                               rtfUnicode(noFont) + " and " + rtfUnicode(beyond) + " end\\par}";
        QVERIFY(openSample(f, QStringLiteral("Plan.gpln"), rtf));
        const QString path = f.dir.filePath(QStringLiteral("out.pdf"));
        if (way == QLatin1String("export")) {
            f.dialogs.answer(path);
            f.trigger("mnuFileExport");
        } else if (way == QLatin1String("print")) {
            f.dialogs.setPrintFile(path);
            f.dialogs.answer(QStringLiteral("print"));
            f.trigger("mnuFilePrint");
        } else {
            f.trigger("mnuFileExportBible");
            auto* bible = f.main->workspace().find<frmBible>(QStringLiteral("frmBible"));
            QVERIFY(bible);
            QSignalSpy finished(bible, &frmBible::finished);
            f.dialogs.answer(path);
            click(bible, QStringLiteral("cmdBibleExport"));
            QVERIFY(finished.wait(60000));
        }

        const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        const QString words = text.simplified();
        QVERIFY2(words.contains(QStringLiteral("Typed figure office ffl ") + QString::fromUcs4(&noFont, 1) +
                                QStringLiteral(" and")),
                 qPrintable(words));
        QVERIFY2(words.contains(QStringLiteral("end")), qPrintable(words));
        for (char16_t ligature = 0xFB00; ligature <= 0xFB06; ++ligature)
            QVERIFY2(!text.contains(QChar(ligature)), qPrintable(words));

        const QList<ScriptedDialogs::Call> told = f.dialogs.calls(Kind::MessageBox);
        QCOMPARE(told.size(), 1);
        const QString code = QString::number(uint(noFont), 16).toUpper();
        QVERIFY2(told.first().text.contains(QStringLiteral("(U+%1)").arg(code)) &&
                     told.first().text.contains(QStringLiteral("(U+F0000)")) &&
                     told.first().text.contains(QStringLiteral("box")),
                 qPrintable(told.first().text));
    }
};

QTEST_MAIN(ExportTest)
#include "tst_export.moc"
