// The reader, one construct of the RTF format at a time: what text and paragraphs come out, what formatting they
// carry, and how damaged or hostile input is answered.

#include "RtfTestUtil.h"
#include "rtf/ListLabels.h"
#include "rtf/Rtf.h"

#include <QDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocumentFragment>

using namespace rtftest;

// Each _data slot fills a table of rows, and QTest runs the slot of the same name once per row.
class TestRtfReader : public QObject {
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void formatting_data();
    void formatting();
    void fixtures_data();
    void fixtures();
    void badInputLeavesTheDocumentAlone_data();
    void badInputLeavesTheDocumentAlone();
    void nestingLimit_data();
    void nestingLimit();
    void replacesContentAndUndoHistory();
    void listNumbers_data();
    void listNumbers();
    void readsIntoAFragment();
    void reportsWhatItLeavesOut_data();
    void reportsWhatItLeavesOut();
};

namespace {

// Returns the document, or nullptr after logging the reader's error. QVERIFY on the result thus
// fails the row and shows why.
QTextDocument* readDocument(const QByteArray& data, QTextDocument& document) {
    const rtf::ReadResult result = rtf::read(data, document);
    if (!result.ok)
        qWarning("read failed: %s", qPrintable(result.error));
    return result.ok ? &document : nullptr;
}

} // namespace

// Rows pair RTF input with the plain text it must give. The text is compared through blockText, so
// formatting plays no part here.
void TestRtfReader::text_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected"); // blocks joined by '\n'

    // Paragraphs: \par ends a paragraph; text after the last one makes one more.
    QTest::newRow("one paragraph, no mark") << QByteArray("{\\rtf1 Hello}") << QStringLiteral("Hello");
    // \par ends a paragraph without opening an empty one after it, so two marks give two blocks,
    // not three.
    QTest::newRow("marks end paragraphs") << QByteArray("{\\rtf1 A\\par B\\par}") << QStringLiteral("A\nB");
    QTest::newRow("last paragraph without mark") << QByteArray("{\\rtf1 A\\par B}") << QStringLiteral("A\nB");
    // The second \par ends an empty block, so the text ends in a newline.
    QTest::newRow("empty last paragraph") << QByteArray("{\\rtf1 A\\par\\par}") << QStringLiteral("A\n");
    // A lone mark gives a single empty block, which reads the same as no text at all.
    QTest::newRow("only a mark") << QByteArray("{\\rtf1\\par}") << QString();
    QTest::newRow("nothing at all") << QByteArray("{\\rtf1}") << QString();
    // Three marks give three empty blocks, joined by two newlines.
    QTest::newRow("three empty paragraphs") << QByteArray("{\\rtf1\\par\\par\\par}") << QStringLiteral("\n\n");
    // A backslash followed by LF or by CRLF acts as \par.
    QTest::newRow("backslash before a line end is a mark")
        << QByteArray("{\\rtf1 A\\\nB\\\r\nC}") << QStringLiteral("A\nB\nC");
    // Raw CR, LF and CRLF in the text are dropped, not turned into spaces.
    QTest::newRow("line ends are not text") << QByteArray("{\\rtf1 A\r\nB\nC\rD}") << QStringLiteral("ABCD");
    // \line becomes U+2028, a line break inside the block. \tab and a raw tab both give a tab.
    QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c\td}") << QStringLiteral("a\u2028b\tc\td");
    // Control words: the space after one belongs to it; anything else that is not a letter or digit ends it.
    QTest::newRow("delimiter space") << QByteArray("{\\rtf1 \\b bold\\b0  two}") << QStringLiteral("bold two");
    // \b0 ends at the comma and \i at the hyphen. The hyphen is not followed by a digit, so it is
    // no negative parameter and stays as text.
    QTest::newRow("word ended by punctuation") << QByteArray("{\\rtf1 \\b0,x\\i-y}") << QStringLiteral(",x-y");
    // The parameter 20 ends at "a". Only a space would be swallowed as the delimiter, so the
    // letters all stay.
    QTest::newRow("number ends the word") << QByteArray("{\\rtf1 \\fs20abc}") << QStringLiteral("abc");
    // Unknown words vanish together with their parameters, including a negative one, and with
    // their delimiter spaces.
    QTest::newRow("unknown words are ignored")
        << QByteArray("{\\rtf1 a\\foo b\\bar12 c\\xyz-3 d}") << QStringLiteral("abcd");
    QTest::newRow("escaped specials") << QByteArray("{\\rtf1 \\{a\\}\\\\b}") << QStringLiteral("{a}\\b");
    // \~, \- and \_ give U+00A0, U+00AD and U+2011. \: and \| add nothing.
    QTest::newRow("control symbols") << QByteArray("{\\rtf1 a\\~b\\-c\\_d\\:e\\|f}")
                                     << QStringLiteral("a\u00a0b\u00adc\u2011def");
    QTest::newRow("named characters") << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote"
                                                    "\\rdblquote\\emspace\\enspace\\qmspace}")
                                      << QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201c\u201d\u2003\u2002\u2005");
    // Unicode: \uN, its fallback skipped by the \ucN count of the group.
    QTest::newRow("u with one fallback") << QByteArray("{\\rtf1 caf\\u233?s}") << QStringLiteral("caf\u00e9s");
    QTest::newRow("u with hex fallback") << QByteArray("{\\rtf1 \\u233\\'e9x}") << QStringLiteral("\u00e9x");
    QTest::newRow("uc0 has no fallback") << QByteArray("{\\rtf1\\uc0 \\u233 x}") << QStringLiteral("\u00e9x");
    QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\uc2 \\u20013\\'d6\\'d0x}") << QStringLiteral("\u4e2dx");
    QTest::newRow("uc is kept per group")
        << QByteArray("{\\rtf1 {\\uc2 \\u233 ab}\\u233 cd}") << QStringLiteral("\u00e9\u00e9d");
    // The group end stops the skipping after "a" although three characters were due. "b" lies
    // outside the group and is kept.
    QTest::newRow("fallback cut short by a group end")
        << QByteArray("{\\rtf1\\uc3 {\\u233 a}b}") << QStringLiteral("\u00e9b");
    // A whole control word counts as one fallback character, so \ldblquote adds no second quote.
    QTest::newRow("fallback control word skipped")
        << QByteArray("{\\rtf1 \\u8220\\ldblquote x}") << QStringLiteral("\u201cx");
    // Negative values get 65536 added: -3 becomes 65533 (U+FFFD) and -32768 becomes 32768
    // (U+8000).
    QTest::newRow("negative u") << QByteArray("{\\rtf1 \\u-3?\\u-32768?}") << QStringLiteral("\ufffd\u8000");
    // -10179 + 65536 = 55357 (0xD83D) and -8704 + 65536 = 56832 (0xDE00). A high half followed by
    // a low half joins into U+1F600.
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?!}") << QStringLiteral("\U0001F600!");
    QTest::newRow("broken pair: the first half takes the next character")
        << QByteArray("{\\rtf1\\uc1 a\\u-10179 ??\\u-8694 ??b}") << QStringLiteral("a???b");
    // A low half with no high half before it yields a single "?" in place of the character and its
    // fallback.
    QTest::newRow("second half alone") << QByteArray("{\\rtf1 a\\u-8704?c}") << QStringLiteral("a?c");
    // A pending high half is given up at \par, leaving one "?" at the end of the block.
    QTest::newRow("first half at a paragraph end")
        << QByteArray("{\\rtf1 a\\u-10179?\\par b}") << QStringLiteral("a?\nb");
    // A value above 65535 is taken as a code point itself: 128512 is 0x1F600.
    QTest::newRow("code point above the BMP") << QByteArray("{\\rtf1 \\u128512?}") << QStringLiteral("\U0001F600");
    QTest::newRow("structure characters")
        << QByteArray("{\\rtf1 a\\u8233?b\\u-560?c\\u10?d\\u13?e}") << QStringLiteral("a\ufffdb\ufffdcde");
    // Control characters named as \uN are text someone typed; as bytes they are not text.
    QTest::newRow("control characters as u") << QByteArray("{\\rtf1 a\\u12?b\\u11?c\\u27?d\\u0?e\\u-4?f}")
                                             << QStringLiteral("a\fb\vc\x1b"
                                                               "d") +
                                                    QChar(0) +
                                                    QStringLiteral("e\ufffc"
                                                                   "f");
    QTest::newRow("control characters as bytes") << QByteArray("{\\rtf1 a\\'0cb\\'1bc\\'00d\x01"
                                                               "e}")
                                                 << QStringLiteral("abcde");
    // 8-bit text in the document's code page or the font's.
    QTest::newRow("cp1252 by default") << QByteArray("{\\rtf1 \\'e9\\'80\\'97}")
                                       << QStringLiteral("\u00e9\u20ac\u2014");
    // A raw byte above 127 is read in the document's code page, which is cp1252 when none is
    // named.
    QTest::newRow("raw 8-bit bytes") << QByteArray("{\\rtf1\\ansi caf\xe9}") << QStringLiteral("caf\u00e9");
    // Under \ansicpg1251 the escape gives U+0416. In the font charset row below, the same byte
    // reads as U+00C6 in cp1252.
    QTest::newRow("ansicpg1251") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c6}") << QStringLiteral("\u0416");
    // \mac switches the document to Mac Roman.
    QTest::newRow("mac") << QByteArray("{\\rtf1\\mac \\'8e}") << QStringLiteral("\u00e9");
    // \fcharset204 on f1 changes the code page only for text in that font. The group end brings
    // back f0, and with it cp1252.
    QTest::newRow("font charset") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
                                                "\\f0\\'c6{\\f1\\'c6}\\'c6}")
                                  << QStringLiteral("\u00c6\u0416\u00c6");
    // \cpg names a font's code page directly, without a charset.
    QTest::newRow("font code page") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\cpg1253 Greek;}}\\f1\\'e1}")
                                    << QStringLiteral("\u03b1");
    // In a symbol font each byte, raw or escaped, maps to U+F000 plus the byte: 0x61 gives U+F061.
    // The "b" after the group is ordinary text again.
    QTest::newRow("symbol font") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\f1 a\\'b7}b}")
                                 << QStringLiteral("\uf061\uf0b7b");
    // Double-byte code pages join a lead byte with the byte after it into one character.
    QTest::newRow("shift-jis pair") << QByteArray("{\\rtf1\\ansicpg932 \\'82\\'a0}") << QStringLiteral("\u3042");
    // The trail byte may be a plain letter, which is then consumed rather than output on its own.
    QTest::newRow("shift-jis trail as a letter")
        << QByteArray("{\\rtf1\\ansicpg932 \\'83A}") << QStringLiteral("\u30a2");
    // A backslash as trail byte works whether it is written as \'5c or as the escape \\.
    QTest::newRow("shift-jis trail as a backslash")
        << QByteArray("{\\rtf1\\ansicpg932 \\'95\\'5c\\'95\\\\}") << QStringLiteral("\u8868\u8868");
    // A single byte in the half-width katakana range is a whole character, not a lead byte.
    QTest::newRow("shift-jis half-width katakana")
        << QByteArray("{\\rtf1\\ansicpg932 \\'b1}") << QStringLiteral("\uff71");
    // \fcharset134 gives the font a GBK code page.
    QTest::newRow("gbk by font charset") << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset134 SimSun;}}\\f1\\'c4\\'e3}")
                                         << QStringLiteral("\u4f60");
    QTest::newRow("korean") << QByteArray("{\\rtf1\\ansicpg949 \\'c7\\'d1}") << QStringLiteral("\ud55c");
    QTest::newRow("big5") << QByteArray("{\\rtf1\\ansicpg950 \\'a4\\'a4}") << QStringLiteral("\u4e2d");
    // A lead byte whose group ends before its trail byte is dropped, and the "A" after the group
    // is read alone.
    QTest::newRow("lead byte cut off by a group") << QByteArray("{\\rtf1\\ansicpg932 {\\'82}A}") << QStringLiteral("A");
    // A code page that cannot be loaded falls back to cp1252.
    QTest::newRow("unknown code page reads as 1252")
        << QByteArray("{\\rtf1\\ansicpg99999 \\'e9}") << QStringLiteral("\u00e9");
    // Destinations that are not text.
    QTest::newRow("optional destination") << QByteArray("{\\rtf1 a{\\*\\unknown b{c}}d}") << QStringLiteral("ad");
    // The font, colour and style tables and the info group give no text.
    QTest::newRow("tables and info") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
                                                   "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}x}")
                                     << QStringLiteral("x");
    // \bin6 takes the next six bytes as data, braces and backslashes included. The first "}" after
    // the delimiter space therefore does not close the picture.
    QTest::newRow("picture with binary data")
        << QByteArray("{\\rtf1 a{\\pict\\bin6 }{\\}\\ }b}") << QStringLiteral("ab");
    // \bin3 skips three raw bytes even outside a picture, here "{}\". The "b" after them is text,
    // not part of a \b word.
    QTest::newRow("binary data in text") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << QStringLiteral("ab");
    // Header, footer and footnote groups are left out of the text.
    QTest::newRow("headers, footers, footnotes")
        << QByteArray("{\\rtf1{\\header h}{\\footer f}x{\\footnote n}y}") << QStringLiteral("xy");
    // Of a field, only the \fldrslt group is text.
    QTest::newRow("field keeps its result") << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"u\"}"
                                                          "{\\fldrslt here}} now}")
                                            << QStringLiteral("see here now");
    // \fldinst is left out even without the optional marker.
    QTest::newRow("field instruction without star")
        << QByteArray("{\\rtf1 {\\field{\\fldinst PAGE}{\\fldrslt 3}}}") << QStringLiteral("3");
    // Text marked hidden with \v is read like any other text.
    QTest::newRow("hidden text is shown")
        << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}") << QStringLiteral("ahiddenbcd");
    // \* at the top level, and a destination word like \info outside a group of its own, start no
    // skipping, so "b" stays.
    QTest::newRow("destination word at the top level is ignored")
        << QByteArray("{\\rtf1 a\\*\\info b}") << QStringLiteral("ab");
    // \* before a word the reader knows, such as \cs, does not drop the group.
    QTest::newRow("known word after the optional marker")
        << QByteArray("{\\rtf1 a{\\*\\cs13 b}c}") << QStringLiteral("abc");
    QTest::newRow("both versions of an upr group")
        << QByteArray("{\\rtf1 {\\upr{G}{\\*\\ud{\\u915 ?}}}}") << QStringLiteral("G\u0393");
    // These groups are dropped although they carry no \* marker.
    QTest::newRow("destinations named without the marker")
        << QByteArray("{\\rtf1 a{\\wgrffmtfilter 2450}{\\nonesttables fallback}{\\listtext 1.\\tab}b}")
        << QStringLiteral("ab");
    // \fcharset0 fixes cp1252 even in a 1251 document. f0 has no charset and follows the
    // document's code page.
    QTest::newRow("charset 0 is Western in any document")
        << QByteArray("{\\rtf1\\ansicpg1251{\\fonttbl{\\f0 Plain;}{\\f1\\fcharset0 Arial;}}\\f0\\'c6{\\f1\\'c6}}")
        << QStringLiteral("\u0416\u00c6");
    // The \chftn inside each note body is dropped with the note, so only the marks in the text
    // give numbers.
    QTest::newRow("footnote marks are numbered, notes left out")
        << QByteArray("{\\rtf1 a{\\super\\chftn}{\\footnote{\\super\\chftn} one}b{\\super\\chftn}{\\footnote\\ftnalt "
                      "two}c}")
        << QStringLiteral("a1bic"); // the second note is an endnote: endnotes count apart, in small roman numerals
    // Lists: each paragraph of a list starts with its label and a tab, numbered from the list table.
    const QByteArray numbered = "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}"
                                "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'04\\'00.\\'01);}}\\listid7}}"
                                "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}";
    // The first-level counter runs on across the items, and each new first-level item restarts the
    // second level, which is why "again" is "a)" once more. A \pard without \ls ends the list.
    QTest::newRow("numbered list with levels")
        << QByteArray("{\\rtf1" + numbered +
                      "\\pard\\ls1 one\\par\\pard\\ls1\\ilvl1 sub\\par\\pard\\ls1\\ilvl1 sub\\par\\pard\\ls1 two\\par"
                      "\\pard\\ls1\\ilvl1 again\\par\\pard plain}")
        << QStringLiteral("1.\tone\n1.a)\tsub\n1.b)\tsub\n2.\ttwo\n2.a)\tagain\nplain");
    // Labels written in \listtext are thrown away and replaced by the numbers the list table
    // gives.
    QTest::newRow("list label replaces the written one")
        << QByteArray("{\\rtf1" + numbered + "\\pard\\ls1{\\listtext 9.\\tab}one\\par{\\listtext 8.\\tab}two}")
        << QStringLiteral("1.\tone\n2.\ttwo");
    // Start 4 with format 1 gives IV and then V. Format 22 gives zero-padded numbers from 09.
    // \levelfollow1 follows the label with a space and \levelfollow2 with nothing, where the other
    // rows get a tab. The label carries on across \par while \ls stays set.
    QTest::newRow("list formats, start and separator")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc1\\levelstartat4\\levelfollow1"
                      "{\\leveltext\\'02\\'00);}}\\listid1}{\\list{\\listlevel\\levelnfc22\\levelstartat9\\levelfollow2"
                      "{\\leveltext\\'02(\\'00;}}\\listid2}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls0}"
                      "{\\listoverride\\listid2\\ls2}}\\ls0 a\\par b\\par\\pard\\ls2 c\\par d}")
        << QStringLiteral("IV) a\nV) b\n(09c\n(10d");
    // The three bullet levels come out as U+2022, U+25E6 and U+25AA. \ilvl5 lies beyond the three
    // defined levels and takes the last one's bullet.
    QTest::newRow("bullets by depth")
        << QByteArray("{\\rtf1{\\fonttbl{\\f3\\fcharset2 Symbol;}}{\\*\\listtable{\\list"
                      "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}\\f3}"
                      "{\\listlevel\\levelnfc23{\\leveltext\\'01o;}}{\\listlevel\\levelnfc23{\\leveltext\\'01\\'a7;}}"
                      "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                      "\\ls1 a\\par\\ilvl1 b\\par\\ilvl2 c\\par\\ilvl5 d}")
        << QStringLiteral("\u2022\ta\n\u25e6\tb\n\u25aa\tc\n\u25aa\td");
    // \ls5 names no override, so its paragraph gets no label and its written \pntext is dropped as
    // well. \ls1 still starts numbering at 1.
    QTest::newRow("list that does not exist")
        << QByteArray("{\\rtf1" + numbered + "\\ls5{\\pntext 1.\\tab}a\\par\\ls1 b}") << QStringLiteral("a\n1.\tb");
    // In a table, each cell with \ls1 gets its own label, and the count carries on across rows. An
    // empty cell outside the list gets no label, only its tab.
    QTest::newRow("each table cell of a list is an item")
        << QByteArray("{\\rtf1" + numbered + "\\intbl\\ls1 a\\cell b\\cell\\row\\pard\\intbl\\cell\\ls1 c\\cell\\row}")
        << QStringLiteral("1.\ta\t2.\tb\n\t3.\tc");
    // Old \pn paragraphs work as follows. \pnucltr with \pnstart2 and text before and after gives
    // (B) and then (C). \pnlvlblt in a Symbol font gives a bullet. Two separate decimal \pn groups
    // still count 1 and then 2.
    QTest::newRow("old-style numbered and bulleted lists")
        << QByteArray(
               "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}"
               "\\pard{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart2{\\pntxtb (}{\\pntxta )}}x\\par y\\par"
               "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}z\\par"
               "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}w\\par\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}v}")
        << QStringLiteral("(B)\tx\n(C)\ty\n\u2022\tz\n1.\tw\n2.\tv");
    // Label characters follow the text rules. A control byte in the level text is dropped, and
    // U+2029 or U+FDD0 becomes U+FFFD, in list-table labels and \pntext labels alike.
    QTest::newRow("labels are text like any other")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'04\\'00\\'0a\\u8233?.;}}"
                      "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1 a\\par\\pard"
                      "{\\pntext x\\u-560 ?\\tab}b}")
        << QStringLiteral("1\ufffd.\ta\nx\ufffd\tb");
    // Without a list, a \pntext label is kept as written. Its Symbol bullet byte gives U+2022, not
    // a private-use character.
    QTest::newRow("old-style label as written")
        << QByteArray(
               "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\pntext\\f1\\'b7\\tab}a\\par{\\pntext 7)\\tab}b\\par c}")
        << QStringLiteral("\u2022\ta\n7)\tb\nc");
    // Tables become tab-separated lines.
    QTest::newRow("table") << QByteArray("{\\rtf1\\trowd\\cellx100\\cellx200\\intbl A\\cell B\\cell\\row"
                                         "\\trowd\\intbl C\\cell\\cell E\\cell\\row after}")
                           << QStringLiteral("A\tB\nC\t\tE\nafter");
    // An empty first cell still gives the tab that separates it from the next cell.
    QTest::newRow("empty first cell") << QByteArray("{\\rtf1\\intbl\\cell B\\cell\\row}") << QStringLiteral("\tB");
    // \nestcell separates the nested cells with tabs. The nested row ends its line even though
    // \nestrow sits inside the starred \nesttableprops group, so the text ends in an empty block.
    QTest::newRow("nested table") << QByteArray("{\\rtf1\\intbl A\\nestcell B\\nestcell{\\*\\nesttableprops\\nestrow}"
                                                "\\cell\\row}")
                                  << QStringLiteral("A\tB\n");
    // Page and section breaks end a paragraph that has text.
    QTest::newRow("page break") << QByteArray("{\\rtf1 a\\page b\\par\\page c}") << QStringLiteral("a\nb\nc");
    // A \sect right after \par, and a trailing \sect, add no empty paragraphs.
    QTest::newRow("section break after a mark")
        << QByteArray("{\\rtf1 a\\par\\sect b\\sect}") << QStringLiteral("a\nb");
    // The frame around the document.
    QTest::newRow("byte-order mark and white space first")
        << QByteArray("\xef\xbb\xbf \r\n{\\rtf1 x}") << QStringLiteral("x");
    // Only white space may sit between the first brace and \rtf. The list of bad input below shows
    // text there being refused.
    QTest::newRow("white space between the brace and the header")
        << QByteArray("{ \t\r\n\\rtf1 x}") << QStringLiteral("x");
    // Reading stops when the document's outer group closes, and whatever follows is ignored.
    QTest::newRow("text after the document ends") << QByteArray("{\\rtf1 x}y{z}") << QStringLiteral("x");
    // Groups still open when the data ends are closed without an error.
    QTest::newRow("missing closing braces") << QByteArray("{\\rtf1 {\\b a\\par b{\\i c") << QStringLiteral("a\nbc");
    // A control word cut off by the end of the data is dropped.
    QTest::newRow("cut inside a control word") << QByteArray("{\\rtf1 a\\strik") << QStringLiteral("a");
    QTest::newRow("cut after a complete u") << QByteArray("{\\rtf1 a\\u23") << QStringLiteral("a\x17");
    QTest::newRow("u without a number is no character") << QByteArray("{\\rtf1 a\\u b\\u}") << QStringLiteral("a");
    QTest::newRow("cut after a backslash") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    // A hex escape cut after one digit keeps that digit as text.
    QTest::newRow("cut inside a hex escape") << QByteArray("{\\rtf1 a\\'e") << QStringLiteral("ae");
    // An escape without hex digits loses the \' and keeps the letters.
    QTest::newRow("bad hex escape") << QByteArray("{\\rtf1 a\\'zzb}") << QStringLiteral("azzb");
    // UTF-8 files: characters of several bytes, raw or escaped; a broken sequence is one U+FFFD.
    QTest::newRow("utf-8 in raw bytes and escapes")
        << QByteArray("{\\rtf1\\ansicpg65001 \xc3\xa9t\\'c3\\'a9 \xf0\x9f\x99\x82}")
        << QStringLiteral(u"\u00e9t\u00e9 \U0001F642");
    // \ansicpg65001 reads bytes as UTF-8. A sequence broken by a plain letter gives one U+FFFD,
    // followed by the letter.
    QTest::newRow("utf-8 sequence cut by a letter")
        << QByteArray("{\\rtf1\\ansicpg65001 a\xe2\x82z}") << QStringLiteral(u"a\ufffdz");
    // A group boundary also breaks a sequence. The stray continuation byte after the group adds no
    // second U+FFFD.
    QTest::newRow("utf-8 sequence cut by a group")
        << QByteArray("{\\rtf1\\ansicpg65001 a{\xc3}\xa9z}") << QStringLiteral(u"a\ufffdz");
    // An overlong encoding gives a single U+FFFD, not one per byte.
    QTest::newRow("utf-8 written too long")
        << QByteArray("{\\rtf1\\ansicpg65001 \xe0\x80\xafx}") << QStringLiteral(u"\ufffdx");
    // Footnote marks count on from \ftnstart; endnote marks separately, in their own format.
    QTest::newRow("footnotes from the default start")
        << QByteArray("{\\rtf1 a{\\chftn}{\\footnote x}b{\\chftn}{\\footnote y}}") << QStringLiteral("a1b2");
    // \ftnnauc counts in upper-case letters that repeat, so from \ftnstart27 the marks are AA and
    // then BB.
    QTest::newRow("footnotes from a start and in letters")
        << QByteArray("{\\rtf1\\ftnstart27\\ftnnauc a{\\chftn}{\\footnote x}b{\\chftn}{\\footnote y}}")
        << QStringLiteral("aAAbBB");
    // Endnotes count from \aftnstart5 in Arabic numerals, 5 and then 6. The footnote between them
    // counts on its own, from 1.
    QTest::newRow("endnotes counted apart")
        << QByteArray("{\\rtf1\\aftnnar\\aftnstart5 a{\\chftn}{\\footnote\\ftnalt x}b{\\chftn}{\\footnote y}"
                      "c{\\chftn}{\\footnote\\ftnalt z}}")
        << QStringLiteral("a5b1c6");
    // Counting on from 2147483647 does not overflow: the next mark stays at that number.
    QTest::newRow("footnote start at the largest number")
        << QByteArray("{\\rtf1\\ftnstart2147483647 a{\\chftn}{\\footnote x}b{\\chftn}{\\footnote y}}")
        << QStringLiteral("a2147483647b2147483647");
    // A SYMBOL field is the letter it names, in a symbol font in the private use area as the font's bytes are.
    QTest::newRow("symbol field with an empty result")
        << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\" \\\\s 12}{\\fldrslt }}b}")
        << QStringLiteral(u"a\uf04ab");
    // When the field's result holds the same character, it is not output twice; only U+F0B7
    // appears.
    QTest::newRow("symbol field with the letter in its result too")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}"
                      "{\\fldrslt\\f1\\'b7}}b}")
        << QStringLiteral(u"a\uf0b7b");
    // In a text font the number is an ordinary character code: 169 gives U+00A9.
    QTest::newRow("symbol field in a text font")
        << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst SYMBOL 169 \\\\f Arial}{\\fldrslt}}b}")
        << QStringLiteral(u"a\u00a9b");
    QTest::newRow("symbol field in hex, Unicode")
        << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst SYMBOL 0x263A \\\\u}{\\fldrslt}}b}")
        << QStringLiteral(u"a\u263ab");
    // A SYMBOL field without a number keeps its result like any other field.
    QTest::newRow("other fields keep their result")
        << QByteArray(
               "{\\rtf1 a{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}b{\\field{\\*\\fldinst SYMBOL x}{\\fldrslt 8}}}")
        << QStringLiteral("a7b8");
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1 a\\fs99999999999999 b\\uc99999999999 \\u99999999999 c}")
                                  << QStringLiteral("ab\ufffd");
}

void TestRtfReader::text() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument document;
    // A failed read returns null, so the row fails here with the reader's message already logged.
    QVERIFY(readDocument(rtf, document));
    QCOMPARE(blockText(document), expected);
}

void TestRtfReader::formatting_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected"); // describe() of the document, default font "Fallback" 10 pt

    // f2 has no closing semicolon, and f3 holds a starred \panose group that must not become part
    // of its name.
    const QByteArray fonts = "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
                             "{\\f2 Courier New}{\\f3{\\*\\panose 0}Liberation Sans;}}";
    // The empty first entry makes \cf0 the default colour. The last entry is empty too, so \cf3
    // also means default.
    const QByteArray colors = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;;}";

    // Without \fs the size is 12 pt. \deff0 replaces the document's Fallback family with Arial.
    QTest::newRow("default size and font")
        << QByteArray("{\\rtf1\\deff0" + fonts + "x}") << QStringLiteral("[left]{Arial 12}x");
    // Without a font table the text keeps the document's family but still gets 12 pt.
    QTest::newRow("no font table") << QByteArray("{\\rtf1 x}") << QStringLiteral("[left]{Fallback 12}x");
    // A symbol font keeps its name, and its letters move to U+F000 plus the byte.
    QTest::newRow("symbol font named in letters")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\f0 a{\\f1 b}}")
        << QStringLiteral(u"[left]{Arial 12}a{Symbol 12}\uf062");
    // \fs counts half-points, so 31 gives 15.5. \f9 is not in the table and falls back to the
    // document's family.
    QTest::newRow("fonts and sizes") << QByteArray("{\\rtf1\\deff0" + fonts +
                                                   "\\fs20 a\\f1 b{\\f2\\fs31 c}{\\f3 d}\\f9 e}")
                                     << QStringLiteral("[left]{Arial 10}a{Times New Roman 10}b{Courier New 15.5}c"
                                                       "{Liberation Sans 10}d{Fallback 10}e");
    // Each toggle switches on alone and off with a parameter of 0.
    QTest::newRow("bold italic strike on and off")
        << QByteArray("{\\rtf1\\deff0" + fonts + "\\b a\\i b\\strike c\\b0 d\\i0\\strike0 e}")
        << QStringLiteral("[left]{Arial 12 b}a{Arial 12 b i}b"
                          "{Arial 12 b i s}c{Arial 12 i s}d{Arial 12}e");
    QTest::newRow("underline kinds") << QByteArray("{\\rtf1\\deff0" + fonts +
                                                   "\\ul a\\ulnone b\\uldb c\\ul0 d\\ulwave e\\ulnone f\\ulw g\\ulc1 h"
                                                   "\\ul0 i\\uld j\\plain k}")
                                     << QStringLiteral("[left]{Arial 12 u}a{Arial 12}b{Arial 12 u}c{Arial 12}d"
                                                       "{Arial 12 u}e{Arial 12}f{Arial 12 u}gh{Arial 12}i{Arial 12 u}j"
                                                       "{Arial 12}k");
    // A closing brace restores the formatting from before the group.
    QTest::newRow("groups restore formatting") << QByteArray("{\\rtf1\\deff0" + fonts + "a{\\b b{\\i c}d}e}")
                                               << QStringLiteral("[left]{Arial 12}a{Arial 12 b}b{Arial 12 b i}c"
                                                                 "{Arial 12 b}d{Arial 12}e");
    // \plain brings back \deff0 at 12 pt and clears weight, style, underline and colour.
    QTest::newRow("plain resets characters")
        << QByteArray("{\\rtf1\\deff0" + fonts + colors + "\\f1\\fs40\\b\\i\\ul\\cf1 a\\plain b}")
        << QStringLiteral("[left]{Times New Roman 20 b i u fg#ff0000}a{Arial 12}b");
    // \highlight and \cb both set the background. \cf77 lies past the table and means no colour.
    QTest::newRow("colours") << QByteArray("{\\rtf1\\deff0" + fonts + colors +
                                           "\\cf1 a\\cf2 b\\cf0 c\\highlight1 d\\cb2 e\\highlight0 f\\cf3 g\\cf77 h}")
                             << QStringLiteral("[left]{Arial 12 fg#ff0000}a{Arial 12 fg#0000ff}b{Arial 12}c"
                                               "{Arial 12 bg#ff0000}d{Arial 12 bg#0000ff}e{Arial 12}fgh");
    // \nosupersub and \sub0 both end the raised or lowered run.
    QTest::newRow("super and subscript") << QByteArray("{\\rtf1\\deff0" + fonts +
                                                       "a\\super b\\nosupersub c\\sub d\\sub0 e}")
                                         << QStringLiteral("[left]{Arial 12}a{Arial 12 sup}b{Arial 12}c{Arial 12 sub}d"
                                                           "{Arial 12}e");
    // Alignment belongs to the paragraph: \qr after the text still applies to it. \pard resets
    // alignment to left, \qd reads as justify, and of several alignment words the last one wins.
    QTest::newRow("alignments") << QByteArray("{\\rtf1\\deff0" + fonts +
                                              "\\qc c\\par\\pard r\\qr\\par\\pard\\qj j\\par\\pard l\\par"
                                              "\\qd d\\par\\ql\\qr\\ql x}")
                                << QStringLiteral("[center]{Arial 12}c\n[right]{Arial 12}r\n[justify]{Arial 12}j\n"
                                                  "[left]{Arial 12}l\n[justify]{Arial 12}d\n[left]{Arial 12}x");
    // \pard resets paragraph formatting but not character formatting.
    QTest::newRow("pard keeps characters") << QByteArray("{\\rtf1\\deff0" + fonts + "\\qc\\b a\\par\\pard b}")
                                           << QStringLiteral("[center]{Arial 12 b}a\n[left]{Arial 12 b}b");
    // Alignment set inside a group is undone when the group closes, so the next paragraph is
    // left-aligned again.
    QTest::newRow("alignment inside a group") << QByteArray("{\\rtf1\\deff0" + fonts + "{\\qr a\\par}b}")
                                              << QStringLiteral("[right]{Arial 12}a\n[left]{Arial 12}b");
    // A font table of bare entries separated by semicolons is read too.
    QTest::newRow("font table without braces")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fnil Arial;\\f1\\fnil Courier New;}"
                      "\\f1 x}")
        << QStringLiteral("[left]{Courier New 12}x");
    // Font names are decoded in the font's own charset.
    QTest::newRow("font name in its code page") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72"
                                                              " Mincho;}}\\f0 x}")
                                                << QStringLiteral("[left]{\uff2d\uff33 Mincho 12}x");
    // Escaped braces and backslashes in a name are dropped. A name made only of a control byte and
    // a space is empty, so that font falls back.
    QTest::newRow("font name with RTF syntax in it")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1 \\\\ Odd\\{name\\} ;}{\\f2 \\'01 ;}}\\f1 x\\f2 y}")
        << QStringLiteral("[left]{Oddname 12}x{Fallback 12}y");
    // Runs with equal formatting merge, even across group boundaries.
    QTest::newRow("equal formatting joins runs")
        << QByteArray("{\\rtf1\\deff0" + fonts + "{\\b a}{\\b b}\\b c}") << QStringLiteral("[left]{Arial 12 b}abc");
    QTest::newRow("table cells keep formatting")
        << QByteArray("{\\rtf1\\deff0" + fonts + "\\intbl{\\b A}\\cell{\\i B}\\cell\\row}")
        << QStringLiteral("[left]{Arial 12 b}A{Arial 12 i}\tB");
}

void TestRtfReader::formatting() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument document;
    // The Fallback 10 default shows where the reader keeps the document's own font and where it
    // sets its own.
    document.setDefaultFont(QFont(QStringLiteral("Fallback"), 10));
    QVERIFY(readDocument(rtf, document));
    QCOMPARE(describe(document), expected);
}

// Every fixture NAME.rtf under tests/data/rtf has NAME.txt beside it with the text it must give (blocks on lines)
// or NAME.error with the message reading it must fail with.
void TestRtfReader::fixtures_data() {
    QTest::addColumn<QString>("path");
    const QDir dir(dataPath(QStringLiteral("rtf")));
    const QStringList files = fileNamesIn(dir.path(), QStringLiteral("*.rtf"));
    // An empty list means the data folder was not found, so the failure shows its path.
    QVERIFY2(!files.isEmpty(), qPrintable(dir.path()));
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << dir.filePath(file);
}

void TestRtfReader::fixtures() {
    QFETCH(QString, path);
    // chopped(4) removes ".rtf", leaving the base name for the .error and .txt files.
    const QString base = path.chopped(4);
    const QByteArray data = readFile(path);
    QTextDocument document;
    // Filled in beforehand so that a fixture expected to fail can prove the document was left
    // unchanged.
    document.setPlainText(QStringLiteral("before"));
    const rtf::ReadResult result = rtf::read(data, document);
    if (QFile::exists(base + QStringLiteral(".error"))) {
        const QString expected = QString::fromUtf8(readFile(base + QStringLiteral(".error"))).trimmed();
        QVERIFY(!result.ok);
        QCOMPARE(result.error, expected);
        QCOMPARE(document.toPlainText(), QStringLiteral("before"));
        return;
    }
    QVERIFY2(QFile::exists(base + QStringLiteral(".txt")), "each fixture needs a .txt or an .error file");
    QVERIFY2(result.ok, qPrintable(result.error));
    QString expected = QString::fromUtf8(readFile(base + QStringLiteral(".txt")));
    // One trailing newline of the .txt file is dropped, since blockText ends without one.
    if (expected.endsWith(QLatin1Char('\n')))
        expected.chop(1);
    QCOMPARE(blockText(document), expected);
}

void TestRtfReader::badInputLeavesTheDocumentAlone_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("error");
    const QString notRtf = QStringLiteral("The file is not an RTF document.");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("The file is empty.");
    QTest::newRow("plain text") << QByteArray("Hello, world.") << notRtf;
    // An RTF header later in the data does not count; the data must begin with it.
    QTest::newRow("html") << QByteArray("<html><body>{\\rtf1 x}</body></html>") << notRtf;
    QTest::newRow("missing backslash") << QByteArray("{rtf1 x}") << notRtf;
    // Between the brace and \rtf only white space is allowed.
    QTest::newRow("text between the brace and the header") << QByteArray("{ x \\rtf1 x}") << notRtf;
    QTest::newRow("only a brace and white space") << QByteArray("{ \r\n") << notRtf;
    QTest::newRow("only a brace") << QByteArray("{") << notRtf;
    // The explicit length of 12 keeps the zero bytes, which would otherwise end the literal early.
    QTest::newRow("utf-16") << QByteArray("\xff\xfe{\0\\\0r\0t\0f\0", 12) << notRtf;
    QTest::newRow("binary data past the end")
        << QByteArray("{\\rtf1 a{\\pict\\bin100 abc}}")
        << QStringLiteral("The RTF document is damaged: a block of binary data runs past the end of the file.");
    // The overrun is found even inside a group being skipped. A count of 2147483647 still reads as
    // past the end.
    QTest::newRow("binary data past the end in a skipped group")
        << QByteArray("{\\rtf1 a{\\*\\x{\\bin2147483647 a}}}")
        << QStringLiteral("The RTF document is damaged: a block of binary data runs past the end of the file.");
}

void TestRtfReader::badInputLeavesTheDocumentAlone() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, error);
    QTextDocument document;
    QTextCursor cursor(&document);
    // Bold text inserted through a cursor gives describe some formatting to compare and gives the
    // document an undo step.
    cursor.insertText(QStringLiteral("unchanged"), [] {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        return f;
    }());
    const QString before = describe(document);
    QVERIFY(document.isUndoAvailable());

    // Failure must leave the content, its formatting and the undo history as they were.
    const rtf::ReadResult result = rtf::read(rtf, document);
    QVERIFY(!result.ok);
    QVERIFY(!result);
    QCOMPARE(result.error, error);
    QCOMPARE(describe(document), before);
    QVERIFY(document.isUndoAvailable());

    // The QTextDocumentFragment overload must also leave a fragment unchanged on failure.
    QTextDocumentFragment fragment = QTextDocumentFragment::fromPlainText(QStringLiteral("kept"));
    QVERIFY(!rtf::read(rtf, fragment).ok);
    QCOMPARE(fragment.toPlainText(), QStringLiteral("kept"));
}

// The depth counts every group, the document's own included; 20000 is the deepest that is read.
void TestRtfReader::nestingLimit_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("readable");
    QTest::newRow("as deep as a real file") << 2714 << true;
    QTest::newRow("at the limit") << 20000 << true;
    QTest::newRow("one past the limit") << 20001 << false;
    QTest::newRow("far past the limit") << 1000000 << false;
}

void TestRtfReader::nestingLimit() {
    QFETCH(int, depth);
    QFETCH(bool, readable);
    // The outermost group is the document's own; the text sits in the innermost.
    const QByteArray rtf = "{\\rtf1 a" + QByteArray(depth - 1, '{') + "\\b x" + QByteArray(depth, '}');
    QTextDocument document;
    document.setPlainText(QStringLiteral("before"));
    const rtf::ReadResult result = rtf::read(rtf, document);
    QCOMPARE(result.ok, readable);
    if (readable) {
        QCOMPARE(document.toPlainText(), QStringLiteral("ax"));
        // The bold set in the innermost group reaches the "x", which shows the deepest level was
        // read, not skipped.
        QVERIFY2(describe(document).endsWith(QLatin1String(" b}x")), qPrintable(describe(document)));
    } else {
        // The message only has to mention nesting; its exact wording is not fixed here.
        QVERIFY(result.error.contains(QLatin1String("nested")));
        QCOMPARE(document.toPlainText(), QStringLiteral("before"));
    }
}

void TestRtfReader::replacesContentAndUndoHistory() {
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("old text"));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // A centred block checks that the old paragraph formatting goes along with the old text.
    cursor.setBlockFormat(centred);
    QVERIFY(document.isUndoAvailable());

    QVERIFY(rtf::read("{\\rtf1 new\\par second}", document).ok);
    QCOMPARE(blockText(document), QStringLiteral("new\nsecond"));
    QCOMPARE(alignmentName(document.firstBlock().blockFormat().alignment()), QStringLiteral("left"));
    QVERIFY(!document.isUndoAvailable()); // loading a file is not an edit to undo
    QVERIFY(document.isUndoRedoEnabled());
    // The loaded document also starts out unmodified.
    QVERIFY(!document.isModified());

    // The editor keeps working on the loaded text.
    QTextCursor(&document).insertText(QStringLiteral("x"));
    QVERIFY(document.isUndoAvailable());
    // Undo goes back to the loaded text, never to the text from before the load.
    document.undo();
    QCOMPARE(blockText(document), QStringLiteral("new\nsecond"));
}

void TestRtfReader::readsIntoAFragment() {
    QTextDocumentFragment fragment;
    QVERIFY(rtf::read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 plain {\\b bold}}", fragment).ok);
    QTextDocument target;
    target.setDefaultFont(QFont(QStringLiteral("Fallback"), 10));
    QTextCursor cursor(&target);
    cursor.insertText(QStringLiteral("[]"));
    cursor.setPosition(1);
    cursor.insertFragment(fragment);
    // Once inserted, the fragment keeps its own font and size, while the target's text around it
    // keeps Fallback 10.
    QCOMPARE(describe(target), QStringLiteral("[left]{Fallback 10}[{Arial 12}plain {Arial 12 b}bold{Fallback 10}]"));
}

void TestRtfReader::listNumbers_data() {
    using namespace rtf::detail;
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimal") << 42 << int(Decimal) << QStringLiteral("42");
    // 61 names no format, so decimal digits are used.
    QTest::newRow("unknown format is decimal") << 7 << 61 << QStringLiteral("7");
    QTest::newRow("upper roman") << 1994 << int(UpperRoman) << QStringLiteral("MCMXCIV");
    QTest::newRow("lower roman") << 49 << int(LowerRoman) << QStringLiteral("xlix");
    // Roman numerals have no zero and stop at 3999; outside that range decimal digits are used.
    QTest::newRow("roman without a zero") << 0 << int(UpperRoman) << QStringLiteral("0");
    QTest::newRow("roman beyond 3999") << 4000 << int(LowerRoman) << QStringLiteral("4000");
    QTest::newRow("letters") << 26 << int(LowerLetter) << QStringLiteral("z");
    // After z the letter repeats rather than counting in base 26: 27 is "aa", and 53 = 26 + 26 + 1
    // is "AAA".
    QTest::newRow("letters repeat") << 27 << int(LowerLetter) << QStringLiteral("aa");
    QTest::newRow("letters repeat thrice") << 53 << int(UpperLetter) << QStringLiteral("AAA");
    QTest::newRow("ordinal") << 1 << int(Ordinal) << QStringLiteral("1st");
    // Numbers ending in 11 to 13 take "th" whatever comes before them, so 112 is 112th.
    QTest::newRow("ordinal teens") << 112 << int(Ordinal) << QStringLiteral("112th");
    QTest::newRow("ordinal twenties") << 23 << int(Ordinal) << QStringLiteral("23rd");
    // DecimalZero pads to two digits, and 12 already has two.
    QTest::newRow("zero-padded") << 3 << int(DecimalZero) << QStringLiteral("03");
    QTest::newRow("zero-padded past nine") << 12 << int(DecimalZero) << QStringLiteral("12");
    QTest::newRow("no number") << 5 << int(NoNumber) << QString();
}

void TestRtfReader::listNumbers() {
    QFETCH(int, value);
    QFETCH(int, format);
    QFETCH(QString, expected);
    QCOMPARE(rtf::detail::formatListNumber(value, format), expected);
}

void TestRtfReader::reportsWhatItLeavesOut_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("skipped");
    const QByteArray picture = "{\\pict\\pngblip\\picw1\\pich1 89504e47}";
    QTest::newRow("plain text") << QByteArray("{\\rtf1 a\\b b}") << "ab" << QStringList();
    // The note's mark "1" stays in the text while the note itself is reported as skipped.
    QTest::newRow("footnote") << QByteArray("{\\rtf1 a{\\super\\chftn}{\\footnote{\\super\\chftn} note}b}") << "a1b"
                              << QStringList({"footnotes"});
    // Every header and footer variant is reported under the same single name.
    QTest::newRow("headers and footers") << QByteArray("{\\rtf1{\\headerl l}{\\headerr r}{\\footerf f}a}") << "a"
                                         << QStringList({"headers and footers"});
    QTest::newRow("picture") << QByteArray("{\\rtf1 a" + picture + "b}") << "ab" << QStringList({"pictures"});
    // Content given twice in two forms is reported once.
    QTest::newRow("picture and its stand-in")
        << QByteArray("{\\rtf1 a{\\*\\shppict" + picture + "}{\\nonshppict" + picture + "}b}") << "ab"
        << QStringList({"pictures"});
    // A drawing shape counts as a picture.
    QTest::newRow("drawing") << QByteArray("{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn fFilled}{\\sv 1}}}}b}")
                             << "ab" << QStringList({"pictures"});
    QTest::newRow("object") << QByteArray("{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0105}}b}")
                            << "ab" << QStringList({"objects"});
    // The link's visible result stays; only its target is reported as left out.
    QTest::newRow("link") << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}"
                                        "{\\fldrslt here}}}")
                          << "see here" << QStringList({"link targets"});
    // A field is recognised as a link whatever the case of its name, and even in an unstarred
    // instruction wrapped in a group.
    QTest::newRow("link written in small letters, without the marker")
        << QByteArray("{\\rtf1 {\\field{\\fldinst {hyperlink \\\\l \"mark\"}}{\\fldrslt there}}}") << "there"
        << QStringList({"link targets"});
    QTest::newRow("field that is no link")
        << QByteArray("{\\rtf1 page {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}") << "page 3" << QStringList();
    // Info, styles, generator, separators, bookmarks and list pictures are left out without being
    // reported.
    QTest::newRow("what nobody misses")
        << QByteArray("{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\*\\generator W;}{\\*\\ftnsep\\chftnsep}"
                      "{\\*\\bkmkstart m}a{\\*\\bkmkend m}{\\*\\listpicture" +
                      picture + "}}")
        << "a" << QStringList();
    // The names come in an order of their own, not the order the content appears in. The footer
    // comes before the footnote in the data, yet "footnotes" is listed first.
    QTest::newRow("all of them") << QByteArray("{\\rtf1{\\footer f}{\\object{\\*\\objdata 01}}x{\\footnote n}" +
                                               picture + "{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt y}}}")
                                 << "xy"
                                 << QStringList(
                                        {"footnotes", "headers and footers", "pictures", "objects", "link targets"});
}

void TestRtfReader::reportsWhatItLeavesOut() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QStringList, skipped);
    QTextDocument document;
    const rtf::ReadResult result = rtf::read(rtf, document);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(blockText(document), text);
    // The report is checked through the same name list that callers show.
    QCOMPARE(rtf::skippedContentNames(result.skipped), skipped);
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
