/*
 * Converts between code page 1252 bytes and UTF-16 through one 256-entry table that is filled at
 * compile time. Bytes 0x80 to 0x9F take their characters from kHigh, and every other byte maps to
 * the code point of the same value. Decoding widens sixteen bytes at a time where SSE2 is
 * available and patches only the flagged bytes from the table. Encoding tests the direct ranges
 * first and searches the 32 kHigh entries only for other characters. isValidUtf8 is separate: it
 * checks well-formed UTF-8 by hand.
 */
#include "codepage.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Being constexpr, the table costs nothing at run time. Index i takes kHigh[i - 0x80] when i is in
// 0x80..0x9F, and i itself otherwise: 0x41 gives U+0041 and 0xE9 gives U+00E9.
constexpr std::array<char16_t, 256> makeTable()
{
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = (i >= 0x80 && i < 0xA0) ? kHigh[i - 0x80] : char16_t(i);
    return t;
}

constexpr std::array<char16_t, 256> kTable = makeTable();

} // namespace

namespace Cp1252 {

QChar toUnicode(unsigned char byte)
{
    return QChar(kTable[byte]);
}

QString toUnicode(const char *data, qsizetype size)
{
    // Each byte yields exactly one UTF-16 unit, so the result has size units. Leaving them
    // uninitialized is fine because every unit is written below.
    QString out(size, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *src = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
#ifdef __SSE2__
    // Every byte but 0x80 to 0x9F is its own character (ASCII and Latin-1): sixteen bytes
    // are widened at once, and only those few bytes are then looked up in the table.
    const __m128i zero = _mm_setzero_si128();
    // As signed bytes, 0x80 to 0x9F are exactly those below 0xA0 (-96).
    const __m128i firstLatin1 = _mm_set1_epi8(char(0xA0));
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + 8), _mm_unpackhi_epi8(bytes, zero));
        // Bit k of the mask is set for each lane k that needs the table, and only those lanes are
        // patched. For example, a mask of 0b100 rewrites dst[i + 2] alone.
        unsigned special = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, firstLatin1)));
        while (special != 0) {
            const int k = __builtin_ctz(special);
            dst[i + k] = kTable[src[i + k]];
            // Clearing the lowest set bit patches each flagged lane exactly once.
            special &= special - 1;
        }
    }
#endif
    // Handles the tail of fewer than sixteen bytes, or the whole input when SSE2 is missing.
    for (; i < size; ++i)
        dst[i] = kTable[src[i]];
    return out;
}

bool equals(const char *data, qsizetype size, const QString &text)
{
    // One byte always gives one unit, so different sizes can never match. No table entry is a
    // surrogate, so text that holds a surrogate pair never matches either.
    if (text.size() != size)
        return false;
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.utf16());
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < size; ++i) {
        if (kTable[bytes[i]] != chars[i])
            return false;
    }
    return true;
}

int fromUnicode(char16_t ch)
{
    // Characters below 0x80 and from 0xA0 to 0xFF are their own bytes. Any other character,
    // including one in 0x80..0x9F, is encodable only if the search below finds it in kHigh.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch)
            return 0x80 + i;
    return -1;
}

qsizetype firstUnencodable(const QString &text)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (s[i] >= 0x80 && fromUnicode(s[i]) < 0)
            return i;
    return -1;
}

QByteArray fromUnicode(const QString &text, bool *ok)
{
    // Each unit gives at most one byte, and a surrogate pair gives a single '?', so text.size()
    // bounds the output and truncate trims what is unused.
    QByteArray out(text.size(), Qt::Uninitialized);
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    char *dst = out.data();
    qsizetype n = 0;
    bool good = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = s[i];
        if (c < 0x80) {
            dst[n++] = char(c);
            continue;
        }
        int b = fromUnicode(c);
        if (b < 0) {
            good = false;
            b = '?';
            // A surrogate pair stands for one character: one '?' for it.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(s[i + 1]))
                ++i;
        }
        dst[n++] = char(b);
    }
    out.truncate(n);
    if (ok)
        *ok = good;
    return out;
}

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) { ++i; continue; }
        int len;
        unsigned min;
        unsigned cp;
        // The lead byte's high bits give the length of the sequence and the smallest code point
        // that length may carry. A stray continuation byte or a byte from F8 to FF as a lead is
        // invalid.
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
        else return false;
        // A sequence that runs past the end of the bytes is incomplete.
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses overlong forms, code points beyond U+10FFFF and surrogate code points. For
        // example, C0 80 decodes to 0, which is below the minimum of 0x80 for two bytes.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

} // namespace Cp1252
