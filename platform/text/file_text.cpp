#include "platform/text/file_text.h"

#include "platform/text/ansi_code_page.h"
#include "platform/app_error.h"
#include "platform/text/readable_file.h"
#include "platform/text/utf8_sequence.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <optional>

namespace platform {

namespace {

using utf8::loadEightBytes;
using utf8::specialBytes;

// The eight bytes of word, each widened to a UTF-16 unit, written to out[0..7].
void storeAsUnits(quint64 word, char16_t* out) {
    qToLittleEndian<quint64>(utf8::widenFourBytes(word & 0xFFFFFFFFull), out);
    qToLittleEndian<quint64>(utf8::widenFourBytes(word >> 32), out + 4);
}

// Bytes to the file text in one walk: plain ASCII eight bytes at a time, line breaks as
// CR LF, every other character through decodeCharacter(p, end, out, units), which writes
// its units (two at most) and returns the bytes it took, or 0 to refuse the whole text.
template <typename DecodeCharacter>
std::optional<QString> decodeBytes(QByteArrayView bytes, DecodeCharacter decodeCharacter) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = p + bytes.size();
    // A step writes at most eight units. Mail text rarely needs more units than bytes;
    // when it does (many lone LF), the text grows once to the most the rest can need.
    constexpr qsizetype kStepUnits = 8;
    QString text(bytes.size() + kStepUnits, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype units = 0;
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
            out[units++] = u'\r';
            out[units++] = u'\n';
            p += byte == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
            continue;
        }
        int written = 0;
        const int length = decodeCharacter(p, end, out + units, written);
        if (length == 0) return std::nullopt;
        units += written;
        p += length;
    }
    text.truncate(units);
    // Texts mostly of multi-byte characters would keep much unused room.
    if (text.capacity() - units > units / 4 + kStepUnits) text.squeeze();
    return text;
}

// UTF-8 after a mark: each byte outside a well-formed sequence is kept as U+DC00 + byte,
// so that the decoding never merges two different byte strings.
QString decodeUtf8KeepingStrayBytes(QByteArrayView bytes) { return *decodeBytes(bytes, utf8::decodeCharacter); }

// UTF-8 without mark: no text at all at the first byte outside a well-formed sequence.
std::optional<QString> decodeValidUtf8(QByteArrayView bytes) {
    return decodeBytes(bytes, [](const uchar* p, const uchar* end, char16_t* out, int& units) {
        const int length = utf8::wellFormedLength(p, end);
        if (length > 0) units = utf8::decodeWellFormed(p, length, out);
        return length;
    });
}

// A code page of one character per byte, through its table.
QString decodeSingleBytes(QByteArrayView bytes, const ByteCharacters& characters) {
    return *decodeBytes(bytes, [&characters](const uchar* p, const uchar*, char16_t* out, int& units) {
        *out = characters[*p];
        units = 1;
        return 1;
    });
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
    if (oddByte) out[units] = char16_t(utf8::kStrayByteBase + uchar(bytes.back()));
    return text;
}

// CR LF stays; a lone CR or lone LF becomes CR LF. Returns the text untouched (no
// copy) when it holds no lone break, as files written on Windows do. (The walk over
// bytes does the same on its own.)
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

EOutOfResources capacityError() { return EOutOfResources(QStringLiteral("Le texte dépasse la capacité du mémo")); }

void requireCapacity(qint64 size) {
    if (size > kTextCapacityBytes) throw capacityError();
}

// The whole file, refused once it passes the capacity, whatever its size was on opening.
QByteArray readWhole(ReadableFile& file) {
    requireCapacity(file.size());
    // One byte more than the size: the read that finds the end needs no more room.
    QByteArray bytes(qsizetype(file.size()) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // The file has grown since it was opened.
            requireCapacity(filled);
            bytes.resize(qsizetype(std::min<qint64>(2 * filled, kTextCapacityBytes + 1)));
        }
        const qsizetype count = file.read(bytes.data() + filled, bytes.size() - filled);
        if (count == 0) break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

}  // namespace

QString decodeFileText(const QByteArray& bytes) {
    if (bytes.startsWith(utf8::kByteOrderMark)) return decodeUtf8KeepingStrayBytes(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE")) return withCrLfBreaks(decodeUtf16(QByteArrayView(bytes).sliced(2), false));
    if (bytes.startsWith("\xFE\xFF")) return withCrLfBreaks(decodeUtf16(QByteArrayView(bytes).sliced(2), true));
    if (std::optional<QString> text = decodeValidUtf8(bytes)) return *std::move(text);
    const int codePage = userAnsiCodePage();
    if (const ByteCharacters* characters = singleByteCharacters(codePage)) return decodeSingleBytes(bytes, *characters);
    return withCrLfBreaks(decodeAnsi(bytes, codePage));
}

void requireLoadableText(const QString& path) {
    ReadableFile file(path);
    requireCapacity(file.size());
}

QString readFileText(const QString& path, FileStamp* stamp) {
    ReadableFile file(path);
    if (stamp) *stamp = file.stamp();
    return decodeFileText(readWhole(file));
}

}  // namespace platform
