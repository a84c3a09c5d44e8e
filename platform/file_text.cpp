#include "platform/file_text.h"

#include "platform/app_error.h"

#include <QFile>
#include <QtEndian>

#include <bit>

namespace platform {

namespace {

// Where no valid UTF-8 sequence can reach: one code point per stray byte value.
constexpr char16_t kStrayByteBase = 0xDC00;
constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

bool isContinuation(uchar byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at p (1 to 4), or 0 when the byte at p
// starts none: overlongs, encoded surrogates, code points beyond U+10FFFF and
// truncated sequences are all refused.
int wellFormedLength(const uchar* p, const uchar* end) {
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

// Eight bytes, the first in the lowest byte of the word.
quint64 loadEightBytes(const uchar* p) { return qFromLittleEndian<quint64>(p); }

constexpr quint64 kEachByte(quint64 byte) { return byte * 0x0101010101010101ull; }

// 0x80 in each byte of word that equals byte, 0 elsewhere.
quint64 bytesEqualTo(quint64 word, uchar byte) {
    const quint64 diff = word ^ kEachByte(byte);
    return ~(((diff & kEachByte(0x7F)) + kEachByte(0x7F)) | diff | kEachByte(0x7F));
}

// 0x80 in each byte that does not decode to one unit as it is: beyond ASCII, CR or LF.
quint64 specialBytes(quint64 word) {
    return (word & kEachByte(0x80)) | bytesEqualTo(word, '\r') | bytesEqualTo(word, '\n');
}

// The eight bytes of word, each widened to a UTF-16 unit, written to out[0..7].
void storeAsUnits(quint64 word, char16_t* out) {
    auto widenFour = [](quint64 four) {
        four = (four | four << 16) & 0x0000FFFF0000FFFFull;
        return (four | four << 8) & 0x00FF00FF00FF00FFull;
    };
    qToLittleEndian<quint64>(widenFour(word & 0xFFFFFFFFull), out);
    qToLittleEndian<quint64>(widenFour(word >> 32), out + 4);
}

char32_t decodeSequence(const uchar* p, int length) {
    switch (length) {
    case 2: return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3: return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    default:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
               (p[3] & 0x3F);
    }
}

// UTF-8 bytes to the file text in one walk: line breaks as CR LF, each byte outside a
// well-formed sequence as U+DC00 + byte (so the decoding never merges two different byte
// strings).
QString decodeUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = p + bytes.size();
    // A step writes at most eight units. Mail text rarely needs more units than bytes;
    // when it does (many lone LF), the text grows once to the most the rest can need.
    constexpr qsizetype kStepUnits = 8;
    QString text(bytes.size() + kStepUnits, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype units = 0;
    auto put = [&](char16_t unit) { out[units++] = unit; };
    while (p < end) {
        if (text.size() - units < kStepUnits) {
            text.resize(units + 2 * (end - p) + kStepUnits);
            out = reinterpret_cast<char16_t*>(text.data());
        }
        if (end - p >= 8) {
            // Widens all eight bytes and keeps those before the first special one.
            const quint64 block = loadEightBytes(p);
            const quint64 special = specialBytes(block);
            storeAsUnits(block, out + units);
            const int plain = special == 0 ? 8 : std::countr_zero(special) / 8;
            units += plain;
            p += plain;
            if (plain == 8) continue;
        }
        const uchar byte = *p;
        if (byte == '\r' || byte == '\n') {
            put(u'\r');
            put(u'\n');
            p += byte == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
            continue;
        }
        const int length = wellFormedLength(p, end);
        if (length == 0) {
            put(char16_t(kStrayByteBase + byte));
            ++p;
        } else if (length == 1) {
            put(byte);
            ++p;
        } else {
            const char32_t codePoint = decodeSequence(p, length);
            if (codePoint < 0x10000) {
                put(char16_t(codePoint));
            } else {
                put(char16_t(0xD7C0 + (codePoint >> 10)));
                put(char16_t(0xDC00 + (codePoint & 0x3FF)));
            }
            p += length;
        }
    }
    text.truncate(units);
    // Texts mostly of multi-byte characters would keep much unused room.
    if (text.capacity() - units > units / 4 + kStepUnits) text.squeeze();
    return text;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian) {
    const qsizetype units = bytes.size() / 2;
    const bool oddByte = bytes.size() % 2 != 0;
    QString text(units + (oddByte ? 1 : 0), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    const char* in = bytes.data();
    if (bigEndian)
        qFromBigEndian<char16_t>(in, units, out);
    else
        qFromLittleEndian<char16_t>(in, units, out);
    if (oddByte) out[units] = char16_t(kStrayByteBase + uchar(bytes.back()));
    return text;
}

// CR LF stays; a lone CR or lone LF becomes CR LF. Returns the text untouched (no
// copy) when it holds no lone break, as files written on Windows do. (The UTF-8 walk
// does the same on its own.)
QString withCrLfBreaks(const QString& text) {
    const auto* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    qsizetype loneBreaks = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = s[i];
        if (c > u'\r') continue;
        if (c == u'\r') {
            if (i + 1 < size && s[i + 1] == u'\n')
                ++i;
            else
                ++loneBreaks;
        } else if (c == u'\n') {
            ++loneBreaks;
        }
    }
    if (loneBreaks == 0) return text;

    QString result(size + loneBreaks, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = s[i];
        if (c == u'\r' || c == u'\n') {
            *out++ = u'\r';
            *out++ = u'\n';
            if (c == u'\r' && i + 1 < size && s[i + 1] == u'\n') ++i;
        } else {
            *out++ = c;
        }
    }
    return result;
}

EFOpenError openError(const QString& path, const QString& reason) {
    return EFOpenError("Impossible d'ouvrir le fichier \"" + path + "\". " + reason);
}

}  // namespace

QString decodeFileText(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Mark)) return decodeUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE")) return withCrLfBreaks(decodeUtf16(QByteArrayView(bytes).sliced(2), false));
    if (bytes.startsWith("\xFE\xFF")) return withCrLfBreaks(decodeUtf16(QByteArrayView(bytes).sliced(2), true));
    return decodeUtf8(bytes);
}

QString readFileText(const QString& path) {
    QFile file(path);  // refuses a folder too
    if (!file.open(QIODevice::ReadOnly)) throw openError(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw openError(path, file.errorString());
    return decodeFileText(bytes);
}

}  // namespace platform
