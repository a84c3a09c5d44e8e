#include "platform/text/local_path.h"

#include "platform/text/ansi_code_page.h"
#include "platform/text/utf8_sequence.h"

#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// A stray byte is a low surrogate of its range that follows no high surrogate: after one,
// it is the second half of a character of four UTF-8 bytes (U+1F480 ends in U+DC80).
bool isStrayByteAt(QStringView path, qsizetype i) {
    const char16_t unit = path[i].unicode();
    return unit >= utf8::kStrayByteBase + 0x80 && unit <= utf8::kStrayByteBase + 0xFF &&
           (i == 0 || !path[i - 1].isHighSurrogate());
}

bool holdsStrayBytes(QStringView path) {
    for (qsizetype i = 0; i < path.size(); ++i)
        if (isStrayByteAt(path, i)) return true;
    return false;
}

}  // namespace

bool isUtf8Path(const QString& path) { return !holdsStrayBytes(path); }

QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QByteArray localPath(const QString& path) {
    if (!holdsStrayBytes(path)) return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isStrayByteAt(path, i)) continue;
        bytes += QStringView(path).sliced(runStart, i - runStart).toUtf8();
        if (i < path.size()) bytes += char(path[i].unicode() - utf8::kStrayByteBase);
        runStart = i + 1;
    }
    return bytes;
}

QString fromLocalPath(QByteArrayView bytes) {
    // A folder's listing decodes every name: most are ASCII, and Qt widens those fastest.
    if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80; }))
        return QString::fromLatin1(bytes);
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = p + bytes.size();
    // Never more units than bytes: a sequence of n bytes gives at most n units.
    QString path(bytes.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(path.data());
    while (p < end) {
        int count = 0;
        p += utf8::decodeCharacter(p, end, out, count);
        out += count;
    }
    path.truncate(out - reinterpret_cast<const char16_t*>(path.constData()));
    return path;
}

QString withStrayBytesReplaced(const QString& path) {
    QString replaced = path;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (isStrayByteAt(path, i)) replaced[i] = QChar::ReplacementCharacter;
    return replaced;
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
