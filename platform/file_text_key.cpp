#include "platform/file_text_key.h"

#include "platform/file_text.h"
#include "platform/utf8_sequence.h"

#include <bit>

namespace platform {

namespace {

// Bytes from p on that are ASCII and no line break.
const uchar* endOfPlainAscii(const uchar* p, const uchar* end) {
    for (; end - p >= 8; p += 8) {
        const quint64 special = utf8::specialBytes(utf8::loadEightBytes(p));
        if (special != 0) return p + std::countr_zero(special) / 8;
    }
    while (p < end && *p < 0x80 && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// UTF-8 bytes, decoded as decodeFileText does: plain ASCII goes to the key in runs, each
// line break as CR LF, everything else a character at a time.
TextKey utf8TextKey(QByteArrayView bytes, CaseFolding folding) {
    static constexpr uchar kLineBreak[] = {'\r', '\n'};
    CaselessKeyBuilder key(folding);
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const uchar* const run = p;
        p = endOfPlainAscii(p, end);
        key.addAscii(run, p - run);
        if (p == end) break;
        if (*p == '\r' || *p == '\n') {
            key.addAscii(kLineBreak, 2);
            p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
            continue;
        }
        char16_t units[2];
        int count = 0;
        p += utf8::decodeCharacter(p, end, units, count);
        for (int i = 0; i < count; ++i)
            key.addUnit(units[i]);
    }
    return key.finish();
}

}  // namespace

TextKey fileTextKey(const QByteArray& bytes, CaseFolding folding) {
    // Texts in UTF-16 are rare: they take the long way.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return caselessKey(decodeFileText(bytes), folding);
    if (bytes.startsWith(utf8::kByteOrderMark)) return utf8TextKey(QByteArrayView(bytes).sliced(3), folding);
    return utf8TextKey(bytes, folding);
}

TextKey readFileKey(const QString& path, CaseFolding folding) { return fileTextKey(readFileBytes(path), folding); }

}  // namespace platform
