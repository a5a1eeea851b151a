/*
 * Turns RTF charset numbers and Windows code page numbers into byte-to-Unicode decoders. A
 * CodePageDecoder fills a 256-entry single-byte table when it is built, asking iconv about each
 * byte. Bytes that iconv reports as incomplete become lead bytes, and for such pages the decoder
 * keeps the iconv handle and decodes pairs on demand into a 65536-slot cache. The symbol and UTF-8
 * pages are filled without iconv. CodePageCache maps unlisted numbers to 1252 and keeps one
 * decoder for each code page.
 */
#include "rtf/CodePages.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace rtf::detail {

namespace {

constexpr int kFallbackCodePage = 1252;

// The converter name the C library knows a Windows code page by, or nullptr when it knows none.
const char* converterName(int codePage, char* buffer, size_t size) {
    // These pages go by names other than "CP" plus the number.
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 10007:
        return "MAC-CYRILLIC";
    case 10029:
        return "MAC-CENTRALEUROPE";
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    default:
        break;
    }
    // 28591 to 28599 become ISO-8859-1 to -9, so 28595 gives "ISO-8859-5"; 28605 is -15 and falls
    // outside this arithmetic.
    if (codePage >= 28591 && codePage <= 28599) {
        std::snprintf(buffer, size, "ISO-8859-%d", codePage - 28590);
        return buffer;
    }
    if (codePage == 28605)
        return "ISO-8859-15";
    // 1252 gives "CP1252"; whether iconv knows the name is only learned at iconv_open.
    if (codePage > 0 && codePage < 100000) {
        std::snprintf(buffer, size, "CP%d", codePage);
        return buffer;
    }
    return nullptr;
}

iconv_t openConverter(int codePage) {
    char buffer[32];
    const char* name = converterName(codePage, buffer, sizeof buffer);
    if (!name)
        return reinterpret_cast<iconv_t>(-1);
    // UTF-32LE makes every character exactly four output bytes, which decodeOne assembles; a
    // failed iconv_open gives the same (iconv_t)-1 as an unknown name.
    return iconv_open("UTF-32LE", name);
}

enum class Decoded { Ok, Incomplete, Invalid };

// Decodes `length` bytes as exactly one character.
Decoded decodeOne(iconv_t converter, const unsigned char* bytes, size_t length, char32_t& result) {
    // Without this reset, a shift or a held-back letter from the previous call could leak into
    // this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // back to the initial shift state
    // Copied into a writable array because iconv takes its input as char**.
    char input[2] = {static_cast<char>(bytes[0]), length > 1 ? static_cast<char>(bytes[1]) : '\0'};
    unsigned char output[8] = {};
    char* in = input;
    size_t inLeft = length;
    char* out = reinterpret_cast<char*>(output);
    size_t outLeft = sizeof output;
    size_t status = iconv(converter, &in, &inLeft, &out, &outLeft);
    // EINVAL means the input ended mid-sequence; for a single byte, that marks a lead byte.
    if (status == static_cast<size_t>(-1) && errno == EINVAL)
        return Decoded::Incomplete;
    if (status != static_cast<size_t>(-1) && outLeft == sizeof output) {
        // Code pages with combining marks (1255, 1258) hold a letter back until they know what follows it.
        status = iconv(converter, nullptr, nullptr, &out, &outLeft);
    }
    // Exactly one character is accepted: all input consumed and four bytes out. A byte that yields
    // a letter plus a mark (eight bytes) is Invalid.
    if (status == static_cast<size_t>(-1) || inLeft != 0 || sizeof output - outLeft != 4)
        return Decoded::Invalid;
    // Little-endian: output bytes AC 20 00 00 give U+20AC.
    result = char32_t(output[0]) | char32_t(output[1]) << 8 | char32_t(output[2]) << 16 | char32_t(output[3]) << 24;
    return Decoded::Ok;
}

} // namespace

// Any charset not listed here takes the document's ansiCodePage; charset 204, for example, gives
// 1251.
int codePageForCharset(int charset, int ansiCodePage) {
    switch (charset) {
    case 0: // ANSI: Western, whatever the document's own code page
        return 1252;
    case 2:
        return kSymbolCodePage;
    case 77:
        return 10000;
    case 78:
        return 932;
    case 79:
        return 949;
    case 80:
        return 936;
    case 81:
        return 950;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
    case 181:
        return 1255;
    case 178:
    case 179:
    case 180:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return ansiCodePage;
    }
}

CodePageDecoder::CodePageDecoder(int codePage) : m_codePage(codePage) {
    // The symbol and UTF-8 paths rely on this ASCII default: symbol keeps it below 0x20, and UTF-8
    // keeps all of it.
    for (int b = 0; b < 128; ++b)
        m_single[b] = char32_t(b);
    if (codePage == kSymbolCodePage) {
        // Symbol fonts draw their own glyphs for every byte; word processors keep such text in the private use area
        // so that it stays tied to the font.
        m_asciiIdentity = false;
        // Byte 0x41 becomes U+F041.
        for (int b = 0x20; b < 256; ++b)
            m_single[b] = char32_t(0xF000 + b);
        return;
    }
    if (codePage == kUtf8CodePage) {
        for (int b = 128; b < 256; ++b)
            m_single[b] = kReplacement; // no byte above 127 is a character of its own
        return;
    }
    // An unknown or unopenable page falls back to 1252, and m_codePage records the page actually
    // used.
    iconv_t converter = openConverter(codePage);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        m_codePage = kFallbackCodePage;
        converter = openConverter(kFallbackCodePage);
    }
    // If even 1252 cannot be opened, bytes above 127 map to the same code point, as ISO-8859-1
    // would.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        for (int b = 128; b < 256; ++b)
            m_single[b] = char32_t(b);
        return;
    }
    bool doubleByte = false;
    // Bytes below 128 are also asked about, so a page whose low half differs from ASCII clears
    // m_asciiIdentity.
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        char32_t c = 0;
        switch (decodeOne(converter, &byte, 1, c)) {
        case Decoded::Ok:
            m_single[b] = c;
            if (b < 128 && c != char32_t(b))
                m_asciiIdentity = false;
            break;
        case Decoded::Incomplete:
            m_lead[b] = true;
            m_single[b] = kReplacement;
            doubleByte = true;
            break;
        case Decoded::Invalid:
            // A byte the page does not define stays ASCII below 128 and becomes the replacement
            // above it.
            m_single[b] = b < 128 ? char32_t(b) : kReplacement;
            break;
        }
    }
    // The handle is kept only when some lead byte was seen; single-byte pages close it here, and
    // pair() then returns the replacement.
    if (doubleByte) {
        // Indexed by lead<<8|trail; 0 marks a slot not yet decoded, which is why a pair that
        // decodes to U+0000 is stored as the replacement.
        m_pairs.assign(65536, 0);
        m_converter = converter;
    } else {
        iconv_close(converter);
    }
}

CodePageDecoder::~CodePageDecoder() {
    if (m_converter)
        iconv_close(static_cast<iconv_t>(m_converter));
}

// The lead byte is not checked against m_lead; any pair is decoded through iconv.
char32_t CodePageDecoder::pair(unsigned char lead, unsigned char trail) {
    if (!m_converter)
        return kReplacement;
    // Lead 0x82 with trail 0xA0 uses slot 0x82A0.
    char32_t& slot = m_pairs[size_t(lead) << 8 | trail];
    if (slot == 0) {
        const unsigned char bytes[2] = {lead, trail};
        char32_t c = 0;
        slot = decodeOne(static_cast<iconv_t>(m_converter), bytes, 2, c) == Decoded::Ok && c != 0 ? c : kReplacement;
    }
    return slot;
}

namespace {

// The code pages documents use. Any other number reads as 1252, without asking the C library about it, so that a
// file naming thousands of code pages costs no more than one naming one.
int knownCodePage(int codePage) {
    switch (codePage) {
    case kSymbolCodePage:
    case kUtf8CodePage:
    case 437:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
    case 1361:
    case 10000:
    case 10007:
    case 10029:
    case 20127:
    case 20866:
    case 21866:
    case 28591:
    case 28592:
    case 28593:
    case 28594:
    case 28595:
    case 28596:
    case 28597:
    case 28598:
    case 28599:
    case 28605:
        return codePage;
    default:
        return kFallbackCodePage;
    }
}

} // namespace

CodePageDecoder& CodePageCache::get(int codePage) {
    // Normalising first makes every unlisted number share the one 1252 decoder.
    codePage = knownCodePage(codePage);
    auto it = m_decoders.find(codePage);
    if (it == m_decoders.end())
        it = m_decoders.emplace(codePage, std::make_unique<CodePageDecoder>(codePage)).first;
    return *it->second;
}

} // namespace rtf::detail
