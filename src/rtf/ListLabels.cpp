/*
 * Turns list numbers into label text and counts list paragraphs as they arrive. formatListNumber
 * hands each number format to a roman, letter, ordinal or decimal helper. ListNumbering resolves
 * an \lsN through `overrides` to a list id, then through m_byId to a ListDefinition; indexLists
 * must run once a list table is complete, or its lists stay unfound. nextLabel advances the
 * level's counter, resets deeper ones and expands the level text into the label. Old-style lists
 * share one counter that goes on only while equal definitions follow each other.
 */
#include "rtf/ListLabels.h"

#include <algorithm>
#include <limits>

namespace rtf::detail {

namespace {

QString roman(int value, bool upper) {
    // Roman numerals cover only 1 to 3999; anything else is written in decimal digits.
    if (value <= 0 || value >= 4000)
        return QString::number(value);
    static const struct {
        int value;
        const char* digits;
    } parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                 {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString text;
    // Greedy from the largest part down: 1994 takes m (994 left), cm (94), xc (4), iv, giving
    // "mcmxciv".
    for (const auto& part : parts) {
        while (value >= part.value) {
            text += QLatin1String(part.digits);
            value -= part.value;
        }
    }
    return upper ? text.toUpper() : text;
}

// a, b, ..., z, aa, bb, ..., zz, aaa, ...: the letter repeats once more for every round of the alphabet.
QString letters(int value, bool upper) {
    if (value <= 0)
        return QString::number(value);
    // 28 gives round 1 and letter index 27 % 26 = 1, so "bb"; from 2601 on, round reaches 100 and
    // the number is written in digits instead.
    const int round = (value - 1) / 26;
    if (round >= 100)
        return QString::number(value);
    const QChar letter = QChar(char16_t((upper ? 'A' : 'a') + (value - 1) % 26));
    return QString(round + 1, letter);
}

QString ordinal(int value) {
    const int lastTwo = value % 100;
    const char* suffix = "th";
    // 11, 12 and 13 take "th" in every hundred: 112 gives "112th", while 101 gives "101st".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (value % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(value) + QLatin1String(suffix);
}

// The number after `value` in a list: a list that reaches the largest number a file can give stays at it instead of
// running over into negative numbers.
int nextNumber(int value) {
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
}

} // namespace

QString formatListNumber(int value, int format) {
    switch (format) {
    case UpperRoman:
        return roman(value, true);
    case LowerRoman:
        return roman(value, false);
    case UpperLetter:
        return letters(value, true);
    case LowerLetter:
        return letters(value, false);
    case Ordinal:
        return ordinal(value);
    case DecimalZero:
        // Only 0 to 9 get a leading zero: 7 gives "07", 12 stays "12".
        return value >= 0 && value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
    case Bullet:
    case NoNumber:
        return {};
    default:
        return QString::number(value);
    }
}

char32_t bulletCharacter(char32_t c) {
    switch (c) {
    case 0xF0B7: // Symbol: bullet
    case 0xF0B2: // Wingdings: bullet variants
    case 0xF09F:
    case 0xF06C: // Wingdings: filled circle
        return 0x2022;
    case 0xF0A7: // Wingdings: small square
    case 0xF06E: // Wingdings: filled square
        return 0x25AA;
    case 0xF0D8: // Wingdings: arrowhead
        return 0x27A2;
    case 0xF0FC: // Wingdings: check mark
        return 0x2713;
    case 0xF076: // Wingdings: diamond of four
        return 0x2756;
    case 0xF0A8: // Symbol: diamond suit
        return 0x2666;
    case 0xF0E0: // Wingdings: arrow
        return 0x27A2;
    case 0xF02D: // Symbol: minus
        return 0x2212;
    default:
        return c;
    }
}

QString standardBullet(int level) {
    static const char16_t bullets[] = {0x2022, 0x25E6, 0x25AA};
    // The bullets repeat every three levels (level 4 gives ◦), and a negative level is read as
    // level 0.
    return QString(QChar(bullets[std::max(level, 0) % 3]));
}

void ListNumbering::indexLists() {
    // Starts where the last call stopped; try_emplace keeps the first list of an id that appears
    // twice.
    for (; m_indexed < lists.size(); ++m_indexed)
        m_byId.try_emplace(lists[m_indexed].id, m_indexed);
}

const ListDefinition* ListNumbering::find(int override) const {
    const auto it = overrides.find(override);
    if (it == overrides.end())
        return nullptr;
    const auto list = m_byId.find(it->second);
    // A list without levels counts as unknown, so nextLabel can always index levels[0] after
    // clamping.
    if (list == m_byId.end() || list->second >= lists.size() || lists[list->second].levels.empty())
        return nullptr;
    return &lists[list->second];
}

bool ListNumbering::knows(int override) const {
    return find(override) != nullptr;
}

QString ListNumbering::nextLabel(int override, int level) {
    const ListDefinition* list = find(override);
    if (!list)
        return {};
    // Clamped to the levels the list defines, then to the nine counters kept per override.
    level = std::clamp(level, 0, int(list->levels.size()) - 1);
    level = std::min(level, kListLevels - 1);
    // Counters are keyed by the override, not the list id, so two overrides of one list count
    // apart.
    auto inserted = m_counters.try_emplace(override);
    std::array<int, kListLevels>& counters = inserted.first->second;
    if (inserted.second)
        counters.fill(0);

    const ListLevel& current = list->levels[size_t(level)];
    // Zero means not counted yet: with startAt 3, the first paragraph shows 3 and the next 4.
    counters[size_t(level)] = counters[size_t(level)] == 0 ? current.startAt : nextNumber(counters[size_t(level)]);
    // Deeper levels restart unless they are marked noRestart; levels the list does not define are
    // always reset.
    for (int deeper = level + 1; deeper < kListLevels; ++deeper) {
        if (deeper >= int(list->levels.size()) || !list->levels[size_t(deeper)].noRestart)
            counters[size_t(deeper)] = 0;
    }

    QString label;
    if (current.format == Bullet) {
        label = standardBullet(level);
    } else {
        for (const char32_t c : current.text) {
            // Code points 0 to 8 are replaced by level numbers: text {0, '.', 1} at level 1 with
            // counters 2 and 3 gives "2.3". Placeholders for deeper or undefined levels are
            // dropped.
            if (c < char32_t(kListLevels)) {
                const int which = int(c);
                if (which > level || which >= int(list->levels.size()))
                    continue;
                const ListLevel& numbered = list->levels[size_t(which)];
                // A shallower level not counted yet shows its start value.
                const int value = counters[size_t(which)] == 0 ? numbered.startAt : counters[size_t(which)];
                label +=
                    formatListNumber(value, current.legal && numbered.format != Bullet ? Decimal : numbered.format);
            } else {
                const char32_t shown = bulletCharacter(c);
                label += QString::fromUcs4(&shown, 1);
            }
        }
    }
    // A label with no characters gets no separator either.
    if (label.isEmpty())
        return {};
    if (current.follow == 0)
        label += QLatin1Char('\t');
    else if (current.follow == 1)
        label += QLatin1Char(' ');
    return label;
}

QString ListNumbering::nextLabel(const OldListDefinition& list) {
    switch (list.kind) {
    case OldListDefinition::Continued:
        return {};
    case OldListDefinition::Bulleted:
        return standardBullet(0) + QLatin1Char('\t');
    case OldListDefinition::Numbered:
        break;
    }
    // The count goes on only for the same definition as the last numbered paragraph; bulleted and
    // continued paragraphs leave m_lastOld alone, so they do not break it.
    m_oldCounter = list == m_lastOld && m_oldCounter > 0 ? nextNumber(m_oldCounter) : list.startAt;
    m_lastOld = list;
    return list.before + formatListNumber(m_oldCounter, list.format) + list.after + QLatin1Char('\t');
}

} // namespace rtf::detail
