#pragma once

// The byte-level syntax of RTF, shared by the reader, its up-front check of the whole file and its fast skipping of
// groups it does not render. Everything here works on a byte range and never allocates.

#include <QString>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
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

#if defined(__SSE2__)
// One bit for each of the 16 bytes at `p` that is a brace or a backslash or, with `controls`, a byte below 0x20.
inline unsigned syntaxMask(const char* p, bool controls) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('{')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}'))),
                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
    if (controls)
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(char(0xE0))), _mm_setzero_si128()));
    return unsigned(_mm_movemask_epi8(hits));
}
#endif

// The first byte at or after `p` that is a brace or a backslash, or `end`. These bytes are rare in text, so 16 bytes
// are tested at a time where the processor allows.
inline const char* findGroupSyntax(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16)
        if (const unsigned mask = syntaxMask(p, false))
            return p + __builtin_ctz(mask);
#endif
    while (p < end && *p != '{' && *p != '}' && *p != '\\')
        ++p;
    return p;
}

// The first byte at or after `p` that ends a stretch of text: a control byte (line ends are not text in RTF), a
// brace or a backslash; or `end`.
inline const char* findTextEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16)
        if (const unsigned mask = syntaxMask(p, true))
            return p + __builtin_ctz(mask);
#endif
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == '{' || c == '}' || c == '\\')
            break;
        ++p;
    }
    return p;
}

// The first byte at or after `p` above 127, or `end`.
inline const char* findNonAscii(const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        if (mask)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return p;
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
    // What one syntax byte at `q` does: the walk goes on, goes on from `p`, or ends with `result`.
    enum class Step { Next, Jump, Done };
    ScanResult result;
    auto step = [&](const char* q) -> Step {
        if (*q == '{') {
            if (++depth > kMaxNesting) {
                result = {ScanError::TooDeep, q + 1};
                return Step::Done;
            }
            return Step::Next;
        }
        if (*q == '}') {
            if (--depth < stopDepth) {
                result = {ScanError::None, q + 1};
                return Step::Done;
            }
            return Step::Next;
        }
        // A backslash: an escaped byte is passed over, and the data of a \bin word too.
        if (q + 1 == end) {
            result = {ScanError::None, end};
            return Step::Done;
        }
        if (!isLetter(static_cast<unsigned char>(q[1]))) {
            p = q + 2;
            return Step::Jump;
        }
        if (end - q >= 4 && q[1] == 'b' && q[2] == 'i' && q[3] == 'n' &&
            (end - q == 4 || !isLetter(static_cast<unsigned char>(q[4])))) {
            ControlWord word;
            const char* data = scanControlWord(q + 1, end, word);
            const int64_t length = binaryLength(word);
            if (length > end - data) {
                result = {ScanError::BinaryPastEnd, data};
                return Step::Done;
            }
            p = data + length;
            return Step::Jump;
        }
        return Step::Next; // a control word: its letters and digits are no syntax
    };
#if defined(__SSE2__)
    while (end - p >= 16) {
        unsigned mask = syntaxMask(p, false);
        const char* block = p;
        p += 16;
        while (mask) {
            const int i = __builtin_ctz(mask);
            mask &= mask - 1;
            const Step next = step(block + i);
            if (next == Step::Done)
                return result;
            if (next == Step::Jump) {
                if (p - block >= 16) // what was passed over ends in a later block
                    break;
                mask &= ~0u << (p - block); // passed over within this block
                p = block + 16;
            }
        }
    }
#endif
    while (p < end) {
        const char* q = findGroupSyntax(p, end);
        if (q == end)
            break;
        p = q + 1;
        if (step(q) == Step::Done)
            return result;
    }
    return {ScanError::None, end};
}

// The first byte at or after `p` that is not a space, a tab or a line end, or `end`.
inline const char* skipWhiteSpace(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
        ++p;
    return p;
}

// Finds the `{\rtf` that starts an RTF file, allowing a byte-order mark and white space before it, and white space
// between the brace and `\rtf`. Returns the brace, or nullptr when the data does not start that way.
inline const char* findRtfStart(const char* p, const char* end) {
    if (end - p >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
        static_cast<unsigned char>(p[2]) == 0xBF)
        p += 3;
    p = skipWhiteSpace(p, end);
    if (p == end || *p != '{')
        return nullptr;
    const char* word = skipWhiteSpace(p + 1, end);
    if (end - word < 4 || std::string_view(word, 4) != "\\rtf")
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
