#include "platform/text/file_text_key.h"

#include "platform/text/ansi_code_page.h"
#include "platform/text/readable_file.h"
#include "platform/text/utf8_sequence.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>

namespace platform {

namespace {

enum class Encoding { Utf8, Utf8AfterMark, Utf16Le, Utf16Be, Ansi };

// What the first bytes of a file (three, or all when it has fewer) say of its encoding.
struct Start {
    Encoding encoding;
    qsizetype markLength;
};

Start startOf(QByteArrayView first) {
    if (first.startsWith(utf8::kByteOrderMark)) return {Encoding::Utf8AfterMark, 3};
    if (first.startsWith("\xFF\xFE")) return {Encoding::Utf16Le, 2};
    if (first.startsWith("\xFE\xFF")) return {Encoding::Utf16Be, 2};
    return {Encoding::Utf8, 0};
}

// Bytes from p on that are ASCII and no line break.
inline const uchar* endOfPlainAscii(const uchar* p, const uchar* end) {
    for (; end - p >= 8; p += 8) {
        const quint64 special = utf8::specialBytes(utf8::loadEightBytes(p));
        if (special != 0) return p + std::countr_zero(special) / 8;
    }
    while (p < end && *p < 0x80 && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// The key of a text whose bytes, in one encoding, come in pieces; decoded as
// decodeFileText does.
class PieceKeyer {
public:
    PieceKeyer(Encoding encoding, CaseFolding folding) : encoding_(encoding), key_(folding) {
        if (encoding != Encoding::Ansi) return;
        const int codePage = userAnsiCodePage();
        byteCharacters_ = singleByteCharacters(codePage);
        if (!byteCharacters_) bytePairs_.emplace(codePage);
    }

    // Keys the bytes from p on: all of them when last; otherwise all but the start of a
    // character, or of a line break, that the next piece may end. Returns where it
    // stopped, or nullptr at a byte that is not valid UTF-8 in UTF-8 without mark (the
    // whole text is then read in the ANSI code page).
    const uchar* take(const uchar* p, const uchar* end, bool last) {
        switch (encoding_) {
        case Encoding::Utf8:
        case Encoding::Utf8AfterMark: return takeUtf8(p, end, last);
        case Encoding::Utf16Le:
        case Encoding::Utf16Be: return takeUtf16(p, end, last);
        case Encoding::Ansi:
            if (byteCharacters_) return takeSingleBytes(p, end, last);
            bytePairs_->decode(QByteArrayView(p, end - p), last,
                               [this](const char16_t* units, qsizetype count) { addUnits(units, count); });
            return end;
        }
        return end;
    }

    TextKey finish() { return key_.finish(); }

private:
    // Plain ASCII goes to the key in runs, each line break as CR LF, every other character
    // through takeCharacter(p, end), which returns the byte after it, or nullptr to give up.
    template <typename TakeCharacter>
    const uchar* takeBytes(const uchar* p, const uchar* end, bool last, TakeCharacter takeCharacter) {
        static constexpr uchar kLineBreak[] = {'\r', '\n'};
        // A UTF-8 sequence is at most four bytes long; CR LF two.
        const uchar* const whole = last ? end : end - std::min<qsizetype>(end - p, 3);
        while (p < end) {
            const uchar* const run = p;
            p = endOfPlainAscii(p, end);
            key_.addAscii(run, p - run);
            if (p >= whole) break;
            if (*p == '\r' || *p == '\n') {
                key_.addAscii(kLineBreak, 2);
                p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
                continue;
            }
            p = takeCharacter(p, end);
            if (!p) return nullptr;
        }
        return p;
    }

    const uchar* takeUtf8(const uchar* p, const uchar* end, bool last) {
        return takeBytes(p, end, last, [this](const uchar* p, const uchar* end) -> const uchar* {
            const int length = utf8::wellFormedLength(p, end);
            if (length == 0) {
                if (encoding_ == Encoding::Utf8) return nullptr;
                key_.addUnit(char16_t(utf8::kStrayByteBase + *p));
                return p + 1;
            }
            char16_t units[2];
            const int count = utf8::decodeWellFormed(p, length, units);
            for (int i = 0; i < count; ++i)
                key_.addUnit(units[i]);
            return p + length;
        });
    }

    // A code page of one character per byte, through its table.
    const uchar* takeSingleBytes(const uchar* p, const uchar* end, bool last) {
        return takeBytes(p, end, last, [this](const uchar* p, const uchar*) {
            key_.addUnit((*byteCharacters_)[*p]);
            return p + 1;
        });
    }

    // Two bytes a unit; an odd last byte of the file is a stray byte.
    const uchar* takeUtf16(const uchar* p, const uchar* end, bool last) {
        constexpr qsizetype kBlockUnits = 1024;
        char16_t units[kBlockUnits];
        while (end - p >= 2) {
            const qsizetype count = std::min<qsizetype>((end - p) / 2, kBlockUnits);
            if (encoding_ == Encoding::Utf16Be)
                qFromBigEndian<char16_t>(p, count, units);
            else
                qFromLittleEndian<char16_t>(p, count, units);
            addUnits(units, count);
            p += 2 * count;
        }
        if (last && p < end) {
            const char16_t stray = char16_t(utf8::kStrayByteBase + *p++);
            addUnits(&stray, 1);
        }
        return p;
    }

    // Decoded units, each line break as CR LF; plain ASCII goes to the key in runs.
    void addUnits(const char16_t* units, qsizetype count) {
        static constexpr uchar kLineBreak[] = {'\r', '\n'};
        const auto plainAscii = [](char16_t unit) { return unit < 0x80 && unit != u'\r' && unit != u'\n'; };
        qsizetype i = 0;
        if (afterCr_ && count > 0) {
            afterCr_ = false;
            if (units[0] == u'\n') i = 1;  // the CR already gave the break
        }
        while (i < count) {
            const char16_t unit = units[i];
            if (plainAscii(unit)) {
                uchar run[256];
                qsizetype length = 0;
                do {
                    run[length++] = uchar(units[i++]);
                } while (i < count && length < qsizetype(sizeof run) && plainAscii(units[i]));
                key_.addAscii(run, length);
                continue;
            }
            ++i;
            if (unit == u'\r' || unit == u'\n') {
                key_.addAscii(kLineBreak, 2);
                if (unit == u'\r' && i < count && units[i] == u'\n')
                    ++i;
                else
                    afterCr_ = unit == u'\r' && i == count;  // its LF may begin the next block
            } else {
                key_.addUnit(unit);
            }
        }
    }

    const Encoding encoding_;
    CaselessKeyBuilder key_;
    // In the ANSI code page: its table, or the decoder of its byte pairs.
    const ByteCharacters* byteCharacters_ = nullptr;
    std::optional<AnsiDecoder> bytePairs_;
    bool afterCr_ = false;  // the last block ended with a CR: an LF now is part of its break
};

// A small file is read whole in one piece; this much room at least, so that pieces stay
// large should the file grow while it is read.
constexpr qsizetype kSmallestRoom = 4096;

}  // namespace

TextKey fileTextKey(const QByteArray& bytes, CaseFolding folding) {
    const auto* const begin = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const Start start = startOf(bytes);
    {
        PieceKeyer keyer(start.encoding, folding);
        if (keyer.take(begin + start.markLength, end, true)) return keyer.finish();
    }
    // Not valid UTF-8: the whole text in the ANSI code page.
    PieceKeyer keyer(Encoding::Ansi, folding);
    keyer.take(begin, end, true);
    return keyer.finish();
}

std::optional<TextKey> readFileKey(const QString& path, CaseFolding folding,
                                   const std::function<bool()>& stopRequested, FileStamp* opened) {
    ReadableFile file(path);
    if (opened) *opened = file.stamp();
    // One byte more than a small file: the read that finds its end needs no more room.
    const qsizetype room = qsizetype(std::clamp<qint64>(file.size() + 1, kSmallestRoom, kKeyPieceBytes));
    const std::unique_ptr<uchar[]> buffer(new uchar[size_t(room)]);
    uchar* const begin = buffer.get();
    qsizetype held = 0;
    bool atEnd = false;
    bool stopped = false;
    // False, having read nothing, once a stop is asked.
    const auto readMore = [&] {
        stopped = stopRequested && stopRequested();
        if (stopped) return false;
        const qsizetype count = file.read(reinterpret_cast<char*>(begin + held), room - held);
        held += count;
        atEnd = count == 0;
        return true;
    };
    // Each piece after what the keyer left of the one before.
    const auto keyPieces = [&](Encoding encoding, qsizetype from) -> std::optional<TextKey> {
        PieceKeyer keyer(encoding, folding);
        for (;;) {
            const uchar* const taken = keyer.take(begin + from, begin + held, atEnd);
            if (!taken) return std::nullopt;
            if (atEnd) return keyer.finish();
            held = begin + held - taken;
            std::memmove(begin, taken, size_t(held));
            from = 0;
            if (!readMore()) return std::nullopt;
        }
    };

    while (!atEnd && held < utf8::kByteOrderMark.size())
        if (!readMore()) return std::nullopt;
    const Start start = startOf(QByteArrayView(begin, held));
    if (std::optional<TextKey> key = keyPieces(start.encoding, start.markLength)) return key;
    if (stopped) return std::nullopt;
    // Not valid UTF-8: the whole file again, in the ANSI code page.
    file.rewind();
    held = 0;
    atEnd = false;
    return keyPieces(Encoding::Ansi, 0);
}

}  // namespace platform
