#include "rtf/CodePages.h"
#include "rtf/FontName.h"
#include "rtf/ListLabels.h"
#include "rtf/Rtf.h"
#include "rtf/RtfScanner.h"

#include <QColor>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The reader makes one pass over the bytes with an explicit stack of group states, so neither the nesting of groups
// nor the size of the file can exhaust the call stack, and every byte is looked at a bounded number of times. Text is
// gathered into runs of equal formatting and each run goes into the document with a single QTextCursor call.

namespace rtf {

using namespace detail;

namespace {

// ---------------------------------------------------------------------------------------------------------------
// Control words the reader acts on.

enum class Kw : uint8_t {
    Unknown,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    Bin,
    // destinations
    FontTable,
    ColorTable,
    Skip,
    Ignore, // known, and nothing to do; after \* it keeps the group
    // lists
    ListTable,
    ListOverrideTable,
    List,
    ListId,
    ListLevel,
    LevelNfc,
    LevelStartAt,
    LevelFollow,
    LevelNoRestart,
    LevelLegal,
    LevelText,
    ListOverride,
    Ls,
    Ilvl,
    PnText,
    Pn,
    PnBulleted,
    PnNumbered,
    PnContinued,
    PnLevel,
    PnFormat, // the format stored beside the keyword
    PnStart,
    PnTextBefore,
    PnTextAfter,
    // font and colour tables
    F,
    FCharset,
    Cpg,
    Red,
    Green,
    Blue,
    // character formatting
    Plain,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Super,
    Sub,
    NoSuperSub,
    Fs,
    Cf,
    Highlight,
    // paragraph formatting
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    // breaks and special characters
    Par,
    Line,
    Tab,
    Page,
    Sect,
    Cell,
    Row,
    FootnoteMark,
    Char, // a named character, stored beside the keyword
};

struct KeywordEntry {
    std::string_view name;
    Kw keyword;
    char16_t character = 0;
};

constexpr KeywordEntry kKeywords[] = {
    {"ansi", Kw::Ansi},
    {"mac", Kw::Mac},
    {"pc", Kw::Pc},
    {"pca", Kw::Pca},
    {"ansicpg", Kw::AnsiCpg},
    {"deff", Kw::Deff},
    {"uc", Kw::Uc},
    {"u", Kw::U},
    {"bin", Kw::Bin},
    {"fonttbl", Kw::FontTable},
    {"colortbl", Kw::ColorTable},
    {"ud", Kw::Ignore}, // the Unicode version in an \upr group, read beside the 8-bit one as others do
    {"cs", Kw::Ignore},
    {"s", Kw::Ignore},
    {"ds", Kw::Ignore},
    {"ts", Kw::Ignore},
    {"v", Kw::Ignore}, // hidden text: shown, as other word processors do when they export text
    {"listtable", Kw::ListTable},
    {"listoverridetable", Kw::ListOverrideTable},
    {"list", Kw::List},
    {"listid", Kw::ListId},
    {"listlevel", Kw::ListLevel},
    {"levelnfc", Kw::LevelNfc},
    {"levelnfcn", Kw::LevelNfc},
    {"levelstartat", Kw::LevelStartAt},
    {"levelfollow", Kw::LevelFollow},
    {"levelnorestart", Kw::LevelNoRestart},
    {"levellegal", Kw::LevelLegal},
    {"leveltext", Kw::LevelText},
    {"listoverride", Kw::ListOverride},
    {"ls", Kw::Ls},
    {"ilvl", Kw::Ilvl},
    {"pntext", Kw::PnText},
    {"pn", Kw::Pn},
    {"pnlvlblt", Kw::PnBulleted},
    {"pnlvlbody", Kw::PnNumbered},
    {"pnlvlcont", Kw::PnContinued},
    {"pnlvl", Kw::PnLevel},
    {"pndec", Kw::PnFormat, Decimal},
    {"pnucrm", Kw::PnFormat, UpperRoman},
    {"pnlcrm", Kw::PnFormat, LowerRoman},
    {"pnucltr", Kw::PnFormat, UpperLetter},
    {"pnlcltr", Kw::PnFormat, LowerLetter},
    {"pnord", Kw::PnFormat, Ordinal},
    {"pnordt", Kw::PnFormat, Ordinal},
    {"pncard", Kw::PnFormat, Decimal},
    {"pnstart", Kw::PnStart},
    {"pntxtb", Kw::PnTextBefore},
    {"pntxta", Kw::PnTextAfter},
    {"chftn", Kw::FootnoteMark},
    {"f", Kw::F},
    {"fcharset", Kw::FCharset},
    {"cpg", Kw::Cpg},
    {"red", Kw::Red},
    {"green", Kw::Green},
    {"blue", Kw::Blue},
    {"plain", Kw::Plain},
    {"b", Kw::B},
    {"i", Kw::I},
    {"ul", Kw::Ul},
    {"ulw", Kw::Ul},
    {"uld", Kw::Ul},
    {"uldash", Kw::Ul},
    {"uldashd", Kw::Ul},
    {"uldashdd", Kw::Ul},
    {"uldb", Kw::Ul},
    {"ulhwave", Kw::Ul},
    {"ulldash", Kw::Ul},
    {"ulth", Kw::Ul},
    {"ulthd", Kw::Ul},
    {"ulthdash", Kw::Ul},
    {"ulthdashd", Kw::Ul},
    {"ulthdashdd", Kw::Ul},
    {"ulthldash", Kw::Ul},
    {"ululdbwave", Kw::Ul},
    {"ulwave", Kw::Ul},
    {"ulnone", Kw::UlNone},
    {"strike", Kw::Strike},
    {"striked", Kw::Strike},
    {"super", Kw::Super},
    {"sub", Kw::Sub},
    {"nosupersub", Kw::NoSuperSub},
    {"fs", Kw::Fs},
    {"cf", Kw::Cf},
    {"cb", Kw::Highlight},
    {"highlight", Kw::Highlight},
    {"chcbpat", Kw::Highlight},
    {"pard", Kw::Pard},
    {"ql", Kw::Ql},
    {"qc", Kw::Qc},
    {"qr", Kw::Qr},
    {"qj", Kw::Qj},
    {"qd", Kw::Qj},
    {"par", Kw::Par},
    {"line", Kw::Line},
    {"lbr", Kw::Line},
    {"tab", Kw::Tab},
    {"page", Kw::Page},
    {"sect", Kw::Sect},
    {"cell", Kw::Cell},
    {"nestcell", Kw::Cell},
    {"row", Kw::Row},
    {"nestrow", Kw::Row},
    {"emdash", Kw::Char, 0x2014},
    {"endash", Kw::Char, 0x2013},
    {"emspace", Kw::Char, 0x2003},
    {"enspace", Kw::Char, 0x2002},
    {"qmspace", Kw::Char, 0x2005},
    {"bullet", Kw::Char, 0x2022},
    {"lquote", Kw::Char, 0x2018},
    {"rquote", Kw::Char, 0x2019},
    {"ldblquote", Kw::Char, 0x201C},
    {"rdblquote", Kw::Char, 0x201D},
    {"zwj", Kw::Char, 0x200D},
    {"zwnj", Kw::Char, 0x200C},
    {"zwbo", Kw::Char, 0x200B},
    {"zwnbo", Kw::Char, 0x2060},
    {"ltrmark", Kw::Char, 0x200E},
    {"rtlmark", Kw::Char, 0x200F},
    // Destinations whose content is not part of the visible text.
    {"annotation", Kw::Skip},
    {"atnauthor", Kw::Skip},
    {"atndate", Kw::Skip},
    {"atnicn", Kw::Skip},
    {"atnid", Kw::Skip},
    {"atnparent", Kw::Skip},
    {"atnref", Kw::Skip},
    {"atntime", Kw::Skip},
    {"atrfend", Kw::Skip},
    {"atrfstart", Kw::Skip},
    {"aftncn", Kw::Skip},
    {"aftnsep", Kw::Skip},
    {"aftnsepc", Kw::Skip},
    {"background", Kw::Skip},
    {"bkmkend", Kw::Skip},
    {"bkmkstart", Kw::Skip},
    {"colorschememapping", Kw::Skip},
    {"datastore", Kw::Skip},
    {"defchp", Kw::Skip},
    {"defpap", Kw::Skip},
    {"do", Kw::Skip},
    {"docvar", Kw::Skip},
    {"falt", Kw::Skip},
    {"fchars", Kw::Skip},
    {"filetbl", Kw::Skip},
    {"fldinst", Kw::Skip},
    {"footer", Kw::Skip},
    {"footerf", Kw::Skip},
    {"footerl", Kw::Skip},
    {"footerr", Kw::Skip},
    {"footnote", Kw::Skip},
    {"ftncn", Kw::Skip},
    {"ftnsep", Kw::Skip},
    {"ftnsepc", Kw::Skip},
    {"generator", Kw::Skip},
    {"header", Kw::Skip},
    {"headerf", Kw::Skip},
    {"headerl", Kw::Skip},
    {"headerr", Kw::Skip},
    {"info", Kw::Skip},
    {"latentstyles", Kw::Skip},
    {"lchars", Kw::Skip},
    {"levelnumbers", Kw::Skip},
    {"lfolevel", Kw::Skip},
    {"listname", Kw::Skip},
    {"listpicture", Kw::Skip},
    {"listtext", Kw::Skip}, // the label of a list paragraph: made from the list table instead
    {"macpict", Kw::Skip},
    {"mmathPr", Kw::Skip},
    {"nonesttables", Kw::Skip},
    {"nonshppict", Kw::Skip},
    {"object", Kw::Skip},
    {"panose", Kw::Skip},
    {"pgdsctbl", Kw::Skip},
    {"pict", Kw::Skip},
    {"private", Kw::Skip},
    {"protusertbl", Kw::Skip},
    {"revtbl", Kw::Skip},
    {"rsidtbl", Kw::Skip},
    {"rxe", Kw::Skip},
    {"shp", Kw::Skip},
    {"stylesheet", Kw::Skip},
    {"tc", Kw::Skip},
    {"tcn", Kw::Skip},
    {"template", Kw::Skip},
    {"themedata", Kw::Skip},
    {"txe", Kw::Skip},
    {"userprops", Kw::Skip},
    {"wgrffmtfilter", Kw::Skip},
    {"xe", Kw::Skip},
    {"xmlnstbl", Kw::Skip},
};

// A small open-addressing table over the keyword list, looked up once per control word.
class KeywordTable {
public:
    KeywordTable() {
        for (const KeywordEntry& entry : kKeywords) {
            size_t slot = hash(entry.name) & kMask;
            while (m_slots[slot])
                slot = (slot + 1) & kMask;
            m_slots[slot] = &entry;
        }
    }
    const KeywordEntry* find(std::string_view name) const {
        size_t slot = hash(name) & kMask;
        while (const KeywordEntry* entry = m_slots[slot]) {
            if (entry->name == name)
                return entry;
            slot = (slot + 1) & kMask;
        }
        return nullptr;
    }

private:
    static constexpr size_t kSize = 512;
    static constexpr size_t kMask = kSize - 1;
    static size_t hash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h ^ (h >> 15);
    }
    std::array<const KeywordEntry*, kSize> m_slots = {};
};

const KeywordTable& keywords() {
    static const KeywordTable table;
    return table;
}

// Bytes that end a stretch of plain text: the three RTF specials and the control characters (line ends are not
// text in RTF; a raw tab is).
constexpr std::array<bool, 256> makeSpecialBytes() {
    std::array<bool, 256> special = {};
    for (int c = 0; c < 0x20; ++c)
        special[c] = true;
    special['\\'] = special['{'] = special['}'] = true;
    return special;
}
constexpr std::array<bool, 256> kSpecial = makeSpecialBytes();

// ---------------------------------------------------------------------------------------------------------------
// Formatting state.

enum class Align : uint8_t { Left, Center, Right, Justify };

// Compared for every stretch of text, so it is kept small and without padding, and compared as bytes.
struct CharState {
    int32_t font = -1;
    int32_t foreground = 0;
    int32_t background = 0;
    int16_t halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int8_t vertical = 0; // 1 superscript, -1 subscript
    int8_t unused = 0;
    bool operator==(const CharState& other) const { return std::memcmp(this, &other, sizeof(CharState)) == 0; }
};
static_assert(sizeof(CharState) == 20 && std::has_unique_object_representations_v<CharState>);

struct CharStateHash {
    size_t operator()(const CharState& s) const {
        size_t h = size_t(s.font) * 1000003u ^ size_t(s.halfPoints) * 9176u ^ size_t(s.foreground) * 31337u ^
                   size_t(s.background) * 7919u;
        h ^= size_t(s.bold) | size_t(s.italic) << 1 | size_t(s.underline) << 2 | size_t(s.strike) << 3 |
             size_t(s.vertical + 1) << 4;
        return h;
    }
};

// Where the text of a group goes.
enum class Destination : uint8_t {
    Text,
    FontTable,
    ColorTable,
    ListTable,
    LevelText,
    ListOverrideTable,
    ListLabel,     // \pntext: the label of a paragraph in an old-style list, as written
    OldList,       // {\pn ...}: the definition of an old-style list
    OldListBefore, // its text before the number
    OldListAfter,  // and after it
};

struct Group {
    CharState chars;
    Align align = Align::Left;
    Destination destination = Destination::Text;
    int8_t listLevel = 0; // \ilvlN
    int list = -1;        // \lsN, -1 when the paragraph is in no list
    int oldList = -1;     // the paragraph's {\pn ...} definition, -1 when it has none
    int unicodeSkip = 1;  // \ucN: how many fallback characters follow each \uN
};

struct Font {
    QString name;
    int codePage = 0; // 0: the document's
};

constexpr int kMaxHalfPoints = 3276;                                  // 1638 pt, the largest size word processors offer
constexpr int kFontNameProperty = QTextFormat::UserProperty + 0x5254; // see DocumentBuilder::charFormat()

// Characters that would change the document's structure if inserted as text, and control characters, are not
// document text: the first are shown as U+FFFD, the others left out.
char32_t documentCharacter(char32_t c) {
    if (c < 0x20 && c != '\t')
        return 0;
    if (c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return kReplacement;
    return c;
}

// A control character the file names on purpose, as \uN, is text a user typed (form feed, escape, NUL, ...) and is
// kept; the two that end a paragraph are not text of one.
bool isTypedControl(int value) {
    return value >= 0 && value < 0x20 && value != '\n' && value != '\r';
}

// The content a skipped destination held, as far as a user would miss it; separators, bookmarks, the document's
// properties and the like are nobody's loss. A field's instruction is only a loss when it is a link's target.
SkippedContent skippedContent(std::string_view destination, const char* begin, const char* end) {
    static constexpr std::pair<std::string_view, Skipped> kinds[] = {
        {"footnote", Skipped::Footnotes},
        {"header", Skipped::HeadersAndFooters},
        {"headerf", Skipped::HeadersAndFooters},
        {"headerl", Skipped::HeadersAndFooters},
        {"headerr", Skipped::HeadersAndFooters},
        {"footer", Skipped::HeadersAndFooters},
        {"footerf", Skipped::HeadersAndFooters},
        {"footerl", Skipped::HeadersAndFooters},
        {"footerr", Skipped::HeadersAndFooters},
        {"pict", Skipped::Pictures},
        {"shppict", Skipped::Pictures},
        {"nonshppict", Skipped::Pictures},
        {"macpict", Skipped::Pictures},
        {"shp", Skipped::Pictures},
        {"object", Skipped::Objects},
    };
    for (const auto& [name, kind] : kinds)
        if (name == destination)
            return kind;
    if (destination == "fldinst") {
        static constexpr std::string_view link = "HYPERLINK";
        const auto found = std::search(begin, end, link.begin(), link.end(), [](char a, char b) {
            return (a >= 'a' && a <= 'z' ? char(a - 'a' + 'A') : a) == b;
        });
        if (found != end)
            return Skipped::LinkTargets;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// Fills a QTextDocument through one QTextCursor, a run of equally formatted text at a time. A paragraph's block is
// made when its first content or its end arrives, so the paragraph mark after the last paragraph adds no empty block.

class DocumentBuilder {
public:
    explicit DocumentBuilder(QTextDocument& document) : m_cursor(&document) { m_cursor.beginEditBlock(); }

    // The last paragraph may end without a paragraph mark; it keeps the format it was opened with.
    void finish() {
        flush();
        m_cursor.endEditBlock();
    }

    void setTables(const std::unordered_map<int, Font>* fonts, const std::vector<QColor>* colors) {
        m_fonts = fonts;
        m_colors = colors;
    }
    // The font and colour tables may grow while reading; formats made so far stay valid, later ones see more.
    void tablesChanged() {
        m_formats.clear();
        m_lastFormat = nullptr;
    }

    bool paragraphOpen() const { return m_paragraphOpen; }

    void open(const CharState& chars, Align align) {
        if (!m_paragraphOpen)
            openParagraph(chars, align);
    }
    void appendLatin1(const char* text, qsizetype length, const CharState& chars, Align align) {
        prepare(chars, align);
        char16_t* out = reserve(length);
        for (qsizetype i = 0; i < length; ++i)
            out[i] = static_cast<unsigned char>(text[i]);
        m_runLength += length;
    }
    void append(const QString& text, const CharState& chars, Align align) {
        prepare(chars, align);
        std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), text.size(), reserve(text.size()));
        m_runLength += text.size();
    }
    void append(char16_t c, const CharState& chars, Align align) {
        prepare(chars, align);
        *reserve(1) = c;
        ++m_runLength;
    }
    void append(char16_t high, char16_t low, const CharState& chars, Align align) {
        prepare(chars, align);
        char16_t* out = reserve(2);
        out[0] = high;
        out[1] = low;
        m_runLength += 2;
    }

    void endParagraph(const CharState& chars, Align align) {
        if (!m_paragraphOpen)
            openParagraph(chars, align);
        flush();
        if (align != m_paragraphAlign)
            m_cursor.setBlockFormat(blockFormat(align));
        m_paragraphOpen = false;
    }

private:
    void prepare(const CharState& chars, Align align) {
        if (!m_paragraphOpen)
            openParagraph(chars, align);
        if (!(chars == m_runChars)) {
            flush();
            m_runChars = chars;
        }
    }

    void openParagraph(const CharState& chars, Align align) {
        if (m_firstParagraph) {
            m_cursor.setBlockFormat(blockFormat(align));
            m_cursor.setBlockCharFormat(charFormat(chars));
            m_firstParagraph = false;
        } else {
            flush();
            m_cursor.insertBlock(blockFormat(align), charFormat(chars));
        }
        m_paragraphAlign = align;
        m_paragraphOpen = true;
        m_runChars = chars;
    }

    // Room for `count` more characters of the run; the buffer only grows.
    char16_t* reserve(qsizetype count) {
        if (m_runLength + count > qsizetype(m_run.size()))
            m_run.resize(size_t(std::max<qsizetype>(m_runLength + count, qsizetype(m_run.size()) * 2 + 256)));
        return m_run.data() + m_runLength;
    }

    void flush() {
        if (m_runLength == 0)
            return;
        // The document copies the text, so the buffer is lent to it without a copy of its own.
        m_cursor.insertText(QString::fromRawData(reinterpret_cast<const QChar*>(m_run.data()), m_runLength),
                            charFormat(m_runChars));
        m_runLength = 0;
    }

    const QTextCharFormat& charFormat(const CharState& s) {
        if (m_lastFormat && m_lastFormat->first == s)
            return m_lastFormat->second;
        auto it = m_formats.find(s);
        if (it != m_formats.end()) {
            m_lastFormat = &*it;
            return it->second;
        }
        QTextCharFormat format;
        if (m_fonts) {
            auto font = m_fonts->find(s.font);
            if (font != m_fonts->end() && !font->second.name.isEmpty()) {
                format.setFontFamilies(QStringList{font->second.name});
                // Qt's format collection leaves a list of families out of a format's hash, so formats that differ
                // only in their font would all share one bucket and a file with thousands of fonts would take
                // quadratic time. The name as a plain string property of our own spreads them out.
                format.setProperty(kFontNameProperty, font->second.name);
            }
        }
        format.setFontPointSize(s.halfPoints / 2.0);
        if (s.bold)
            format.setFontWeight(QFont::Bold);
        if (s.italic)
            format.setFontItalic(true);
        if (s.underline)
            format.setFontUnderline(true);
        if (s.strike)
            format.setFontStrikeOut(true);
        if (s.vertical != 0)
            format.setVerticalAlignment(s.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                       : QTextCharFormat::AlignSubScript);
        if (m_colors) {
            if (s.foreground > 0 && size_t(s.foreground) < m_colors->size() && (*m_colors)[s.foreground].isValid())
                format.setForeground((*m_colors)[s.foreground]);
            if (s.background > 0 && size_t(s.background) < m_colors->size() && (*m_colors)[s.background].isValid())
                format.setBackground((*m_colors)[s.background]);
        }
        m_lastFormat = &*m_formats.emplace(s, format).first;
        return m_lastFormat->second;
    }

    static const QTextBlockFormat& blockFormat(Align align) {
        static const std::array<QTextBlockFormat, 4> formats = [] {
            std::array<QTextBlockFormat, 4> made;
            made[size_t(Align::Center)].setAlignment(Qt::AlignHCenter);
            made[size_t(Align::Right)].setAlignment(Qt::AlignRight);
            made[size_t(Align::Justify)].setAlignment(Qt::AlignJustify);
            return made;
        }();
        return formats[size_t(align)];
    }

    QTextCursor m_cursor;
    std::vector<char16_t> m_run; // the text of the run being gathered: m_runLength characters
    qsizetype m_runLength = 0;
    CharState m_runChars;
    Align m_paragraphAlign = Align::Left;
    bool m_paragraphOpen = false;
    bool m_firstParagraph = true;
    const std::unordered_map<int, Font>* m_fonts = nullptr;
    const std::vector<QColor>* m_colors = nullptr;
    std::unordered_map<CharState, QTextCharFormat, CharStateHash> m_formats;
    const std::pair<const CharState, QTextCharFormat>* m_lastFormat = nullptr;
};

// ---------------------------------------------------------------------------------------------------------------
// The parser.

class Reader {
public:
    Reader(const char* begin, const char* end, QTextDocument& document) : m_p(begin), m_end(end), m_builder(document) {
        m_builder.setTables(&m_fonts, &m_colors);
    }

    // Reads from the `{` that opens the document. The data has passed checkFile().
    void run();
    // What the document read leaves out of the file.
    SkippedContent skipped() const { return m_skipped; }

private:
    Group& top() { return m_stack.back(); }

    void openGroup();
    bool closeGroup(); // false when the outermost group closed
    void skipGroup();
    void skipDestination(std::string_view name);
    void backslash();
    void controlWord(const ControlWord& word);
    void controlSymbol(char c);
    void optionalDestination();
    void textSpan(const char* begin, const char* end);
    void byte(unsigned char b);
    void character(char32_t c);
    void unicodeUnit(int value);
    void put(char32_t c);
    void deliver(char32_t c);
    void emitUnit(char16_t c);
    void startParagraph();
    void prepareText();
    QString listLabel();
    QString madeListLabel();
    void endParagraph();
    void commitFont();
    void commitColor();
    void finishListTable();
    ListLevel* currentListLevel();
    CodePageDecoder& decoder();
    bool consumeSkip() {
        if (m_skip == 0)
            return false;
        --m_skip;
        return true;
    }

    const char* m_p;
    const char* m_end;
    DocumentBuilder m_builder;
    std::vector<Group> m_stack;

    int m_ansiCodePage = 1252;
    int m_defaultFont = -1;
    int m_skip = 0;               // fallback characters still to skip after a \uN
    char16_t m_highSurrogate = 0; // the first half of a pair written as two \uN
    int m_leadByte = -1;          // the first byte of a double-byte character

    std::unordered_map<int, Font> m_fonts;
    std::vector<QColor> m_colors;
    CodePageCache m_codePages;
    CodePageDecoder* m_decoder = nullptr;
    int m_decoderFont = -2; // the font m_decoder was chosen for, -2 when it must be chosen again
    Destination m_decoderDestination = Destination::Text;

    // The font table entry being read.
    int m_fontNumber = -1;
    int m_fontCharset = -1;
    int m_fontCodePage = 0;
    QString m_fontName;
    bool m_fontOpen = false;
    int m_fontGroupDepth = 0; // depth of the \fonttbl group

    // The colour table entry being read.
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    // Lists.
    ListNumbering m_lists;
    int m_overrideListId = 0;
    bool m_levelTextDone = false;
    QString m_pendingLabel; // from \pntext, for the paragraph about to start
    int m_pendingCells = 0; // table cells ended since the row's last text: as many tabs go before the next
    std::vector<OldListDefinition> m_oldLists;
    std::vector<std::pair<size_t, size_t>> m_undecodedLevels; // list and level of each \leveltext not decoded yet
    int m_footnotes = 0;
    SkippedContent m_skipped;
};

void Reader::run() {
    m_stack.reserve(64);
    while (m_p < m_end) {
        const unsigned char c = static_cast<unsigned char>(*m_p);
        if (!kSpecial[c]) {
            const char* start = m_p;
            m_p = findTextEnd(m_p + 1, m_end);
            textSpan(start, m_p);
            continue;
        }
        ++m_p;
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            if (!closeGroup()) {
                m_p = m_end;
                continue;
            }
            break;
        case '\\':
            backslash();
            break;
        case '\t':
            if (!consumeSkip())
                put(U'\t');
            break;
        default:
            break; // line ends and other control bytes are not text
        }
    }
    // A file that ends with groups still open is read as far as it goes.
    emitUnit(0);
    if (m_fontOpen)
        commitFont();
    m_builder.finish();
}

void Reader::openGroup() {
    m_skip = 0;
    m_leadByte = -1;
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return;
    }
    m_stack.push_back(m_stack.back());
    if (int(m_stack.size()) > kMaxNesting) // checkFile() refuses such files; stay safe regardless
        skipGroup();
}

bool Reader::closeGroup() {
    m_skip = 0;
    m_leadByte = -1;
    if (m_stack.empty())
        return false;
    const Group closing = m_stack.back();
    m_stack.pop_back();
    const int depth = int(m_stack.size());
    const Destination outer = m_stack.empty() ? Destination::Text : m_stack.back().destination;
    switch (closing.destination) {
    case Destination::FontTable:
        if (m_fontOpen && (depth == m_fontGroupDepth || depth == m_fontGroupDepth - 1))
            commitFont(); // an entry without its closing semicolon
        if (outer != Destination::FontTable)
            m_builder.tablesChanged();
        break;
    case Destination::ColorTable:
        if (outer != Destination::ColorTable)
            m_builder.tablesChanged();
        break;
    case Destination::ListTable:
        if (outer != Destination::ListTable)
            finishListTable();
        break;
    default:
        break;
    }
    return !m_stack.empty();
}

// Skips the rest of the current group, nested groups and all, and closes it.
void Reader::skipGroup() {
    const int depth = int(m_stack.size());
    m_p = scanGroups(m_p, m_end, depth, depth).position;
    m_skip = 0;
    m_leadByte = -1;
    if (!m_stack.empty() && int(m_stack.size()) == depth)
        m_stack.pop_back();
}

// Skips the rest of the group of a destination this reader does not read, and notes what the user loses with it.
void Reader::skipDestination(std::string_view name) {
    const char* start = m_p;
    skipGroup();
    m_skipped |= skippedContent(name, start, m_p);
}

void Reader::backslash() {
    if (m_p == m_end)
        return;
    const unsigned char c = static_cast<unsigned char>(*m_p);
    if (isLetter(c)) {
        ControlWord word;
        m_p = scanControlWord(m_p, m_end, word);
        controlWord(word);
        return;
    }
    ++m_p;
    if (c == '\'') {
        int value = -1;
        if (m_end - m_p >= 2) {
            const int high = hexValue(static_cast<unsigned char>(m_p[0]));
            const int low = hexValue(static_cast<unsigned char>(m_p[1]));
            if (high >= 0 && low >= 0) {
                value = high * 16 + low;
                m_p += 2;
            }
        }
        if (value >= 0 && !consumeSkip())
            byte(static_cast<unsigned char>(value));
        return;
    }
    controlSymbol(static_cast<char>(c));
}

// `\*` marks a destination that readers which do not know it skip. The destinations this reader knows are read as
// usual, and so is a known word that is no destination (some writers put `\*\cs13` in the middle of text).
void Reader::optionalDestination() {
    if (m_stack.size() <= 1)
        return;
    ControlWord word;
    if (m_p < m_end && *m_p == '\\' && m_end - m_p > 1 && isLetter(static_cast<unsigned char>(m_p[1]))) {
        scanControlWord(m_p + 1, m_end, word);
        if (word.name == "nesttableprops") {
            endParagraph(); // the properties of a row in a nested table hold the row's end
        } else if (const KeywordEntry* entry = keywords().find(word.name); entry && entry->keyword != Kw::Skip) {
            return; // a destination this reader reads, or an ordinary word
        }
    }
    skipDestination(word.name);
}

void Reader::controlSymbol(char c) {
    if (c == '*') {
        optionalDestination();
        return;
    }
    if (consumeSkip())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        byte(static_cast<unsigned char>(c));
        break;
    case '~':
        put(U'\u00A0');
        break;
    case '-':
        put(U'\u00AD');
        break;
    case '_':
        put(U'\u2011');
        break;
    case '\n':
    case '\r':
        endParagraph();
        break;
    case '\t':
        put(U'\t');
        break;
    default:
        break;
    }
}

ListLevel* Reader::currentListLevel() {
    if (m_lists.lists.empty() || m_lists.lists.back().levels.empty())
        return nullptr;
    return &m_lists.lists.back().levels.back();
}

void Reader::controlWord(const ControlWord& word) {
    const KeywordEntry* entry = keywords().find(word.name);
    const Kw keyword = entry ? entry->keyword : Kw::Unknown;
    if (keyword == Kw::Bin) {
        m_p += std::min<int64_t>(binaryLength(word), m_end - m_p);
        consumeSkip();
        return;
    }
    if (consumeSkip() && keyword != Kw::U)
        return;
    if (m_stack.empty())
        return;
    Group& g = top();
    const int param = word.parameter;
    const bool on = !word.hasParameter || param != 0;
    switch (keyword) {
    case Kw::Unknown:
    case Kw::Ignore:
    case Kw::Bin:
        break;
    case Kw::Ansi:
        m_ansiCodePage = 1252;
        m_decoderFont = -2;
        break;
    case Kw::Mac:
        m_ansiCodePage = 10000;
        m_decoderFont = -2;
        break;
    case Kw::Pc:
        m_ansiCodePage = 437;
        m_decoderFont = -2;
        break;
    case Kw::Pca:
        m_ansiCodePage = 850;
        m_decoderFont = -2;
        break;
    case Kw::AnsiCpg:
        if (word.hasParameter && param > 0)
            m_ansiCodePage = param;
        m_decoderFont = -2;
        break;
    case Kw::Deff:
        if (word.hasParameter && m_defaultFont < 0) {
            m_defaultFont = param;
            for (Group& group : m_stack)
                if (group.chars.font < 0)
                    group.chars.font = param;
        }
        break;
    case Kw::Uc:
        if (word.hasParameter && param >= 0)
            g.unicodeSkip = std::min(param, 16);
        break;
    case Kw::U:
        m_skip = 0;
        if (word.hasParameter)
            unicodeUnit(param);
        m_skip = g.unicodeSkip;
        break;
    case Kw::FontTable:
        g.destination = Destination::FontTable;
        m_fontGroupDepth = int(m_stack.size());
        m_fontOpen = false;
        break;
    case Kw::ColorTable:
        g.destination = Destination::ColorTable;
        m_colors.clear();
        m_colorGiven = false;
        m_red = m_green = m_blue = 0;
        break;
    case Kw::Skip:
        if (m_stack.size() > 1)
            skipDestination(word.name);
        break;
    case Kw::ListTable:
        if (m_stack.size() > 1)
            g.destination = Destination::ListTable;
        break;
    case Kw::ListOverrideTable:
        if (m_stack.size() > 1)
            g.destination = Destination::ListOverrideTable;
        break;
    case Kw::List:
        if (g.destination == Destination::ListTable)
            m_lists.lists.emplace_back();
        break;
    case Kw::ListId:
        if (g.destination == Destination::ListTable && !m_lists.lists.empty())
            m_lists.lists.back().id = param;
        else if (g.destination == Destination::ListOverrideTable)
            m_overrideListId = param;
        break;
    case Kw::ListLevel:
        if (g.destination == Destination::ListTable && !m_lists.lists.empty() &&
            m_lists.lists.back().levels.size() < size_t(kListLevels))
            m_lists.lists.back().levels.emplace_back();
        break;
    case Kw::LevelNfc:
        if (ListLevel* level = g.destination == Destination::ListTable ? currentListLevel() : nullptr)
            level->format = param;
        break;
    case Kw::LevelStartAt:
        if (ListLevel* level = g.destination == Destination::ListTable ? currentListLevel() : nullptr)
            level->startAt = param;
        break;
    case Kw::LevelFollow:
        if (ListLevel* level = g.destination == Destination::ListTable ? currentListLevel() : nullptr)
            level->follow = param;
        break;
    case Kw::LevelNoRestart:
        if (ListLevel* level = g.destination == Destination::ListTable ? currentListLevel() : nullptr)
            level->noRestart = on;
        break;
    case Kw::LevelLegal:
        if (ListLevel* level = g.destination == Destination::ListTable ? currentListLevel() : nullptr)
            level->legal = on;
        break;
    case Kw::LevelText:
        if (ListLevel* level = g.destination == Destination::ListTable ? currentListLevel() : nullptr) {
            level->raw.clear();
            m_levelTextDone = false;
            g.destination = Destination::LevelText;
            m_undecodedLevels.emplace_back(m_lists.lists.size() - 1, m_lists.lists.back().levels.size() - 1);
        } else if (m_stack.size() > 1) {
            skipGroup();
        }
        break;
    case Kw::ListOverride:
        if (g.destination == Destination::ListOverrideTable)
            m_overrideListId = 0;
        break;
    case Kw::Ls:
        if (g.destination == Destination::ListOverrideTable)
            m_lists.overrides[param] = m_overrideListId;
        else if (g.destination == Destination::Text)
            g.list = param < 0 ? -1 : param;
        break;
    case Kw::Pn:
        if (m_stack.size() >= 2 && g.destination == Destination::Text && m_oldLists.size() < 1000000) {
            m_oldLists.emplace_back();
            m_stack[m_stack.size() - 2].oldList = int(m_oldLists.size() - 1);
            g.destination = Destination::OldList;
        } else if (m_stack.size() > 1) {
            skipGroup();
        }
        break;
    case Kw::PnBulleted:
    case Kw::PnNumbered:
    case Kw::PnContinued:
    case Kw::PnLevel:
    case Kw::PnFormat:
    case Kw::PnStart:
        if (g.destination == Destination::OldList && !m_oldLists.empty()) {
            OldListDefinition& list = m_oldLists.back();
            if (keyword == Kw::PnBulleted)
                list.kind = OldListDefinition::Bulleted;
            else if (keyword == Kw::PnNumbered)
                list.kind = OldListDefinition::Numbered;
            else if (keyword == Kw::PnContinued)
                list.kind = OldListDefinition::Continued;
            else if (keyword == Kw::PnLevel)
                list.level = std::clamp(param - 1, 0, kListLevels - 1);
            else if (keyword == Kw::PnFormat)
                list.format = entry->character;
            else
                list.startAt = param;
        }
        break;
    case Kw::PnTextBefore:
    case Kw::PnTextAfter:
        if (g.destination == Destination::OldList)
            g.destination = keyword == Kw::PnTextBefore ? Destination::OldListBefore : Destination::OldListAfter;
        else if (m_stack.size() > 1)
            skipGroup();
        break;
    case Kw::Ilvl:
        g.listLevel = int8_t(std::clamp(param, 0, kListLevels - 1));
        break;
    case Kw::PnText:
        if (m_stack.size() > 1 && g.destination == Destination::Text) {
            g.destination = Destination::ListLabel;
            m_pendingLabel.clear();
        }
        break;
    case Kw::F:
        if (g.destination == Destination::FontTable) {
            if (m_fontOpen)
                commitFont();
            m_fontOpen = true;
            m_fontNumber = param;
            m_fontCharset = -1;
            m_fontCodePage = 0;
            m_fontName.clear();
            m_decoderFont = -2;
        } else if (g.destination == Destination::ListTable) {
            if (ListLevel* level = currentListLevel())
                level->font = param;
        } else {
            g.chars.font = param;
        }
        break;
    case Kw::FCharset:
        if (g.destination == Destination::FontTable) {
            m_fontCharset = param;
            m_decoderFont = -2;
        }
        break;
    case Kw::Cpg:
        if (g.destination == Destination::FontTable && param > 0) {
            m_fontCodePage = param;
            m_decoderFont = -2;
        }
        break;
    case Kw::Red:
        m_red = std::clamp(param, 0, 255);
        m_colorGiven = true;
        break;
    case Kw::Green:
        m_green = std::clamp(param, 0, 255);
        m_colorGiven = true;
        break;
    case Kw::Blue:
        m_blue = std::clamp(param, 0, 255);
        m_colorGiven = true;
        break;
    case Kw::Plain:
        g.chars = CharState();
        g.chars.font = m_defaultFont;
        break;
    case Kw::B:
        g.chars.bold = on;
        break;
    case Kw::I:
        g.chars.italic = on;
        break;
    case Kw::Ul:
        g.chars.underline = on;
        break;
    case Kw::UlNone:
        g.chars.underline = false;
        break;
    case Kw::Strike:
        g.chars.strike = on;
        break;
    case Kw::Super:
        g.chars.vertical = on ? 1 : 0;
        break;
    case Kw::Sub:
        g.chars.vertical = on ? -1 : 0;
        break;
    case Kw::NoSuperSub:
        g.chars.vertical = 0;
        break;
    case Kw::Fs:
        g.chars.halfPoints = int16_t(word.hasParameter && param > 0 ? std::min(param, kMaxHalfPoints) : 24);
        break;
    case Kw::Cf:
        g.chars.foreground = std::max(param, 0);
        break;
    case Kw::Highlight:
        g.chars.background = std::max(param, 0);
        break;
    case Kw::Pard:
        g.align = Align::Left;
        g.list = -1;
        g.listLevel = 0;
        g.oldList = -1;
        break;
    case Kw::Ql:
        g.align = Align::Left;
        break;
    case Kw::Qc:
        g.align = Align::Center;
        break;
    case Kw::Qr:
        g.align = Align::Right;
        break;
    case Kw::Qj:
        g.align = Align::Justify;
        break;
    case Kw::Par:
        endParagraph();
        break;
    case Kw::Row:
        if (g.destination == Destination::Text && m_pendingCells > 1) {
            // Empty cells at the end of the row: the tabs before them (not the one after the last).
            m_builder.open(g.chars, g.align);
            for (; m_pendingCells > 1; --m_pendingCells)
                m_builder.append(u'\t', g.chars, g.align);
        }
        endParagraph();
        break;
    case Kw::Page:
    case Kw::Sect:
        if (g.destination == Destination::Text && m_builder.paragraphOpen())
            endParagraph();
        break;
    case Kw::Cell:
        if (g.destination == Destination::Text)
            ++m_pendingCells;
        break;
    case Kw::FootnoteMark:
        if (g.destination == Destination::Text) {
            const QString number = QString::number(++m_footnotes);
            for (const QChar digit : number)
                put(digit.unicode());
        }
        break;
    case Kw::Line:
        put(U'\u2028');
        break;
    case Kw::Tab:
        put(U'\t');
        break;
    case Kw::Char:
        put(entry->character);
        break;
    }
}

void Reader::textSpan(const char* begin, const char* end) {
    while (m_skip > 0 && begin < end) {
        ++begin;
        --m_skip;
    }
    if (begin == end || m_stack.empty())
        return;
    if (top().destination == Destination::Text && m_leadByte < 0 && m_highSurrogate == 0) {
        // The common case: runs of ASCII go straight into the document.
        if (decoder().asciiIsIdentity()) {
            prepareText();
            const Group& g = top();
            while (begin < end) {
                const char* ascii = findNonAscii(begin, end);
                if (ascii > begin)
                    m_builder.appendLatin1(begin, ascii - begin, g.chars, g.align);
                begin = ascii;
                if (begin == end)
                    return;
                byte(static_cast<unsigned char>(*begin++));
                if (m_leadByte >= 0)
                    break;
            }
        }
    }
    while (begin < end)
        byte(static_cast<unsigned char>(*begin++));
}

// One byte of text, from the file or from a \'hh escape, in the current code page.
void Reader::byte(unsigned char b) {
    if (m_stack.empty())
        return;
    switch (top().destination) {
    case Destination::ColorTable:
        if (b == ';')
            commitColor();
        return;
    case Destination::FontTable:
        if (b == ';' && m_leadByte < 0) {
            commitFont();
            return;
        }
        break;
    case Destination::ListTable:
    case Destination::ListOverrideTable:
    case Destination::OldList:
        return;
    case Destination::LevelText:
        if (b == ';')
            m_levelTextDone = true;
        else if (ListLevel* level = currentListLevel(); level && !m_levelTextDone && level->raw.size() < 64)
            level->raw.push_back(0x10000u | b);
        return;
    case Destination::Text:
    case Destination::ListLabel:
    case Destination::OldListBefore:
    case Destination::OldListAfter:
        break;
    }
    CodePageDecoder& d = decoder();
    if (m_leadByte >= 0) {
        const char32_t c = d.pair(static_cast<unsigned char>(m_leadByte), b);
        m_leadByte = -1;
        if (c != kReplacement) {
            character(c);
            return;
        }
        character(kReplacement);
    }
    if (d.isLeadByte(b)) {
        m_leadByte = b;
        return;
    }
    character(d.single(b));
}

CodePageDecoder& Reader::decoder() {
    const Destination destination = m_stack.empty() ? Destination::Text : top().destination;
    const int font = destination == Destination::FontTable ? -3 : (m_stack.empty() ? -1 : top().chars.font);
    if (m_decoder && m_decoderFont == font && m_decoderDestination == destination)
        return *m_decoder;
    int codePage = m_ansiCodePage;
    if (destination == Destination::FontTable) {
        if (m_fontCodePage > 0)
            codePage = m_fontCodePage;
        else if (m_fontCharset >= 0)
            codePage = codePageForCharset(m_fontCharset, m_ansiCodePage);
    } else {
        auto it = m_fonts.find(font);
        if (it != m_fonts.end() && it->second.codePage > 0)
            codePage = it->second.codePage;
    }
    m_decoder = &m_codePages.get(codePage);
    m_decoderFont = font;
    m_decoderDestination = destination;
    return *m_decoder;
}

void Reader::character(char32_t c) {
    put(c);
}

void Reader::unicodeUnit(int value) {
    if (value < 0)
        value += 65536;
    if (value >= 0x20 && value < 0xD800 && value != 0x2029 && m_highSurrogate == 0 && !m_stack.empty() &&
        top().destination == Destination::Text) {
        // The common case, text in the document, without the detours below.
        prepareText();
        m_builder.append(char16_t(value), top().chars, top().align);
        return;
    }
    if (value < 0)
        value = 0xFFFD;
    if (isTypedControl(value) && !m_stack.empty() && top().destination == Destination::Text) {
        emitUnit(0); // a first half of a pair waiting for its second is a broken pair
        prepareText();
        m_builder.append(char16_t(value), top().chars, top().align);
        return;
    }
    if (value > 0xFFFF) {
        put(value <= 0x10FFFF ? char32_t(value) : kReplacement);
        return;
    }
    if (!m_stack.empty() && top().destination == Destination::LevelText) {
        if (ListLevel* level = currentListLevel(); level && !m_levelTextDone && level->raw.size() < 64)
            level->raw.push_back(uint32_t(value));
        return;
    }
    emitUnit(char16_t(value));
}

// Pairs up surrogates written as two \uN words. A zero flushes a waiting half.
void Reader::emitUnit(char16_t c) {
    if (m_highSurrogate && QChar::isLowSurrogate(c)) {
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        deliver(QChar::surrogateToUcs4(high, c));
        return;
    }
    if (c == 0) {
        if (m_highSurrogate) {
            m_highSurrogate = 0;
            deliver(U'?');
        }
        return;
    }
    if (QChar::isHighSurrogate(c) && !m_highSurrogate) {
        m_highSurrogate = c;
        return;
    }
    put(QChar::isSurrogate(c) ? U'?' : char32_t(c));
}

// One character of text. A first half of a surrogate pair that is not followed by its second half is read as a
// broken pair with whatever comes next, both shown as one '?', as other readers decode such text.
void Reader::put(char32_t c) {
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        c = U'?';
    }
    deliver(c);
}

// One decoded character, sent to wherever the current destination keeps text.
void Reader::deliver(char32_t c) {
    if (m_stack.empty())
        return;
    switch (top().destination) {
    case Destination::ColorTable:
    case Destination::ListTable:
    case Destination::ListOverrideTable:
    case Destination::OldList:
        return;
    case Destination::LevelText:
        if (ListLevel* level = currentListLevel(); level && !m_levelTextDone && level->raw.size() < 64)
            level->raw.push_back(c);
        return;
    case Destination::OldListBefore:
    case Destination::OldListAfter:
        if (c >= 0x20 && !m_oldLists.empty()) {
            QString& text =
                top().destination == Destination::OldListBefore ? m_oldLists.back().before : m_oldLists.back().after;
            if (text.size() < 32)
                text.append(QString::fromUcs4(&c, 1));
        }
        return;
    case Destination::FontTable:
        if (c >= 0x20 && c != kReplacement)
            m_fontName.append(QString::fromUcs4(&c, 1));
        return;
    case Destination::ListLabel:
        if ((c >= 0x20 || c == '\t') && m_pendingLabel.size() < 64)
            m_pendingLabel.append(QString::fromUcs4(&c, 1));
        return;
    case Destination::Text:
        break;
    }
    c = documentCharacter(c);
    if (c == 0)
        return;
    prepareText();
    const Group& g = top();
    if (c > 0xFFFF)
        m_builder.append(QChar::highSurrogate(c), QChar::lowSurrogate(c), g.chars, g.align);
    else
        m_builder.append(char16_t(c), g.chars, g.align);
}

// The label of the list paragraph (or table cell in a list) about to start, or nothing. Labels are made of what the
// file wrote in its list definitions, so they pass the same filter as text.
QString Reader::listLabel() {
    QString label = madeListLabel();
    if (label.isEmpty())
        return label;
    QString shown;
    for (const char32_t c : label.toUcs4())
        if (const char32_t kept = documentCharacter(c))
            shown += QString::fromUcs4(&kept, 1);
    return shown;
}

QString Reader::madeListLabel() {
    const Group& g = top();
    QString label;
    if (g.list >= 0) {
        label = m_lists.nextLabel(g.list, g.listLevel);
    } else if (g.oldList >= 0 && size_t(g.oldList) < m_oldLists.size()) {
        label = m_lists.nextLabel(m_oldLists[size_t(g.oldList)]);
    } else if (!m_pendingLabel.isEmpty()) {
        for (const char32_t c : m_pendingLabel.toUcs4()) {
            const char32_t shown = bulletCharacter(c);
            label += QString::fromUcs4(&shown, 1);
        }
    }
    m_pendingLabel.clear();
    return label;
}

// A paragraph gets its first content or its end: its block is made, with the list label first when it is in a list.
void Reader::startParagraph() {
    const Group& g = top();
    const QString label = listLabel();
    m_builder.open(g.chars, g.align);
    if (!label.isEmpty())
        m_builder.append(label, g.chars, g.align);
}

// Before text goes into the document: its paragraph, and the tabs between the table cells before it.
void Reader::prepareText() {
    if (!m_builder.paragraphOpen()) {
        if (m_pendingCells == 0) {
            startParagraph();
            return;
        }
        m_builder.open(top().chars, top().align); // the row starts with empty cells: the label goes after them
    }
    if (m_pendingCells > 0) {
        const Group& g = top();
        for (; m_pendingCells > 0; --m_pendingCells)
            m_builder.append(u'\t', g.chars, g.align);
        const QString label = listLabel(); // each cell of a list is an item of its own
        if (!label.isEmpty())
            m_builder.append(label, g.chars, g.align);
    }
}

void Reader::endParagraph() {
    emitUnit(0);
    if (m_stack.empty() || top().destination != Destination::Text)
        return;
    if (!m_builder.paragraphOpen())
        startParagraph();
    m_pendingCells = 0;
    m_builder.endParagraph(top().chars, top().align);
}

void Reader::commitFont() {
    if (m_fontOpen && m_fontNumber >= 0) {
        Font font;
        font.name = fontTableName(m_fontName);
        if (m_fontCodePage > 0)
            font.codePage = m_fontCodePage;
        else if (m_fontCharset >= 0)
            font.codePage = codePageForCharset(m_fontCharset, 0); // 0: the document's
        m_fonts[m_fontNumber] = font;
    }
    m_fontOpen = false;
    m_fontName.clear();
    m_fontCharset = -1;
    m_fontCodePage = 0;
    m_leadByte = -1;
    m_decoderFont = -2;
}

void Reader::commitColor() {
    if (m_colors.size() < 65536)
        m_colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorGiven = false;
}

// A list table is complete: the level texts read since the last one can be decoded in their levels' fonts.
void Reader::finishListTable() {
    for (const auto& [list, index] : m_undecodedLevels) {
        if (list >= m_lists.lists.size() || index >= m_lists.lists[list].levels.size())
            continue;
        ListLevel& level = m_lists.lists[list].levels[index];
        level.text.clear();
        int codePage = m_ansiCodePage;
        const auto font = m_fonts.find(level.font);
        if (font != m_fonts.end() && font->second.codePage > 0)
            codePage = font->second.codePage;
        CodePageDecoder& d = m_codePages.get(codePage);
        // The first character holds the length of the rest.
        for (size_t i = 1; i < level.raw.size(); ++i) {
            const uint32_t item = level.raw[i];
            if (item & 0x10000u) {
                const unsigned char b = static_cast<unsigned char>(item & 0xFF);
                level.text.push_back(b < kListLevels ? char32_t(b) : d.single(b));
            } else {
                level.text.push_back(char32_t(item));
            }
        }
        level.raw.clear();
    }
    m_undecodedLevels.clear();
    m_lists.indexLists();
}

ReadResult readInto(const QByteArray& data, QTextDocument& document) {
    const char* begin = data.constData();
    const char* end = begin + data.size();
    const ScanResult check = checkFile(begin, end);
    if (check.error != ScanError::None)
        return {false, errorMessage(check.error), {}};

    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    SkippedContent skipped;
    {
        Reader reader(findRtfStart(begin, end), end, document);
        reader.run();
        skipped = reader.skipped();
    }
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    return {true, {}, skipped};
}

} // namespace

QStringList skippedContentNames(SkippedContent skipped) {
    static const std::pair<Skipped, const char*> names[] = {
        {Skipped::Footnotes, "footnotes"},      {Skipped::HeadersAndFooters, "headers and footers"},
        {Skipped::Pictures, "pictures"},        {Skipped::Objects, "objects"},
        {Skipped::LinkTargets, "link targets"},
    };
    QStringList found;
    for (const auto& [kind, name] : names)
        if (skipped.testFlag(kind))
            found << QLatin1String(name);
    return found;
}

ReadResult read(const QByteArray& data, QTextDocument& document) {
    return readInto(data, document);
}

ReadResult read(const QByteArray& data, QTextDocumentFragment& fragment) {
    QTextDocument document;
    const ReadResult result = readInto(data, document);
    if (result.ok)
        fragment = QTextDocumentFragment(&document);
    return result;
}

} // namespace rtf
