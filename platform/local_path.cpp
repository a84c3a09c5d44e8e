/*
 * Converts between path text and the bytes the file system takes. A character from kStrayByteBase
 * + 0x80 to kStrayByteBase + 0xFF stands for a raw byte that is not UTF-8. localPath writes such a
 * character back as its byte and everything else as UTF-8. fromLocalPath reads bytes back through
 * utf8::decodeCharacter. displayPath shows each name holding such bytes in the user's ANSI code
 * page.
 */
#include "platform/local_path.h"

#include "platform/ansi_code_page.h"
#include "platform/utf8_sequence.h"

#include <QStringList>

namespace platform {

namespace {

bool isStrayByte(char16_t unit) { return unit >= utf8::kStrayByteBase + 0x80 && unit <= utf8::kStrayByteBase + 0xFF; }

bool holdsStrayBytes(const QString& path) {
    for (const QChar c : path)
        if (isStrayByte(c.unicode())) return true;
    return false;
}

}  // namespace

QByteArray localPath(const QString& path) {
    if (!holdsStrayBytes(path)) return path.toUtf8();
    QByteArray bytes;
    // A UTF-16 unit gives at most three UTF-8 bytes.
    bytes.reserve(path.size() * 3);
    qsizetype runStart = 0;
    // Running i up to size flushes the last run. For "a", stray 0xE9, "b": at i=1 it writes 'a'
    // then byte 0xE9; at i=3 it writes 'b'.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isStrayByte(path[i].unicode())) continue;
        bytes += QStringView(path).sliced(runStart, i - runStart).toUtf8();
        if (i < path.size()) bytes += char(path[i].unicode() - utf8::kStrayByteBase);
        runStart = i + 1;
    }
    return bytes;
}

QString fromLocalPath(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = p + bytes.size();
    QString path;
    path.reserve(bytes.size());
    while (p < end) {
        char16_t units[2];
        int count = 0;
        // decodeCharacter writes one or two units and returns the bytes it took.
        p += utf8::decodeCharacter(p, end, units, count);
        path.append(reinterpret_cast<const QChar*>(units), count);
    }
    return path;
}

QString displayPath(const QString& path) {
    if (!holdsStrayBytes(path)) return path;
    // Each name of the path on its own: a folder in UTF-8 keeps its letters.
    QStringList names = path.split(QLatin1Char('/'));
    for (QString& name : names)
        if (holdsStrayBytes(name)) name = decodeAnsi(localPath(name), userAnsiCodePage());
    return names.join(QLatin1Char('/'));
}

}  // namespace platform
