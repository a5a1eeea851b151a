#pragma once

// Decoding of the 8-bit text in RTF files: `\'hh` escapes and raw bytes above 127, read in the code page of the
// document (`\ansicpg`) or of the current font (`\fcharset`, `\cpg`).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rtf::detail {

inline constexpr int kSymbolCodePage = 42;  // fonts with \fcharset2: bytes map into the private use area at U+F000
inline constexpr int kUtf8CodePage = 65001; // \ansicpg65001: the reader gathers the bytes of each character itself
inline constexpr char32_t kReplacement = 0xFFFD;

// The Windows code page for an RTF `\fcharset` number; `ansiCodePage` for the charsets that mean "the document's".
int codePageForCharset(int charset, int ansiCodePage);

// One code page's decoding tables. Single bytes are decoded once, up front; the pairs of a double-byte code page
// (932, 936, 949, 950, 1361) are decoded when first met and remembered.
class CodePageDecoder {
public:
    explicit CodePageDecoder(int codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    int codePage() const { return m_codePage; }
    // True when bytes below 128 are ASCII, so plain text can be copied as it is.
    bool asciiIsIdentity() const { return m_asciiIdentity; }
    bool isLeadByte(unsigned char byte) const { return m_lead[byte]; }
    char32_t single(unsigned char byte) const { return m_single[byte]; }
    // The character a lead byte and its trail byte make; kReplacement when the pair means nothing.
    char32_t pair(unsigned char lead, unsigned char trail);

private:
    int m_codePage;
    bool m_asciiIdentity = true;
    bool m_lead[256] = {};
    char32_t m_single[256] = {};
    std::vector<char32_t> m_pairs; // 65,536 entries for double-byte code pages, 0 until decoded
    void* m_converter = nullptr;   // iconv_t, kept open only for double-byte code pages
};

// The decoders one read needs, made on first use.
class CodePageCache {
public:
    CodePageDecoder& get(int codePage);

private:
    std::unordered_map<int, std::unique_ptr<CodePageDecoder>> m_decoders;
};

} // namespace rtf::detail
