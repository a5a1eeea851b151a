#pragma once

// The byte-level syntax of RTF, shared by the reader, its up-front check of the whole file and its fast skipping of
// groups it does not render. Everything here works on a byte range and never allocates.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace rtf::detail {

// Groups nested deeper than this make the file unreadable. Real files stay far below it (the deepest one we have seen
// nests 2,714 groups); the limit only bounds the memory a hostile file can make the reader use.
inline constexpr int kMaxNesting = 20000;

// Control word names longer than this are cut; the RTF format itself allows 32 letters.
inline constexpr int kMaxWordLength = 32;

inline bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

inline int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A control word: `\name` with an optional signed number, and its space delimiter consumed.
struct ControlWord {
    std::string_view name;
    bool hasParameter = false;
    int parameter = 0;
};

// Reads the control word whose first letter is at `p` (just after the backslash). Returns the position after it.
inline const char* scanControlWord(const char* p, const char* end, ControlWord& word) {
    const char* nameStart = p;
    while (p < end && isLetter(static_cast<unsigned char>(*p)))
        ++p;
    word.name =
        std::string_view(nameStart, static_cast<size_t>(std::min<std::ptrdiff_t>(p - nameStart, kMaxWordLength)));
    word.hasParameter = false;
    word.parameter = 0;
    bool negative = false;
    if (p < end && *p == '-' && p + 1 < end && isDigit(static_cast<unsigned char>(p[1]))) {
        negative = true;
        ++p;
    }
    if (p < end && isDigit(static_cast<unsigned char>(*p))) {
        word.hasParameter = true;
        int64_t value = 0;
        while (p < end && isDigit(static_cast<unsigned char>(*p))) {
            if (value <= std::numeric_limits<int>::max())
                value = value * 10 + (*p - '0');
            ++p;
        }
        if (negative)
            value = -value;
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min())
            value = std::numeric_limits<int>::min();
        word.parameter = static_cast<int>(value);
    }
    if (p < end && *p == ' ')
        ++p;
    return p;
}

// The number of data bytes a `\bin` word announces (a missing or negative count announces none).
inline int64_t binaryLength(const ControlWord& word) {
    return word.hasParameter && word.parameter > 0 ? word.parameter : 0;
}

// What went wrong when a file cannot be read at all.
enum class ScanError { None, Empty, NotRtf, BinaryPastEnd, TooDeep };

struct ScanResult {
    ScanError error = ScanError::None;
    const char* position = nullptr; // after the group that was scanned, or where the error was found
};

// Walks from `p` (inside a group at nesting `depth`, counted from 1 for the outermost group) to just after the brace
// that closes the group open at `stopDepth`, or to the end of the data when it is missing. Only braces, escapes and
// `\bin` data matter here, so this is the fast path for every group the reader skips and for the check of the
// whole file before reading it.
inline ScanResult scanGroups(const char* p, const char* end, int depth, int stopDepth) {
    while (p < end) {
        const char c = *p++;
        if (c == '{') {
            if (++depth > kMaxNesting)
                return {ScanError::TooDeep, p};
        } else if (c == '}') {
            if (--depth < stopDepth)
                return {ScanError::None, p};
        } else if (c == '\\') {
            if (p == end)
                break;
            if (!isLetter(static_cast<unsigned char>(*p))) {
                ++p; // control symbol, including the escaped braces and backslash
                continue;
            }
            if (end - p >= 3 && p[0] == 'b' && p[1] == 'i' && p[2] == 'n' &&
                (end - p == 3 || !isLetter(static_cast<unsigned char>(p[3])))) {
                ControlWord word;
                p = scanControlWord(p, end, word);
                const int64_t length = binaryLength(word);
                if (length > end - p)
                    return {ScanError::BinaryPastEnd, p};
                p += length;
            }
        }
    }
    return {ScanError::None, end};
}

// Finds the `{\rtf` that starts an RTF file, allowing a byte-order mark and white space before it. Returns nullptr
// when the data does not start that way.
inline const char* findRtfStart(const char* p, const char* end) {
    if (end - p >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
        static_cast<unsigned char>(p[2]) == 0xBF)
        p += 3;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
        ++p;
    if (end - p < 5 || std::string_view(p, 5) != "{\\rtf")
        return nullptr;
    return p;
}

// Checks a whole file before anything is read from it, so that a file that cannot be read leaves the document as it
// was. A file whose groups are left open at the end is not an error: it is read as far as it goes.
inline ScanResult checkFile(const char* begin, const char* end) {
    if (begin == end)
        return {ScanError::Empty, begin};
    const char* start = findRtfStart(begin, end);
    if (!start)
        return {ScanError::NotRtf, begin};
    return scanGroups(start + 1, end, 1, 1);
}

inline QString errorMessage(ScanError error) {
    switch (error) {
    case ScanError::None:
        return {};
    case ScanError::Empty:
        return QStringLiteral("The file is empty.");
    case ScanError::NotRtf:
        return QStringLiteral("The file is not an RTF document.");
    case ScanError::BinaryPastEnd:
        return QStringLiteral("The RTF document is damaged: a block of binary data runs past the end of the file.");
    case ScanError::TooDeep:
        return QStringLiteral("The RTF document is damaged: its groups are nested more than %1 levels deep.")
            .arg(kMaxNesting);
    }
    return {};
}

} // namespace rtf::detail
