#pragma once
// The steps of UTF-8 decoding that a file's text and a file's key share.
#include <QByteArrayView>
#include <QtEndian>
#include <QtGlobal>

namespace platform::utf8 {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// Where no valid UTF-8 sequence can reach: one code point per stray byte value.
constexpr char16_t kStrayByteBase = 0xDC00;

inline bool isContinuation(uchar byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at p (1 to 4), or 0 when the byte at p
// starts none: overlongs, encoded surrogates, code points beyond U+10FFFF and
// truncated sequences are all refused.
inline int wellFormedLength(const uchar* p, const uchar* end) {
    const uchar lead = p[0];
    if (lead < 0x80) return 1;
    const qsizetype available = end - p;
    if (lead >= 0xC2 && lead <= 0xDF)
        return available >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (available < 3) return 0;
        const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
        const uchar high = lead == 0xED ? 0x9F : 0xBF;
        return p[1] >= low && p[1] <= high && isContinuation(p[2]) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (available < 4) return 0;
        const uchar low = lead == 0xF0 ? 0x90 : 0x80;
        const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
        return p[1] >= low && p[1] <= high && isContinuation(p[2]) && isContinuation(p[3]) ? 4 : 0;
    }
    return 0;
}

// Decodes the well-formed sequence of length bytes at p into out (room for two units).
// Returns the units written.
inline int decodeWellFormed(const uchar* p, int length, char16_t* out) {
    char32_t codePoint;
    switch (length) {
    case 1: codePoint = p[0]; break;
    case 2: codePoint = char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F); break;
    case 3: codePoint = char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F); break;
    default:
        codePoint = char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
                    (p[3] & 0x3F);
    }
    if (codePoint < 0x10000) {
        out[0] = char16_t(codePoint);
        return 1;
    }
    out[0] = char16_t(0xD7C0 + (codePoint >> 10));
    out[1] = char16_t(0xDC00 + (codePoint & 0x3FF));
    return 2;
}

// Decodes the character at p (p < end) into out (room for two units): a well-formed
// sequence, or the byte at p as a stray byte. Returns the bytes taken and sets units.
inline int decodeCharacter(const uchar* p, const uchar* end, char16_t* out, int& units) {
    const int length = wellFormedLength(p, end);
    if (length == 0) {
        out[0] = char16_t(kStrayByteBase + p[0]);
        units = 1;
        return 1;
    }
    units = decodeWellFormed(p, length, out);
    return length;
}

// Eight bytes, the first in the lowest byte of the word.
inline quint64 loadEightBytes(const uchar* p) { return qFromLittleEndian<quint64>(p); }

constexpr quint64 kEachByte(quint64 byte) { return byte * 0x0101010101010101ull; }

// 0x80 in each byte of word that equals byte, 0 elsewhere.
inline quint64 bytesEqualTo(quint64 word, uchar byte) {
    const quint64 diff = word ^ kEachByte(byte);
    return ~(((diff & kEachByte(0x7F)) + kEachByte(0x7F)) | diff | kEachByte(0x7F));
}

// 0x80 in each byte that does not stand for one unit as it is: beyond ASCII, CR or LF.
inline quint64 specialBytes(quint64 word) {
    return (word & kEachByte(0x80)) | bytesEqualTo(word, '\r') | bytesEqualTo(word, '\n');
}

// The four bytes of the word's low half, each widened to a UTF-16 unit (first one lowest).
inline quint64 widenFourBytes(quint64 four) {
    four = (four | four << 16) & 0x0000FFFF0000FFFFull;
    return (four | four << 8) & 0x00FF00FF00FF00FFull;
}

}  // namespace platform::utf8
