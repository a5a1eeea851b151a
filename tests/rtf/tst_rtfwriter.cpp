// The writer, checked through what matters to users: whatever the editor holds comes back from its own RTF with the
// same text, paragraphs, alignment and character attributes, the bytes are stable, and another reader (unrtf) reads
// the same text from them.

#include "RtfTestUtil.h"
#include "rtf/Rtf.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <functional>

using namespace rtftest;

namespace {

using Build = std::function<void(QTextCursor&)>;

// Applies each setter in list order to a blank format, so a later setter wins where two touch the
// same property: fmt({superscript, subscript}) ends as subscript. An empty list gives the default
// format, the same as a run inserted with no format.
QTextCharFormat fmt(std::initializer_list<std::function<void(QTextCharFormat&)>> setters) {
    QTextCharFormat format;
    for (const auto& set : setters)
        set(format);
    return format;
}
// The fixed attributes are plain lambdas so they can sit in fmt's list beside the setters made by
// the functions below, which capture their argument by value.
const auto bold = [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); };
const auto italic = [](QTextCharFormat& f) { f.setFontItalic(true); };
const auto underline = [](QTextCharFormat& f) { f.setFontUnderline(true); };
const auto strike = [](QTextCharFormat& f) { f.setFontStrikeOut(true); };
const auto superscript = [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); };
const auto subscript = [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); };
// Replaces the whole family list with this one name rather than adding to it.
auto family(const QString& name) {
    return [name](QTextCharFormat& f) { f.setFontFamilies({name}); };
}
auto points(qreal size) {
    return [size](QTextCharFormat& f) { f.setFontPointSize(size); };
}
// QColor::fromRgb ignores the alpha byte of a QRgb, so 0x123456 gives an opaque colour.
auto color(QRgb rgb) {
    return [rgb](QTextCharFormat& f) { f.setForeground(QColor::fromRgb(rgb)); };
}
auto highlight(QRgb rgb) {
    return [rgb](QTextCharFormat& f) { f.setBackground(QColor::fromRgb(rgb)); };
}

// The document written from a copy of its paragraphs, as a document is written away from its own thread.
QByteArray writeCopy(const QTextDocument& document) {
    // Walks from begin() while the block is valid, so every paragraph is copied, including empty
    // ones at either end. The format list and default font go to write beside the copies, and the
    // callers require the result to be byte for byte what rtf::write gives for the document
    // itself.
    std::vector<rtf::Paragraph> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        paragraphs.push_back(rtf::copyParagraph(block));
    return rtf::write(paragraphs, document.allFormats(), document.defaultFont());
}

// Changes only the alignment and keeps the block's other properties. It acts on the block the
// cursor is in, so after insertBlock it sets the new paragraph.
void align(QTextCursor& c, Qt::Alignment alignment) {
    QTextBlockFormat format = c.blockFormat();
    format.setAlignment(alignment);
    c.setBlockFormat(format);
}

// A document of random paragraphs, alignments, attributes and characters, the same for the same seed.
void randomDocument(QTextCursor& c, quint32 seed) {
    // The generator is seeded from the row's number, so a failing "random document N" row rebuilds
    // the same document when run again.
    QRandomGenerator random(seed);
    // Each piece brings a case the writer must escape or encode: braces and backslashes, a tab,
    // Latin-1 letters, Greek, CJK, two characters that take a surrogate pair each, U+2028,
    // punctuation beyond Latin-1, a '?' followed by digits, and a lone space.
    static const QString pieces[] = {
        QStringLiteral("plain words "),
        QStringLiteral("{braces} and \\backslashes\\ "),
        QStringLiteral("tab\there "),
        QStringLiteral("caf\u00e9 na\u00efve "),
        QStringLiteral("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "),
        QStringLiteral("\u65e5\u672c\u8a9e\u306e\u6587 "),
        QStringLiteral("\U0001F600\U0001D11E "),
        QStringLiteral("line\u2028break "),
        QStringLiteral("\u2014\u201cquoted\u201d\u2014"),
        QStringLiteral("?1234 "),
        QStringLiteral(" "),
    };
    static const QString families[] = {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Sans Mono"),
                                       QStringLiteral("Times New Roman"), QStringLiteral("Noto Sans CJK JP")};
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // bounded(6) gives 0 to 5, so there are 1 to 6 paragraphs; runs below is 0 to 4, so a
    // paragraph is sometimes left empty.
    const int blocks = 1 + random.bounded(6);
    for (int b = 0; b < blocks; ++b) {
        if (b > 0)
            c.insertBlock();
        // The alignment is set on the fresh block before any text, so empty paragraphs carry one
        // too.
        align(c, alignments[random.bounded(4)]);
        const int runs = random.bounded(5);
        for (int r = 0; r < runs; ++r) {
            QTextCharFormat f;
            // Each attribute is drawn on its own: one chance in three for bold, italic, underline,
            // family and size, one in five for strike-out, one in four for a colour and one in six
            // for a highlight.
            if (random.bounded(3) == 0)
                f.setFontWeight(QFont::Bold);
            if (random.bounded(3) == 0)
                f.setFontItalic(true);
            if (random.bounded(3) == 0)
                f.setFontUnderline(true);
            if (random.bounded(5) == 0)
                f.setFontStrikeOut(true);
            if (random.bounded(3) == 0)
                f.setFontFamilies({families[random.bounded(4)]});
            if (random.bounded(3) == 0)
                f.setFontPointSize(6 + random.bounded(40) / 2.0);
            // The mask keeps the low 24 bits as the RGB value.
            if (random.bounded(4) == 0)
                f.setForeground(QColor::fromRgb(random.generate() & 0xFFFFFF));
            if (random.bounded(6) == 0)
                f.setBackground(QColor::fromRgb(random.generate() & 0xFFFFFF));
            // The cast gives bounded an int; the array holds 11 pieces, so the draw is 0 to 10.
            c.insertText(pieces[random.bounded(int(std::size(pieces)))], f);
        }
    }
}

// The text unrtf prints for a file, without its banner. unrtf writes the code page 1252 bytes it finds, so it can
// show Latin-1 but nothing beyond it.
QString unrtfText(const QByteArray& rtfData) {
    // unrtf is given a file name, so the bytes go through a temporary file. On failure a marker
    // string is returned, so the comparison fails and shows the marker.
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("<no temporary file>");
    file.write(rtfData);
    // Closing flushes the bytes before unrtf opens the file; the QTemporaryFile object keeps it
    // until it goes out of scope.
    file.close();
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), file.fileName()});
    // A run that takes longer than 30 seconds or crashes yields the failure marker.
    if (!unrtf.waitForFinished(30000) || unrtf.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("<unrtf failed>");
    // Latin-1 maps each byte unrtf prints to one character, matching the code page bytes it
    // writes.
    QStringList lines = QString::fromLatin1(unrtf.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Drops leading lines until one is neither empty, nor starts with "###", nor is the dashed
    // rule; everything from that line on is kept.
    while (!lines.isEmpty() && (lines.first().isEmpty() || lines.first().startsWith(QLatin1String("###")) ||
                                lines.first() == QLatin1String("-----------------")))
        lines.removeFirst();
    return lines.join(QLatin1Char('\n'));
}

// What unrtf can show of a text: every UTF-16 unit beyond Latin-1 becomes the '?' written after its \uN.
QString asUnrtfShowsIt(const QString& text) {
    QString shown = text;
    for (QChar& c : shown)
        if (c.unicode() > 0xFF || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            c = QLatin1Char('?');
    return shown;
}

} // namespace

// QTest columns and QFETCH need the std::function type registered as a metatype.
Q_DECLARE_METATYPE(Build)

class TestRtfWriter : public QObject {
    Q_OBJECT

private:
    // One list of documents feeds roundTrip, stableBytes and unrtfReadsTheSameText.
    static void addDocuments();

private slots:
    void roundTrip_data() { addDocuments(); }
    void roundTrip();
    void stableBytes_data() { addDocuments(); }
    void stableBytes();
    void unrtfReadsTheSameText_data();
    void unrtfReadsTheSameText();
    void readDocumentsComeBackAsRead_data();
    void readDocumentsComeBackAsRead();
    // Runs over the same files as readDocumentsComeBackAsRead.
    void unrtfReadsWrittenFiles_data() { readDocumentsComeBackAsRead_data(); }
    void unrtfReadsWrittenFiles();
    void unrtfSeesTheAttributes();
    void fragmentRoundTrip_data();
    void fragmentRoundTrip();
    void imagesAreLeftOut();
    void everyCharacterOfABlockComesBack();
    void header();
    void specialCharactersAreEscaped_data();
    void specialCharactersAreEscaped();
};

void TestRtfWriter::addDocuments() {
    // Each row holds a builder that runs on a cursor at the start of an empty document.
    QTest::addColumn<Build>("build");

    // Even an empty document has one empty block, which must come back as one.
    QTest::newRow("empty document") << Build([](QTextCursor&) {});
    QTest::newRow("one paragraph") << Build([](QTextCursor& c) { c.insertText(QStringLiteral("Hello, world.")); });
    // The final insertBlock leaves a third, empty paragraph that has to be written and read back.
    QTest::newRow("last paragraph empty") << Build([](QTextCursor& c) {
        c.insertText(QStringLiteral("One"));
        c.insertBlock();
        c.insertText(QStringLiteral("Two"));
        c.insertBlock();
    });
    QTest::newRow("only empty paragraphs") << Build([](QTextCursor& c) {
        c.insertBlock();
        c.insertBlock();
    });
    QTest::newRow("empty paragraphs between and around") << Build([](QTextCursor& c) {
        c.insertBlock();
        c.insertText(QStringLiteral("A"));
        c.insertBlock();
        c.insertBlock();
        c.insertText(QStringLiteral("B"));
        c.insertBlock();
        c.insertBlock();
    });
    // Centred appears twice, with other alignments between, so a repeated alignment must be
    // written again.
    QTest::newRow("alignments") << Build([](QTextCursor& c) {
        const Qt::Alignment all[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify,
                                     Qt::AlignHCenter};
        // The flag keeps an empty paragraph from being inserted before the first one.
        bool first = true;
        for (Qt::Alignment a : all) {
            if (!first)
                c.insertBlock();
            first = false;
            align(c, a);
            c.insertText(alignmentName(a));
        }
    });
    // The last paragraph has an alignment but no text, so that alignment must be written for a
    // paragraph with no characters.
    QTest::newRow("empty centred paragraph at the end") << Build([](QTextCursor& c) {
        c.insertText(QStringLiteral("x"));
        c.insertBlock();
        align(c, Qt::AlignRight);
    });
    // Each attribute gets a run of its own, then all of them together, then a run with none, which
    // checks that every attribute ends where its run ends.
    QTest::newRow("each character attribute") << Build([](QTextCursor& c) {
        c.insertText(QStringLiteral("bold "), fmt({bold}));
        c.insertText(QStringLiteral("italic "), fmt({italic}));
        c.insertText(QStringLiteral("underline "), fmt({underline}));
        c.insertText(QStringLiteral("strike "), fmt({strike}));
        c.insertText(QStringLiteral("up"), fmt({superscript}));
        c.insertText(QStringLiteral("down"), fmt({subscript}));
        c.insertText(QStringLiteral(" all"),
                     fmt({bold, italic, underline, strike, color(0x123456), highlight(0xFFFF00)}));
        c.insertText(QStringLiteral(" none"));
    });
    // Covers a half-point size, a family name beyond ASCII, one with punctuation and an ampersand,
    // and a 200 point size.
    QTest::newRow("fonts and sizes") << Build([](QTextCursor& c) {
        c.insertText(QStringLiteral("serif "), fmt({family(QStringLiteral("Liberation Serif")), points(14)}));
        c.insertText(QStringLiteral("half "), fmt({points(10.5)}));
        c.insertText(QStringLiteral("mono "), fmt({family(QStringLiteral("DejaVu Sans Mono")), points(8)}));
        c.insertText(QStringLiteral("japanese "), fmt({family(QStringLiteral("\uff2d\uff33 \u660e\u671d"))}));
        c.insertText(QStringLiteral("odd name "), fmt({family(QStringLiteral("Font-Name (Test) & 2"))}));
        c.insertText(QStringLiteral("huge"), fmt({points(200)}));
    });
    // The three runs look the same but their formats differ: one names the default family, one
    // sets nothing, one sets the default size.
    QTest::newRow("runs that differ only in how their font is given") << Build([](QTextCursor& c) {
        const QString defaultFamily = c.document()->defaultFont().family();
        c.insertText(QStringLiteral("named "), fmt({family(defaultFamily)}));
        c.insertText(QStringLiteral("unnamed "));
        c.insertText(QStringLiteral("sized"), fmt({points(c.document()->defaultFont().pointSizeF())}));
    });
    // Red appears twice so the second run has to match the first; one run has the same colour for
    // text and background, and one sets black explicitly.
    QTest::newRow("colours") << Build([](QTextCursor& c) {
        c.insertText(QStringLiteral("red "), fmt({color(0xFF0000)}));
        c.insertText(QStringLiteral("on yellow "), fmt({highlight(0xFFFF00)}));
        c.insertText(QStringLiteral("same both "), fmt({color(0x00FF00), highlight(0x00FF00)}));
        c.insertText(QStringLiteral("black "), fmt({color(0x000000)}));
        c.insertText(QStringLiteral("red again"), fmt({color(0xFF0000)}));
    });
    // The literal "\par" must stay text. The bold and italic runs begin with spaces right after a
    // change of attributes, where the space that ends a control word sits next to the text's own
    // spaces.
    QTest::newRow("rtf specials and breaks") << Build([](QTextCursor& c) {
        c.insertText(QStringLiteral("a\\b{c}d \\par not a word\tafter tab"));
        c.insertText(QStringLiteral("\u2028second line"));
        c.insertText(QStringLiteral(" leading"), fmt({bold}));
        c.insertText(QStringLiteral("  two spaces"), fmt({italic}));
    });
    // Puts digits and '?' right after é, whose escape ends in a fallback, and adds no-break and
    // soft hyphens, U+FFFD, U+FFFF and an emoji with a skin-tone modifier, which is two surrogate
    // pairs.
    QTest::newRow("characters beyond ascii") << Build([](QTextCursor& c) {
        c.insertText(QStringLiteral("\u00e9?\u00e9123 \u00ff\u0080 \u00a0nbsp \u00adsoft \u2011hyphen "));
        c.insertText(QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \u041c\u043e\u0441\u043a\u0432\u0430 "));
        c.insertText(QStringLiteral("\u4e2d\u6587 \ud55c\uad6d\uc5b4 \u65e5\u672c "));
        c.insertText(QStringLiteral("\U0001F600 \U0001F44D\U0001F3FD \U00010348 \ufffd \uffff"));
    });
    QTest::newRow("one long paragraph") << Build([](QTextCursor& c) {
        // Every seventh word is bold: i = 0, 7, ... 1995 gives 286 bold runs among 2000.
        for (int i = 0; i < 2000; ++i)
            c.insertText(QStringLiteral("word%1 ").arg(i), i % 7 == 0 ? fmt({bold}) : QTextCharFormat());
    });
    // The seed is captured by value, so each row rebuilds its own document.
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::addRow("random document %u", seed) << Build([seed](QTextCursor& c) { randomDocument(c, seed); });
}

void TestRtfWriter::roundTrip() {
    QFETCH(Build, build);
    QTextDocument original;
    QTextCursor cursor(&original);
    build(cursor);

    QTextDocument copy;
    // The whole document is written and read back into a fresh one, and the result must report
    // success.
    const rtf::ReadResult result = rtf::read(rtf::write(original), copy);
    QVERIFY2(result.ok, qPrintable(result.error));
    // The block count is checked apart from describe, so a lost or added empty paragraph fails
    // here directly.
    QCOMPARE(copy.blockCount(), original.blockCount());
    QCOMPARE(describe(copy), describe(original));
}

void TestRtfWriter::stableBytes() {
    QFETCH(Build, build);
    QTextDocument original;
    QTextCursor cursor(&original);
    build(cursor);

    // Four writes must agree: twice from the document, once from copied paragraphs, and once from
    // the document read back from these bytes.
    const QByteArray first = rtf::write(original);
    QCOMPARE(rtf::write(original), first);
    QCOMPARE(writeCopy(original), first);
    QTextDocument copy;
    QVERIFY(rtf::read(first, copy).ok);
    QCOMPARE(rtf::write(copy), first);
}

void TestRtfWriter::unrtfReadsTheSameText_data() {
    addDocuments();
}

void TestRtfWriter::unrtfReadsTheSameText() {
    // findExecutable searches PATH; without unrtf the test is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed");
    QFETCH(Build, build);
    QTextDocument original;
    QTextCursor cursor(&original);
    build(cursor);

    // Both sides are folded with foldWhiteSpace; the expected side is first passed through
    // asUnrtfShowsIt, so only what unrtf can print is compared.
    QCOMPARE(foldWhiteSpace(unrtfText(rtf::write(original))), foldWhiteSpace(asUnrtfShowsIt(original.toPlainText())));
}

// Whatever the reader makes of a file, the writer gives back: the same text and paragraphs when read again, and the
// same bytes when written again. The files: the fixtures, the inputs the fuzzer found faults with, and the corpus.
void TestRtfWriter::readDocumentsComeBackAsRead_data() {
    QTest::addColumn<QString>("path");
    // Folders are looked up through dataPath; each remaining file becomes a row named
    // "folder/file".
    const QStringList folders = {QStringLiteral("rtf"), QStringLiteral("rtf/fuzz"), QStringLiteral("rtf-corpus/files")};
    for (const QString& folder : folders) {
        const QDir dir(dataPath(folder));
        // Files ending in .txt or .error are left out as rows.
        for (const QString& file : fileNamesIn(dir.path()))
            if (!file.endsWith(QLatin1String(".txt")) && !file.endsWith(QLatin1String(".error")))
                QTest::newRow(qPrintable(folder + QLatin1Char('/') + file)) << dir.filePath(file);
    }
}

void TestRtfWriter::readDocumentsComeBackAsRead() {
    QFETCH(QString, path);
    QTextDocument document;
    // A file the reader rejects is skipped, so the remaining checks cover only files that read.
    if (!rtf::read(readFile(path), document).ok)
        QSKIP("not readable: a bad-input case");
    const QByteArray written = rtf::write(document);
    // Once read, the document must give the same bytes by the copy path as by the direct one.
    QCOMPARE(writeCopy(document), written);
    QTextDocument again;
    QVERIFY(rtf::read(written, again).ok);
    QCOMPARE(again.blockCount(), document.blockCount());
    // The reread is compared by block count and plain text; its formats are checked through the
    // bytes, which must match on the next write.
    QCOMPARE(again.toPlainText(), document.toPlainText());
    QCOMPARE(rtf::write(again), written);
}

// unrtf reads the same text from what the writer makes of every file the reader reads.
void TestRtfWriter::unrtfReadsWrittenFiles() {
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed");
    QFETCH(QString, path);
    QTextDocument document;
    if (!rtf::read(readFile(path), document).ok)
        QSKIP("not readable: a bad-input case");
    QCOMPARE(foldWhiteSpace(unrtfText(rtf::write(document))), foldWhiteSpace(asUnrtfShowsIt(document.toPlainText())));
}

// Another reader sees what the toolbar sets, and the fonts and colours: unrtf's HTML shows each of them.
void TestRtfWriter::unrtfSeesTheAttributes() {
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed");
    QTextDocument document;
    QTextCursor c(&document);
    // Set on the first block before any text, so the whole first paragraph is centred.
    align(c, Qt::AlignHCenter);
    c.insertText(QStringLiteral("bold"), fmt({bold}));
    c.insertText(QStringLiteral(" "));
    c.insertText(QStringLiteral("italic"), fmt({italic}));
    c.insertText(QStringLiteral(" "));
    c.insertText(QStringLiteral("underlined"), fmt({underline}));
    c.insertText(QStringLiteral(" "));
    c.insertText(QStringLiteral("struck"), fmt({strike}));
    c.insertBlock();
    align(c, Qt::AlignRight);
    c.insertText(QStringLiteral("right"),
                 fmt({family(QStringLiteral("Liberation Serif")), points(20), color(0xFF0000), highlight(0xFFFF00)}));
    c.insertBlock();
    align(c, Qt::AlignJustify);
    c.insertText(QStringLiteral("justified"));
    c.insertBlock();
    align(c, Qt::AlignLeft);
    c.insertText(QStringLiteral("left"));

    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(rtf::write(document));
    file.close();
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), file.fileName()});
    // Here a failed or timed-out run fails the test outright.
    QVERIFY(unrtf.waitForFinished(30000));
    const QString html = QString::fromLatin1(unrtf.readAllStandardOutput());
    // Searching starts at "<body>" so marks in the head cannot match.
    const QString body = html.mid(html.indexOf(QLatin1String("<body>")));
    const char* expected[] = {"<center>",
                              "<b>bold",
                              "<i>italic",
                              "<u>underlined",
                              "<s>struck",
                              "<div align=\"right\">",
                              "face=\"Liberation Serif\"",
                              "font-size:20pt",
                              "color=\"#ff0000\"",
                              "background:#ffff00",
                              "<div align=\"justify\">"};
    for (const char* mark : expected)
        QVERIFY2(body.contains(QLatin1String(mark)), qPrintable(QStringLiteral("%1 not in %2").arg(mark, body)));
    // The left-aligned paragraph is outside every aligned block.
    QVERIFY(body.lastIndexOf(QLatin1String("</div>")) < body.indexOf(QLatin1String("left")));
}

void TestRtfWriter::fragmentRoundTrip_data() {
    // Offsets into the source: "Hello bold world" is 0 to 15, its separator 16, "Second centred"
    // 17 to 30, separator 31, "Third" 32 to 36.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // The source: "Hello bold world" / "Second centred" / "Third"
    QTest::newRow("inside one paragraph") << 2 << 10;
    // 6 to 22 selects "bold world", the paragraph break and "Secon".
    QTest::newRow("across paragraphs") << 6 << 22;
    // 17 to 32 takes "Second centred" with its paragraph separator at 31.
    QTest::newRow("whole paragraph with its mark") << 17 << 32;
    // 37 is the last position before the document's final separator.
    QTest::newRow("everything") << 0 << 37;
    QTest::newRow("nothing") << 5 << 5;
}

void TestRtfWriter::fragmentRoundTrip() {
    QFETCH(int, start);
    QFETCH(int, end);
    QTextDocument source;
    // The same default font is given to source, expected and pasted, so attributes are judged
    // against one default; write takes it explicitly with the fragment.
    source.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QTextCursor c(&source);
    c.insertText(QStringLiteral("Hello "));
    c.insertText(QStringLiteral("bold"), fmt({bold, color(0x0000FF)}));
    c.insertText(QStringLiteral(" world"));
    c.insertBlock();
    align(c, Qt::AlignHCenter);
    c.insertText(QStringLiteral("Second "), fmt({italic}));
    c.insertText(QStringLiteral("centred"), fmt({underline, points(15)}));
    c.insertBlock();
    align(c, Qt::AlignLeft);
    c.insertText(QStringLiteral("Third"));
    // 37 characters plus the document's closing separator; this guards the offsets in the data
    // rows.
    QCOMPARE(source.characterCount(), 38);

    QTextCursor selection(&source);
    selection.setPosition(start);
    selection.setPosition(end, QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment = selection.selection();

    QTextDocument expected;
    expected.setDefaultFont(source.defaultFont());
    // Qt's own paste of the fragment, with no RTF in between, is what the copy must match.
    QTextCursor(&expected).insertFragment(fragment);

    QTextDocumentFragment copied;
    // The fragment is written with the source's default font and read into a fragment, not a
    // document.
    const rtf::ReadResult result = rtf::read(rtf::write(fragment, source.defaultFont()), copied);
    QVERIFY2(result.ok, qPrintable(result.error));
    QTextDocument pasted;
    pasted.setDefaultFont(source.defaultFont());
    QTextCursor(&pasted).insertFragment(copied);

    QCOMPARE(pasted.toPlainText(), fragment.toPlainText());
    QCOMPARE(describe(pasted), describe(expected));
}

// Images are not written: the text around them comes back as it was, and so do the bytes when written again.
void TestRtfWriter::imagesAreLeftOut() {
    QTextDocument document;
    QTextCursor c(&document);
    // Only the image's format is inserted; the document stands for it with U+FFFC.
    QTextImageFormat image;
    image.setName(QStringLiteral("data:missing"));
    c.insertText(QStringLiteral("before "), fmt({bold}));
    c.insertImage(image);
    c.insertText(QStringLiteral(" after"), fmt({bold}));
    c.insertBlock();
    c.insertImage(image);

    const QByteArray written = rtf::write(document);
    QTextDocument copy;
    QVERIFY(rtf::read(written, copy).ok);
    // The expected text is the original with every U+FFFC removed; the second paragraph held only
    // an image.
    QCOMPARE(blockText(copy), blockText(document).remove(QChar::ObjectReplacementCharacter));
    // Only the first block is walked: both of its runs must still be at least bold.
    for (QTextBlock::iterator it = copy.firstBlock().begin(); !it.atEnd(); ++it)
        QVERIFY(it.fragment().charFormat().fontWeight() >= QFont::Bold); // the text on both sides is still bold
    QCOMPARE(rtf::write(copy), written);
}

// Whatever character a paragraph can hold is written so that it reads back: control characters such as form feed,
// escape and NUL, and U+FFFC typed as text rather than standing for an image, included.
void TestRtfWriter::everyCharacterOfABlockComesBack() {
    QString all;
    // Every BMP unit is added except those the inner comment names.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        // Paragraph and frame ends are the document's structure, never text inside a paragraph; a surrogate is only
        // half a character.
        if (c == '\n' || c == '\r' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || (c >= 0xD800 && c <= 0xDFFF))
            continue;
        all += QChar(char16_t(c));
    }
    // Three characters beyond the BMP, including the last code point U+10FFFF, each added as a
    // surrogate pair.
    for (const char32_t c : {U'\U00010000', U'\U0001F600', U'\U0010FFFF'})
        all += QString::fromUcs4(&c, 1);
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(all);
    // Shows that insertText kept all of it in one paragraph, so nothing included splits a block.
    QCOMPARE(document.blockCount(), 1);
    QCOMPARE(document.firstBlock().text(), all);

    const QByteArray written = rtf::write(document);
    QTextDocument copy;
    QVERIFY(rtf::read(written, copy).ok);
    const QString back = blockText(copy);
    // Compares unit by unit to report the first mismatch in four-digit hex, e.g. "U+00e9 came back
    // as U+003f"; the QCOMPARE after it catches a length difference the loop stops short of.
    for (qsizetype i = 0; i < std::min(back.size(), all.size()); ++i) {
        if (back[i] != all[i])
            QFAIL(qPrintable(QStringLiteral("U+%1 came back as U+%2")
                                 .arg(all[i].unicode(), 4, 16, QLatin1Char('0'))
                                 .arg(back[i].unicode(), 4, 16, QLatin1Char('0'))));
    }
    QCOMPARE(back, all);
    // Writing what was read must give the same bytes again.
    QCOMPARE(rtf::write(copy), written);
}

void TestRtfWriter::header() {
    QTextDocument document;
    document.setPlainText(QStringLiteral("x"));
    const QByteArray bytes = rtf::write(document);
    // The bytes must start with the RTF 1 header naming the ANSI character set, code page 1252 and
    // default font 0.
    QVERIFY2(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"), bytes.left(40).constData());
    QVERIFY(bytes.trimmed().endsWith('}'));
    // Every byte must be below 0x80; anything beyond ASCII has to be escaped.
    for (const char c : bytes)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "the writer puts out 7-bit ASCII only");
    QCOMPARE(bytes.count('{'), bytes.count('}')); // no escaped braces in this document
}

void TestRtfWriter::specialCharactersAreEscaped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    // Braces and backslash get a backslash in front.
    QTest::newRow("braces and backslash") << QStringLiteral("a{b}c\\d") << QByteArray("a\\{b\\}c\\\\d");
    // Control words are ended by a space, e.g. "\tab " and "\line ".
    QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a\\tab b");
    QTest::newRow("line break") << QStringLiteral("a\u2028b") << QByteArray("a\\line b");
    QTest::newRow("latin-1") << QStringLiteral("\u00e9t\u00e9") << QByteArray("\\u233\\'e9t\\u233\\'e9");
    // Beyond Latin-1 the fallback is '?': U+2014 is 8212 and U+0100 is 256.
    QTest::newRow("beyond latin-1") << QStringLiteral("\u2014\u0100") << QByteArray("\\u8212?\\u256?");
    // Values above 32767 are written as signed 16-bit: U+FF21 is 65313, and 65313 - 65536 = -223.
    QTest::newRow("above 32767") << QStringLiteral("\uff21") << QByteArray("\\u-223?");
    // U+1F600 is the pair D83D DE00: 55357 - 65536 = -10179 and 56832 - 65536 = -8704.
    QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600") << QByteArray("\\u-10179?\\u-8704?");
}

void TestRtfWriter::specialCharactersAreEscaped() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QTextDocument document;
    document.setPlainText(text);
    const QByteArray bytes = rtf::write(document);
    // The match includes a space before and a '}' after, so the escaped text must follow a space
    // and end its group.
    QVERIFY2(bytes.contains(" " + expected + "}"), bytes.constData());
}

// Supplies main; the moc include below is needed because the Q_OBJECT class is declared in this
// file.
QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
