#include "rtf/CodePages.h"
#include "rtf/FontName.h"
#include "rtf/ListLabels.h"
#include "rtf/Rtf.h"
#include "rtf/RtfScanner.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The reader makes one pass over the bytes with an explicit stack of group states, so neither the nesting of groups
// nor the size of the file can exhaust the call stack, and every byte is looked at a bounded number of times. Text is
// gathered into runs of equal formatting and each run goes into the document with a single QTextCursor call.

namespace rtf {

using namespace detail;

namespace {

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
//
// Given a text instead of a document, it gathers only the characters, paragraphs joined by LF as the document's
// plain text has them, and makes no formats: the fast way to search files.

class DocumentBuilder {
public:
    explicit DocumentBuilder(QTextDocument& document) : m_cursor(&document) { m_cursor.beginEditBlock(); }
    explicit DocumentBuilder(QString& text) : m_text(&text) {}

    // The last paragraph may end without a paragraph mark; it keeps the format it was opened with.
    void finish() {
        flush();
        if (!m_text)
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
        if (align != m_paragraphAlign && !m_text)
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
        if (m_text) {
            flush();
            if (!m_firstParagraph)
                m_text->append(QLatin1Char('\n'));
            m_firstParagraph = false;
        } else if (m_firstParagraph) {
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
        if (m_text) {
            m_text->append(reinterpret_cast<const QChar*>(m_run.data()), m_runLength);
            m_runLength = 0;
            return;
        }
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
    QString* m_text = nullptr;   // the text gathered instead of a document, or null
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
// Control words.

class Reader;

// What the reader does with a control word: a member of Reader, given the word and the value its table entry keeps
// beside the name (a character, an alignment, a number format, ...).
using Handler = void (Reader::*)(const ControlWord& word, int value);

// A control word in the fallback text after a \uN only counts as one fallback character, except \u itself, which
// starts a character of its own, and \bin, whose data is passed over first.
enum class InFallback : uint8_t { Counts, Read, ReadFirst };

struct KeywordEntry {
    std::string_view name;
    Handler handler;
    int value = 0;
    InFallback inFallback = InFallback::Counts;
};

constexpr bool sortedByName(std::span<const KeywordEntry> words) {
    return std::is_sorted(words.begin(), words.end(),
                          [](const KeywordEntry& a, const KeywordEntry& b) { return a.name < b.name; });
}

// A small open-addressing table over the keyword lists, looked up once per control word.
class KeywordTable {
public:
    explicit KeywordTable(std::initializer_list<std::span<const KeywordEntry>> lists) {
        for (const std::span<const KeywordEntry> list : lists)
            for (const KeywordEntry& entry : list) {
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

const KeywordTable& keywords();

// Whether the note a footnote mark at `p` belongs to is an endnote. The mark comes before its note, so the words
// opening the note are looked for in the next few bytes (`{\super\chftn}{\footnote\ftnalt ...`).
bool nextNoteIsEndnote(const char* p, const char* end) {
    if (end - p > 256)
        end = p + 256;
    bool inNote = false;
    while (p < end) {
        const char c = *p;
        if (c == '{' || c == '}' || c == ' ' || c == '\r' || c == '\n') {
            ++p;
        } else if (c == '\\' && end - p > 1 && p[1] == '*') {
            p += 2;
        } else if (c == '\\' && end - p > 1 && isLetter(static_cast<unsigned char>(p[1]))) {
            ControlWord word;
            p = scanControlWord(p + 1, end, word);
            if (word.name == "ftnalt")
                return inNote;
            inNote = inNote || word.name == "footnote";
        } else {
            return false; // text: the note is not here
        }
    }
    return false;
}

// `SYMBOL code [\f "font"] [\u] ...`: a field instruction for one letter of a font.
struct SymbolInstruction {
    char32_t code = 0;
    QString font;         // empty: the font of the text around it
    bool unicode = false; // \u: the code is a Unicode character in any font
};

// The words of a field instruction: its text without groups and control words, split at spaces, a quoted part
// one word.
std::vector<std::string> instructionWords(const char* p, const char* end) {
    std::vector<std::string> words(1);
    bool quoted = false;
    while (p < end && words.size() < 16) {
        char c = *p++;
        if (c == '{' || c == '}')
            continue;
        if (c == '\\' && p < end && isLetter(static_cast<unsigned char>(*p))) {
            ControlWord word;
            p = scanControlWord(p, end, word);
            continue;
        }
        if (c == '\\' && p < end)
            c = *p++; // an escaped backslash or brace, or a control symbol's character
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (!words.back().empty())
                words.emplace_back();
        } else if (words.back().size() < 64) {
            words.back() += c;
        }
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

std::optional<SymbolInstruction> symbolInstruction(const char* begin, const char* end) {
    const std::vector<std::string> words = instructionWords(begin, end);
    if (words.size() < 2 || QByteArray::fromStdString(words[0]).toUpper() != "SYMBOL")
        return std::nullopt;
    const std::string& number = words[1];
    const bool hex = number.size() > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X');
    uint32_t code = 0;
    const char* digits = number.data() + (hex ? 2 : 0);
    const auto parsed = std::from_chars(digits, number.data() + number.size(), code, hex ? 16 : 10);
    if (parsed.ec != std::errc() || code == 0 || code > 0x10FFFF)
        return std::nullopt;
    SymbolInstruction symbol;
    symbol.code = code;
    for (size_t i = 2; i < words.size(); ++i) {
        if ((words[i] == "\\f" || words[i] == "\\F") && i + 1 < words.size())
            symbol.font = QString::fromLatin1(words[++i]).trimmed();
        else if (words[i] == "\\u" || words[i] == "\\U")
            symbol.unicode = true;
    }
    return symbol;
}

// Fonts whose letters are pictures, named in a SYMBOL field without being in the font table.
bool isSymbolFontName(const QString& name) {
    static const char* const names[] = {"Symbol", "Wingdings", "Wingdings 2", "Wingdings 3", "Webdings"};
    for (const char* known : names)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The marks of footnotes or of endnotes: the first number, the notes numbered so far and the number format.
struct NoteNumbering {
    int start = 1;
    int64_t count = 0;
    int format = Decimal;
};

// ---------------------------------------------------------------------------------------------------------------
// The parser.

class Reader {
public:
    // Reads into `target`: a QTextDocument, or a QString for the text alone.
    template <class Target>
    Reader(const char* begin, const char* end, Target& target) : m_p(begin), m_end(end), m_builder(target) {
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
    void utf8Byte(unsigned char b);
    void dropPartialCharacter();
    void symbolField(const char* begin, const char* end);
    int fontNamed(const QString& name) const;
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
    ListLevel* listTableLevel();
    CodePageDecoder& decoder();

    // Control word handlers, reached through the keyword lists in struct Keywords.
    friend struct Keywords;
    // characters and specials
    void codePage(const ControlWord&, int page);
    void ansiCodePage(const ControlWord& word, int);
    void unicodeSkip(const ControlWord& word, int);
    void unicode(const ControlWord& word, int);
    void binary(const ControlWord& word, int);
    void namedCharacter(const ControlWord&, int c);
    void paragraphMark(const ControlWord&, int);
    void sectionBreak(const ControlWord&, int);
    void footnoteMark(const ControlWord&, int);
    template <NoteNumbering Reader::*Notes> void noteStart(const ControlWord& word, int);
    template <NoteNumbering Reader::*Notes> void noteFormat(const ControlWord&, int format);
    void ignore(const ControlWord&, int) {}
    // character formatting
    void plain(const ControlWord&, int);
    template <bool CharState::*Flag> void flag(const ControlWord& word, int);
    void underlineNone(const ControlWord&, int);
    void vertical(const ControlWord& word, int direction);
    void fontSize(const ControlWord& word, int);
    void foreground(const ControlWord& word, int);
    void background(const ControlWord& word, int);
    void font(const ControlWord& word, int);
    void defaultFont(const ControlWord& word, int);
    // paragraph formatting
    void paragraphDefaults(const ControlWord&, int);
    void alignment(const ControlWord&, int align);
    // destinations, the font table and the colour table
    void skipWord(const ControlWord& word, int);
    void fieldResult(const ControlWord&, int);
    void fontTable(const ControlWord&, int);
    void fontCharset(const ControlWord& word, int);
    void fontCodePage(const ControlWord& word, int);
    void colorTable(const ControlWord&, int);
    template <int Reader::*Component> void colorComponent(const ControlWord& word, int);
    // tables and lists
    void cell(const ControlWord&, int);
    void row(const ControlWord&, int);
    void listTable(const ControlWord&, int);
    void listOverrideTable(const ControlWord&, int);
    void list(const ControlWord&, int);
    void listId(const ControlWord& word, int);
    void listLevel(const ControlWord&, int);
    template <int ListLevel::*Field> void levelNumber(const ControlWord& word, int);
    template <bool ListLevel::*Field> void levelFlag(const ControlWord& word, int);
    void levelText(const ControlWord&, int);
    void listOverride(const ControlWord&, int);
    void listStyle(const ControlWord& word, int);
    void listLevelNumber(const ControlWord& word, int);
    void oldListLabel(const ControlWord&, int);
    void oldList(const ControlWord&, int);
    OldListDefinition* oldListDefinition();
    void oldListKind(const ControlWord&, int kind);
    void oldListLevel(const ControlWord& word, int);
    void oldListFormat(const ControlWord&, int format);
    void oldListStart(const ControlWord& word, int);
    void oldListText(const ControlWord&, int after);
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
    QHash<QString, int> m_fontsByName; // case-folded name to the number of the entry that last had it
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
    NoteNumbering m_footnotes;
    NoteNumbering m_endnotes{1, 0, LowerRoman};
    int m_symbolFieldDepth = 0; // the group of a SYMBOL field whose letter is in the text: its result is not read
    // A UTF-8 sequence being gathered (\ansicpg65001): what it holds so far, the bytes still to come, and the least
    // character it may make (anything below is written too long and is no character).
    char32_t m_utf8Char = 0;
    int m_utf8Need = 0;
    char32_t m_utf8Least = 0;
    SkippedContent m_skipped;
};

// The control words the reader acts on, by concern, each list in alphabetical order. Words not listed are passed
// over; so are those listed as ignore, which are known and need nothing done (after \* they keep their group).
struct Keywords {
    static constexpr KeywordEntry characters[] = {
        {"aftnnalc", &Reader::noteFormat<&Reader::m_endnotes>, LowerLetter},
        {"aftnnar", &Reader::noteFormat<&Reader::m_endnotes>, Decimal},
        {"aftnnauc", &Reader::noteFormat<&Reader::m_endnotes>, UpperLetter},
        {"aftnnrlc", &Reader::noteFormat<&Reader::m_endnotes>, LowerRoman},
        {"aftnnruc", &Reader::noteFormat<&Reader::m_endnotes>, UpperRoman},
        {"aftnstart", &Reader::noteStart<&Reader::m_endnotes>},
        {"ansi", &Reader::codePage, 1252},
        {"ansicpg", &Reader::ansiCodePage},
        {"bin", &Reader::binary, 0, InFallback::ReadFirst},
        {"bullet", &Reader::namedCharacter, 0x2022},
        {"chftn", &Reader::footnoteMark},
        {"emdash", &Reader::namedCharacter, 0x2014},
        {"emspace", &Reader::namedCharacter, 0x2003},
        {"endash", &Reader::namedCharacter, 0x2013},
        {"enspace", &Reader::namedCharacter, 0x2002},
        {"ftnnalc", &Reader::noteFormat<&Reader::m_footnotes>, LowerLetter},
        {"ftnnar", &Reader::noteFormat<&Reader::m_footnotes>, Decimal},
        {"ftnnauc", &Reader::noteFormat<&Reader::m_footnotes>, UpperLetter},
        {"ftnnrlc", &Reader::noteFormat<&Reader::m_footnotes>, LowerRoman},
        {"ftnnruc", &Reader::noteFormat<&Reader::m_footnotes>, UpperRoman},
        {"ftnstart", &Reader::noteStart<&Reader::m_footnotes>},
        {"lbr", &Reader::namedCharacter, 0x2028},
        {"ldblquote", &Reader::namedCharacter, 0x201C},
        {"line", &Reader::namedCharacter, 0x2028},
        {"lquote", &Reader::namedCharacter, 0x2018},
        {"ltrmark", &Reader::namedCharacter, 0x200E},
        {"mac", &Reader::codePage, 10000},
        {"page", &Reader::sectionBreak},
        {"par", &Reader::paragraphMark},
        {"pc", &Reader::codePage, 437},
        {"pca", &Reader::codePage, 850},
        {"qmspace", &Reader::namedCharacter, 0x2005},
        {"rdblquote", &Reader::namedCharacter, 0x201D},
        {"rquote", &Reader::namedCharacter, 0x2019},
        {"rtlmark", &Reader::namedCharacter, 0x200F},
        {"sect", &Reader::sectionBreak},
        {"tab", &Reader::namedCharacter, '\t'},
        {"u", &Reader::unicode, 0, InFallback::Read},
        {"uc", &Reader::unicodeSkip},
        {"ud", &Reader::ignore}, // the Unicode version in an \upr group, read beside the 8-bit one as others do
        {"zwbo", &Reader::namedCharacter, 0x200B},
        {"zwj", &Reader::namedCharacter, 0x200D},
        {"zwnbo", &Reader::namedCharacter, 0x2060},
        {"zwnj", &Reader::namedCharacter, 0x200C},
    };
    static constexpr KeywordEntry formatting[] = {
        {"b", &Reader::flag<&CharState::bold>},
        {"cb", &Reader::background},
        {"cf", &Reader::foreground},
        {"chcbpat", &Reader::background},
        {"cs", &Reader::ignore},
        {"deff", &Reader::defaultFont},
        {"f", &Reader::font},
        {"fs", &Reader::fontSize},
        {"highlight", &Reader::background},
        {"i", &Reader::flag<&CharState::italic>},
        {"nosupersub", &Reader::vertical, 0},
        {"plain", &Reader::plain},
        {"strike", &Reader::flag<&CharState::strike>},
        {"striked", &Reader::flag<&CharState::strike>},
        {"sub", &Reader::vertical, -1},
        {"super", &Reader::vertical, 1},
        {"ul", &Reader::flag<&CharState::underline>},
        {"uld", &Reader::flag<&CharState::underline>},
        {"uldash", &Reader::flag<&CharState::underline>},
        {"uldashd", &Reader::flag<&CharState::underline>},
        {"uldashdd", &Reader::flag<&CharState::underline>},
        {"uldb", &Reader::flag<&CharState::underline>},
        {"ulhwave", &Reader::flag<&CharState::underline>},
        {"ulldash", &Reader::flag<&CharState::underline>},
        {"ulnone", &Reader::underlineNone},
        {"ulth", &Reader::flag<&CharState::underline>},
        {"ulthd", &Reader::flag<&CharState::underline>},
        {"ulthdash", &Reader::flag<&CharState::underline>},
        {"ulthdashd", &Reader::flag<&CharState::underline>},
        {"ulthdashdd", &Reader::flag<&CharState::underline>},
        {"ulthldash", &Reader::flag<&CharState::underline>},
        {"ululdbwave", &Reader::flag<&CharState::underline>},
        {"ulw", &Reader::flag<&CharState::underline>},
        {"ulwave", &Reader::flag<&CharState::underline>},
        {"v", &Reader::ignore}, // hidden text: shown, as other word processors do when they export text
    };
    static constexpr KeywordEntry paragraphs[] = {
        {"ds", &Reader::ignore},
        {"pard", &Reader::paragraphDefaults},
        {"qc", &Reader::alignment, int(Align::Center)},
        {"qd", &Reader::alignment, int(Align::Justify)},
        {"qj", &Reader::alignment, int(Align::Justify)},
        {"ql", &Reader::alignment, int(Align::Left)},
        {"qr", &Reader::alignment, int(Align::Right)},
        {"s", &Reader::ignore},
    };
    // Besides the font and colour tables, destinations whose content is not part of the visible text.
    static constexpr KeywordEntry destinations[] = {
        {"aftncn", &Reader::skipWord},
        {"aftnsep", &Reader::skipWord},
        {"aftnsepc", &Reader::skipWord},
        {"annotation", &Reader::skipWord},
        {"atnauthor", &Reader::skipWord},
        {"atndate", &Reader::skipWord},
        {"atnicn", &Reader::skipWord},
        {"atnid", &Reader::skipWord},
        {"atnparent", &Reader::skipWord},
        {"atnref", &Reader::skipWord},
        {"atntime", &Reader::skipWord},
        {"atrfend", &Reader::skipWord},
        {"atrfstart", &Reader::skipWord},
        {"background", &Reader::skipWord},
        {"bkmkend", &Reader::skipWord},
        {"bkmkstart", &Reader::skipWord},
        {"blue", &Reader::colorComponent<&Reader::m_blue>},
        {"colorschememapping", &Reader::skipWord},
        {"colortbl", &Reader::colorTable},
        {"cpg", &Reader::fontCodePage},
        {"datastore", &Reader::skipWord},
        {"defchp", &Reader::skipWord},
        {"defpap", &Reader::skipWord},
        {"do", &Reader::skipWord},
        {"docvar", &Reader::skipWord},
        {"falt", &Reader::skipWord},
        {"fchars", &Reader::skipWord},
        {"fcharset", &Reader::fontCharset},
        {"filetbl", &Reader::skipWord},
        {"fldinst", &Reader::skipWord},
        {"fldrslt", &Reader::fieldResult},
        {"fonttbl", &Reader::fontTable},
        {"footer", &Reader::skipWord},
        {"footerf", &Reader::skipWord},
        {"footerl", &Reader::skipWord},
        {"footerr", &Reader::skipWord},
        {"footnote", &Reader::skipWord},
        {"ftncn", &Reader::skipWord},
        {"ftnsep", &Reader::skipWord},
        {"ftnsepc", &Reader::skipWord},
        {"generator", &Reader::skipWord},
        {"green", &Reader::colorComponent<&Reader::m_green>},
        {"header", &Reader::skipWord},
        {"headerf", &Reader::skipWord},
        {"headerl", &Reader::skipWord},
        {"headerr", &Reader::skipWord},
        {"info", &Reader::skipWord},
        {"latentstyles", &Reader::skipWord},
        {"lchars", &Reader::skipWord},
        {"levelnumbers", &Reader::skipWord},
        {"lfolevel", &Reader::skipWord},
        {"listname", &Reader::skipWord},
        {"listpicture", &Reader::skipWord},
        {"listtext", &Reader::skipWord}, // the label of a list paragraph: made from the list table instead
        {"macpict", &Reader::skipWord},
        {"mmathPr", &Reader::skipWord},
        {"nonesttables", &Reader::skipWord},
        {"nonshppict", &Reader::skipWord},
        {"object", &Reader::skipWord},
        {"panose", &Reader::skipWord},
        {"pgdsctbl", &Reader::skipWord},
        {"pict", &Reader::skipWord},
        {"private", &Reader::skipWord},
        {"protusertbl", &Reader::skipWord},
        {"red", &Reader::colorComponent<&Reader::m_red>},
        {"revtbl", &Reader::skipWord},
        {"rsidtbl", &Reader::skipWord},
        {"rxe", &Reader::skipWord},
        {"shp", &Reader::skipWord},
        {"stylesheet", &Reader::skipWord},
        {"tc", &Reader::skipWord},
        {"tcn", &Reader::skipWord},
        {"template", &Reader::skipWord},
        {"themedata", &Reader::skipWord},
        {"txe", &Reader::skipWord},
        {"userprops", &Reader::skipWord},
        {"wgrffmtfilter", &Reader::skipWord},
        {"xe", &Reader::skipWord},
        {"xmlnstbl", &Reader::skipWord},
    };
    static constexpr KeywordEntry tablesAndLists[] = {
        {"cell", &Reader::cell},
        {"ilvl", &Reader::listLevelNumber},
        {"levelfollow", &Reader::levelNumber<&ListLevel::follow>},
        {"levellegal", &Reader::levelFlag<&ListLevel::legal>},
        {"levelnfc", &Reader::levelNumber<&ListLevel::format>},
        {"levelnfcn", &Reader::levelNumber<&ListLevel::format>},
        {"levelnorestart", &Reader::levelFlag<&ListLevel::noRestart>},
        {"levelstartat", &Reader::levelNumber<&ListLevel::startAt>},
        {"leveltext", &Reader::levelText},
        {"list", &Reader::list},
        {"listid", &Reader::listId},
        {"listlevel", &Reader::listLevel},
        {"listoverride", &Reader::listOverride},
        {"listoverridetable", &Reader::listOverrideTable},
        {"listtable", &Reader::listTable},
        {"ls", &Reader::listStyle},
        {"nestcell", &Reader::cell},
        {"nestrow", &Reader::row},
        // A nested table's row properties: they end its row, and some files put the text of its cells there too.
        {"nesttableprops", &Reader::ignore},
        {"pn", &Reader::oldList},
        {"pncard", &Reader::oldListFormat, Decimal},
        {"pndec", &Reader::oldListFormat, Decimal},
        {"pnlcltr", &Reader::oldListFormat, LowerLetter},
        {"pnlcrm", &Reader::oldListFormat, LowerRoman},
        {"pnlvl", &Reader::oldListLevel},
        {"pnlvlblt", &Reader::oldListKind, OldListDefinition::Bulleted},
        {"pnlvlbody", &Reader::oldListKind, OldListDefinition::Numbered},
        {"pnlvlcont", &Reader::oldListKind, OldListDefinition::Continued},
        {"pnord", &Reader::oldListFormat, Ordinal},
        {"pnordt", &Reader::oldListFormat, Ordinal},
        {"pnstart", &Reader::oldListStart},
        {"pntext", &Reader::oldListLabel},
        {"pntxta", &Reader::oldListText, 1},
        {"pntxtb", &Reader::oldListText, 0},
        {"pnucltr", &Reader::oldListFormat, UpperLetter},
        {"pnucrm", &Reader::oldListFormat, UpperRoman},
        {"row", &Reader::row},
        {"ts", &Reader::ignore},
    };
};
static_assert(sortedByName(Keywords::characters) && sortedByName(Keywords::formatting) &&
              sortedByName(Keywords::paragraphs) && sortedByName(Keywords::destinations) &&
              sortedByName(Keywords::tablesAndLists));

const KeywordTable& keywords() {
    static const KeywordTable table({Keywords::characters, Keywords::formatting, Keywords::paragraphs,
                                     Keywords::destinations, Keywords::tablesAndLists});
    return table;
}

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
    dropPartialCharacter();
    if (m_stack.empty()) {
        m_stack.emplace_back();
        m_p = skipWhiteSpace(m_p, m_end); // before \rtf: not text
        return;
    }
    m_stack.push_back(m_stack.back());
    if (int(m_stack.size()) > kMaxNesting) // checkFile() refuses such files; stay safe regardless
        skipGroup();
}

bool Reader::closeGroup() {
    m_skip = 0;
    dropPartialCharacter();
    if (m_stack.empty())
        return false;
    const Group closing = m_stack.back();
    m_stack.pop_back();
    const int depth = int(m_stack.size());
    if (depth < m_symbolFieldDepth)
        m_symbolFieldDepth = 0;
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
    dropPartialCharacter();
    if (!m_stack.empty() && int(m_stack.size()) == depth)
        m_stack.pop_back();
}

// Skips the rest of the group of a destination this reader does not read, and notes what the user loses with it.
void Reader::skipDestination(std::string_view name) {
    const char* start = m_p;
    skipGroup();
    m_skipped |= skippedContent(name, start, m_p);
    if (name == "fldinst")
        symbolField(start, m_p);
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
        if (const KeywordEntry* entry = keywords().find(word.name); entry && entry->handler != &Reader::skipWord)
            return; // a destination this reader reads, or an ordinary word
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
    if (entry && entry->inFallback == InFallback::ReadFirst) {
        (this->*entry->handler)(word, entry->value);
        return;
    }
    if (consumeSkip() && !(entry && entry->inFallback == InFallback::Read))
        return;
    if (entry && !m_stack.empty())
        (this->*entry->handler)(word, entry->value);
}

// A switch word: on without a number or with one other than 0.
bool isOn(const ControlWord& word) {
    return !word.hasParameter || word.parameter != 0;
}

// Characters and specials.

void Reader::codePage(const ControlWord&, int page) {
    m_ansiCodePage = page;
    m_decoderFont = -2;
}

void Reader::ansiCodePage(const ControlWord& word, int) {
    if (word.hasParameter && word.parameter > 0)
        m_ansiCodePage = word.parameter;
    m_decoderFont = -2;
}

void Reader::unicodeSkip(const ControlWord& word, int) {
    if (word.hasParameter && word.parameter >= 0)
        top().unicodeSkip = std::min(word.parameter, 16);
}

void Reader::unicode(const ControlWord& word, int) {
    m_skip = 0;
    if (word.hasParameter)
        unicodeUnit(word.parameter);
    m_skip = top().unicodeSkip;
}

void Reader::binary(const ControlWord& word, int) {
    m_p += std::min<int64_t>(binaryLength(word), m_end - m_p);
    consumeSkip();
}

void Reader::namedCharacter(const ControlWord&, int c) {
    put(char32_t(c));
}

void Reader::paragraphMark(const ControlWord&, int) {
    endParagraph();
}

void Reader::sectionBreak(const ControlWord&, int) {
    if (top().destination == Destination::Text && m_builder.paragraphOpen())
        endParagraph();
}

// The mark of the next footnote or endnote, each kind numbered on from where the file starts it.
void Reader::footnoteMark(const ControlWord&, int) {
    if (top().destination != Destination::Text)
        return;
    NoteNumbering& notes = nextNoteIsEndnote(m_p, m_end) ? m_endnotes : m_footnotes;
    const int number = int(std::min<int64_t>(notes.start + notes.count++, std::numeric_limits<int>::max()));
    for (const QChar c : formatListNumber(number, notes.format))
        put(c.unicode());
}

template <NoteNumbering Reader::*Notes> void Reader::noteStart(const ControlWord& word, int) {
    if (word.hasParameter)
        (this->*Notes).start = word.parameter;
}

template <NoteNumbering Reader::*Notes> void Reader::noteFormat(const ControlWord&, int format) {
    (this->*Notes).format = format;
}

// Character formatting.

void Reader::plain(const ControlWord&, int) {
    top().chars = CharState();
    top().chars.font = m_defaultFont;
}

template <bool CharState::*Flag> void Reader::flag(const ControlWord& word, int) {
    top().chars.*Flag = isOn(word);
}

void Reader::underlineNone(const ControlWord&, int) {
    top().chars.underline = false;
}

void Reader::vertical(const ControlWord& word, int direction) {
    top().chars.vertical = int8_t(isOn(word) ? direction : 0);
}

void Reader::fontSize(const ControlWord& word, int) {
    const int size = word.hasParameter && word.parameter > 0 ? std::min(word.parameter, kMaxHalfPoints) : 24;
    top().chars.halfPoints = int16_t(size);
}

void Reader::foreground(const ControlWord& word, int) {
    top().chars.foreground = std::max(word.parameter, 0);
}

void Reader::background(const ControlWord& word, int) {
    top().chars.background = std::max(word.parameter, 0);
}

// \fN: a font table entry, a list level's font, or the font of the text.
void Reader::font(const ControlWord& word, int) {
    Group& g = top();
    if (g.destination == Destination::FontTable) {
        if (m_fontOpen)
            commitFont();
        m_fontOpen = true;
        m_fontNumber = word.parameter;
        m_fontCharset = -1;
        m_fontCodePage = 0;
        m_fontName.clear();
        m_decoderFont = -2;
    } else if (g.destination == Destination::ListTable) {
        if (ListLevel* level = currentListLevel())
            level->font = word.parameter;
    } else {
        g.chars.font = word.parameter;
    }
}

void Reader::defaultFont(const ControlWord& word, int) {
    if (!word.hasParameter || m_defaultFont >= 0)
        return;
    m_defaultFont = word.parameter;
    for (Group& group : m_stack)
        if (group.chars.font < 0)
            group.chars.font = word.parameter;
}

// Paragraph formatting.

void Reader::paragraphDefaults(const ControlWord&, int) {
    Group& g = top();
    g.align = Align::Left;
    g.list = -1;
    g.listLevel = 0;
    g.oldList = -1;
}

void Reader::alignment(const ControlWord&, int align) {
    top().align = Align(align);
}

// Destinations, the font table and the colour table.

void Reader::skipWord(const ControlWord& word, int) {
    if (m_stack.size() > 1)
        skipDestination(word.name);
}

// The result of a field; not read when the field is a SYMBOL field whose letter is already in the text.
void Reader::fieldResult(const ControlWord&, int) {
    if (m_stack.size() > 1 && int(m_stack.size()) - 1 == m_symbolFieldDepth)
        skipGroup();
}

void Reader::fontTable(const ControlWord&, int) {
    top().destination = Destination::FontTable;
    m_fontGroupDepth = int(m_stack.size());
    m_fontOpen = false;
}

void Reader::fontCharset(const ControlWord& word, int) {
    if (top().destination != Destination::FontTable)
        return;
    m_fontCharset = word.parameter;
    m_decoderFont = -2;
}

void Reader::fontCodePage(const ControlWord& word, int) {
    if (top().destination != Destination::FontTable || word.parameter <= 0)
        return;
    m_fontCodePage = word.parameter;
    m_decoderFont = -2;
}

void Reader::colorTable(const ControlWord&, int) {
    top().destination = Destination::ColorTable;
    m_colors.clear();
    m_colorGiven = false;
    m_red = m_green = m_blue = 0;
}

template <int Reader::*Component> void Reader::colorComponent(const ControlWord& word, int) {
    this->*Component = std::clamp(word.parameter, 0, 255);
    m_colorGiven = true;
}

// Tables and lists.

void Reader::cell(const ControlWord&, int) {
    if (top().destination == Destination::Text)
        ++m_pendingCells;
}

void Reader::row(const ControlWord&, int) {
    const Group& g = top();
    if (g.destination == Destination::Text && m_pendingCells > 1) {
        // Empty cells at the end of the row: the tabs before them (not the one after the last).
        m_builder.open(g.chars, g.align);
        for (; m_pendingCells > 1; --m_pendingCells)
            m_builder.append(u'\t', g.chars, g.align);
    }
    endParagraph();
}

void Reader::listTable(const ControlWord&, int) {
    if (m_stack.size() > 1)
        top().destination = Destination::ListTable;
}

void Reader::listOverrideTable(const ControlWord&, int) {
    if (m_stack.size() > 1)
        top().destination = Destination::ListOverrideTable;
}

void Reader::list(const ControlWord&, int) {
    if (top().destination == Destination::ListTable)
        m_lists.lists.emplace_back();
}

void Reader::listId(const ControlWord& word, int) {
    const Destination destination = top().destination;
    if (destination == Destination::ListTable && !m_lists.lists.empty())
        m_lists.lists.back().id = word.parameter;
    else if (destination == Destination::ListOverrideTable)
        m_overrideListId = word.parameter;
}

void Reader::listLevel(const ControlWord&, int) {
    if (top().destination == Destination::ListTable && !m_lists.lists.empty() &&
        m_lists.lists.back().levels.size() < size_t(kListLevels))
        m_lists.lists.back().levels.emplace_back();
}

// The list level being defined, when the list table is being read.
ListLevel* Reader::listTableLevel() {
    return top().destination == Destination::ListTable ? currentListLevel() : nullptr;
}

template <int ListLevel::*Field> void Reader::levelNumber(const ControlWord& word, int) {
    if (ListLevel* level = listTableLevel())
        level->*Field = word.parameter;
}

template <bool ListLevel::*Field> void Reader::levelFlag(const ControlWord& word, int) {
    if (ListLevel* level = listTableLevel())
        level->*Field = isOn(word);
}

void Reader::levelText(const ControlWord&, int) {
    if (ListLevel* level = listTableLevel()) {
        level->raw.clear();
        m_levelTextDone = false;
        top().destination = Destination::LevelText;
        m_undecodedLevels.emplace_back(m_lists.lists.size() - 1, m_lists.lists.back().levels.size() - 1);
    } else if (m_stack.size() > 1) {
        skipGroup();
    }
}

void Reader::listOverride(const ControlWord&, int) {
    if (top().destination == Destination::ListOverrideTable)
        m_overrideListId = 0;
}

void Reader::listStyle(const ControlWord& word, int) {
    Group& g = top();
    if (g.destination == Destination::ListOverrideTable)
        m_lists.overrides[word.parameter] = m_overrideListId;
    else if (g.destination == Destination::Text)
        g.list = word.parameter < 0 ? -1 : word.parameter;
}

void Reader::listLevelNumber(const ControlWord& word, int) {
    top().listLevel = int8_t(std::clamp(word.parameter, 0, kListLevels - 1));
}

void Reader::oldListLabel(const ControlWord&, int) {
    if (m_stack.size() > 1 && top().destination == Destination::Text) {
        top().destination = Destination::ListLabel;
        m_pendingLabel.clear();
    }
}

void Reader::oldList(const ControlWord&, int) {
    if (m_stack.size() >= 2 && top().destination == Destination::Text && m_oldLists.size() < 1000000) {
        m_oldLists.emplace_back();
        m_stack[m_stack.size() - 2].oldList = int(m_oldLists.size() - 1);
        top().destination = Destination::OldList;
    } else if (m_stack.size() > 1) {
        skipGroup();
    }
}

// The old-style list being defined, when its {\pn ...} group is being read.
OldListDefinition* Reader::oldListDefinition() {
    return top().destination == Destination::OldList && !m_oldLists.empty() ? &m_oldLists.back() : nullptr;
}

void Reader::oldListKind(const ControlWord&, int kind) {
    if (OldListDefinition* list = oldListDefinition())
        list->kind = OldListDefinition::Kind(kind);
}

void Reader::oldListLevel(const ControlWord& word, int) {
    if (OldListDefinition* list = oldListDefinition())
        list->level = std::clamp(word.parameter - 1, 0, kListLevels - 1);
}

void Reader::oldListFormat(const ControlWord&, int format) {
    if (OldListDefinition* list = oldListDefinition())
        list->format = format;
}

void Reader::oldListStart(const ControlWord& word, int) {
    if (OldListDefinition* list = oldListDefinition())
        list->startAt = word.parameter;
}

void Reader::oldListText(const ControlWord&, int after) {
    if (top().destination == Destination::OldList)
        top().destination = after ? Destination::OldListAfter : Destination::OldListBefore;
    else if (m_stack.size() > 1)
        skipGroup();
}

void Reader::textSpan(const char* begin, const char* end) {
    while (m_skip > 0 && begin < end) {
        ++begin;
        --m_skip;
    }
    if (begin == end || m_stack.empty())
        return;
    if (top().destination == Destination::Text && m_leadByte < 0 && m_utf8Need == 0 && m_highSurrogate == 0) {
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
                while (m_utf8Need > 0 && begin < end) // the rest of a UTF-8 sequence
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
    if (d.codePage() == kUtf8CodePage) {
        utf8Byte(b);
        return;
    }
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

// One byte of UTF-8 text. A sequence may be written in escapes; one that breaks off, or is written too long, is
// read as U+FFFD.
void Reader::utf8Byte(unsigned char b) {
    if (m_utf8Need > 0 && (b & 0xC0) == 0x80) {
        m_utf8Char = m_utf8Char << 6 | (b & 0x3F);
        if (--m_utf8Need == 0)
            character(m_utf8Char >= m_utf8Least && m_utf8Char <= 0x10FFFF ? m_utf8Char : kReplacement);
        return;
    }
    if (m_utf8Need > 0) {
        m_utf8Need = 0;
        character(kReplacement);
    }
    if (b < 0x80) {
        character(b);
    } else if (b >= 0xC2 && b <= 0xF4) {
        m_utf8Need = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        m_utf8Char = b & (0x3F >> m_utf8Need);
        m_utf8Least = m_utf8Need == 3 ? 0x10000 : m_utf8Need == 2 ? 0x800 : 0x80;
    } else {
        character(kReplacement);
    }
}

// A character split over bytes that a group's end or a new font table entry interrupts is not read.
void Reader::dropPartialCharacter() {
    m_leadByte = -1;
    m_utf8Need = 0;
}

// A SYMBOL field stands for one letter of a font and often has no result of its own: the letter goes into the text,
// in that font, as a byte in that font would (in a symbol font, the private use area at U+F000).
void Reader::symbolField(const char* begin, const char* end) {
    const std::optional<SymbolInstruction> symbol = symbolInstruction(begin, end);
    if (!symbol || m_stack.empty() || top().destination != Destination::Text)
        return;
    Group& g = top();
    const int font = symbol->font.isEmpty() ? g.chars.font : fontNamed(symbol->font);
    const auto known = m_fonts.find(font);
    const bool symbolFont =
        known != m_fonts.end() ? known->second.codePage == kSymbolCodePage : isSymbolFontName(symbol->font);
    char32_t c = symbol->code;
    if (symbolFont && !symbol->unicode && c >= 0x20 && c <= 0xFF)
        c += 0xF000;
    const CharState outside = g.chars;
    if (font >= 0)
        g.chars.font = font;
    put(c);
    g.chars = outside;
    m_symbolFieldDepth = int(m_stack.size());
}

// The number of the font table entry with this name, or -1.
int Reader::fontNamed(const QString& name) const {
    return m_fontsByName.value(name.toCaseFolded(), -1);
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
        if (codePage == kSymbolCodePage)
            codePage = m_ansiCodePage; // a symbol font's name is written in letters like any other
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
        m_fontsByName.insert(font.name.toCaseFolded(), m_fontNumber);
        m_fonts[m_fontNumber] = font;
    }
    m_fontOpen = false;
    m_fontName.clear();
    m_fontCharset = -1;
    m_fontCodePage = 0;
    dropPartialCharacter();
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

bool startsAsRtf(const QByteArray& data) {
    return findRtfStart(data.constData(), data.constData() + data.size()) != nullptr;
}

ReadResult readText(const QByteArray& data, QString& text) {
    const char* begin = data.constData();
    const char* end = begin + data.size();
    const ScanResult check = checkFile(begin, end);
    if (check.error != ScanError::None)
        return {false, errorMessage(check.error), {}};
    QString read;
    Reader reader(findRtfStart(begin, end), end, read);
    reader.run();
    text = asPlainText(std::move(read));
    return {true, {}, reader.skipped()};
}

QString asPlainText(QString characters) {
    for (QChar& c : characters) {
        switch (c.unicode()) {
        case 0xFDD0: // a frame's start and end in a document
        case 0xFDD1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = QLatin1Char('\n');
            break;
        case QChar::Nbsp:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return characters;
}

ReadResult read(const QByteArray& data, QTextDocumentFragment& fragment) {
    QTextDocument document;
    const ReadResult result = readInto(data, document);
    if (result.ok)
        fragment = QTextDocumentFragment(&document);
    return result;
}

} // namespace rtf
