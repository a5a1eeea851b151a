#pragma once

// List labels ("1.", "iv)", "•") for paragraphs that belong to a list. The document has no list structure of its
// own, so a list paragraph starts with its label as text, the way other word processors show it when they save
// plain text.

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rtf::detail {

inline constexpr int kListLevels = 9;

// Number formats of \levelnfc and the older \pn words.
enum ListNumberFormat {
    Decimal = 0,
    UpperRoman = 1,
    LowerRoman = 2,
    UpperLetter = 3,
    LowerLetter = 4,
    Ordinal = 5,
    DecimalZero = 22,
    Bullet = 23,
    NoNumber = 255,
};

// One level of a list from \listtable. In `text`, the code points 0 to 8 stand for the numbers of levels 1 to 9.
struct ListLevel {
    int format = Decimal;
    int startAt = 1;
    int follow = 0; // after the label: 0 a tab, 1 a space, 2 nothing
    bool noRestart = false;
    bool legal = false; // every number in the label in decimal
    std::u32string text;
    // While reading: the \leveltext as written (bytes as 0x10000 + the byte, \uN as the number) and the level's font,
    // needed to decode the bytes; the font is often named after the text.
    std::vector<uint32_t> raw;
    int font = -1;
};

struct ListDefinition {
    int id = 0;
    std::vector<ListLevel> levels;
};

// The number `value` written in a list number format.
QString formatListNumber(int value, int format);

// Bullets drawn from symbol fonts are kept in the private use area (U+F000 + the byte); the common ones become the
// Unicode characters they show.
char32_t bulletCharacter(char32_t c);

// The bullet shown for a bulleted list level (0-based): the glyphs files name usually come from symbol fonts that are
// not installed here, so bullets are drawn as •, ◦ and ▪ by depth, as other word processors do when they save text.
QString standardBullet(int level);

// An old-style list from a paragraph's {\pn ...} group.
struct OldListDefinition {
    enum Kind { Numbered, Bulleted, Continued } kind = Numbered;
    int format = Decimal;
    int startAt = 1;
    int level = 0;
    QString before; // {\pntxtb ...}
    QString after;  // {\pntxta ...}
    bool operator==(const OldListDefinition&) const = default;
};

// The label of each list paragraph, counting per list as the paragraphs come.
class ListNumbering {
public:
    std::vector<ListDefinition> lists;
    std::unordered_map<int, int> overrides; // \lsN to \listid

    // The lists added since the last call are complete (their ids known): finds them by id from now on.
    void indexLists();

    // True when \lsN names a list that exists.
    bool knows(int override) const;
    // The label for the next paragraph of list `override` at `level` (0-based), its separator included.
    QString nextLabel(int override, int level);
    // The same for an old-style list; paragraphs with equal definitions in a row count on.
    QString nextLabel(const OldListDefinition& list);

private:
    const ListDefinition* find(int override) const;
    std::unordered_map<int, size_t> m_byId; // \listid to its place in `lists`, the first list of an id
    size_t m_indexed = 0;                   // how many of `lists` are in m_byId
    std::unordered_map<int, std::array<int, kListLevels>> m_counters; // 0: not counted yet
    OldListDefinition m_lastOld;
    int m_oldCounter = 0;
};

} // namespace rtf::detail
