#include "platform/ini_file.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace platform {

namespace {

// The file's lines without their "\n"; a "\r" of CRLF files stays on the line so
// that lines we do not change are written back byte for byte.
using Lines = QByteArrayList;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmedBlanks(QByteArray text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QByteArray withoutCarriageReturn(const QByteArray& line) {
    return line.endsWith('\r') ? line.chopped(1) : line;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Only A-Z and a-z are paired: other bytes, UTF-8 sequences included, must match exactly.
bool sameName(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

std::optional<QByteArray> sectionNameOf(const QByteArray& line) {
    const QByteArray text = trimmedBlanks(withoutCarriageReturn(line));
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    return trimmedBlanks(text.mid(1, close < 0 ? -1 : close - 1));
}

std::optional<QByteArray> keyNameOf(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    return trimmedBlanks(line.left(equals));
}

QByteArray valueOf(const QByteArray& line) {
    return withoutCarriageReturn(line.mid(line.indexOf('=') + 1));
}

struct KeyLocation {
    qsizetype keyLine = -1;   // the first line holding the key in a matching section
    qsizetype sectionEnd = -1;  // where a new key goes: behind the first matching section's last non-blank line
};

KeyLocation locate(const Lines& lines, const QByteArray& section, const QByteArray& key) {
    KeyLocation found;
    bool inSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionNameOf(lines[i])) {
            inSection = sameName(*name, section);
            inFirstSection = inSection && found.sectionEnd < 0;
            if (inFirstSection)
                found.sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (inFirstSection && !trimmedBlanks(withoutCarriageReturn(lines[i])).isEmpty())
            found.sectionEnd = i + 1;
        if (found.keyLine < 0) {
            const auto name = keyNameOf(lines[i]);
            if (name && sameName(*name, key))
                found.keyLine = i;
        }
    }
    return found;
}

std::optional<Lines> readLines(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (content.endsWith('\n'))
        content.chop(1);
    if (content.isEmpty())
        return Lines();
    return content.split('\n');
}

bool writeLines(const QString& path, const Lines& lines) {
    // QSaveFile writes a temporary file beside the target and renames it over the
    // target on commit, keeping the target's permissions: no reader ever sees half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines.join('\n') + '\n');
    return file.commit();
}

bool mayWrite(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    return !info.exists() || ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

}  // namespace

std::optional<QString> readIniValue(const QString& path, const QString& section, const QString& key) {
    const auto lines = readLines(path);
    if (!lines)
        return std::nullopt;
    const KeyLocation found = locate(*lines, section.toUtf8(), key.toUtf8());
    if (found.keyLine < 0)
        return std::nullopt;
    return QString::fromUtf8(valueOf(lines->at(found.keyLine)));
}

bool writeIniValue(const QString& path, const QString& section, const QString& key, const QString& value) {
    if (!mayWrite(path))
        return false;
    Lines lines;
    if (QFileInfo::exists(path)) {
        // A file that exists but cannot be read must not be replaced by our one key.
        auto existing = readLines(path);
        if (!existing)
            return false;
        lines = std::move(*existing);
    }
    const QByteArray lineEnd = (!lines.isEmpty() && lines.first().endsWith('\r')) ? "\r" : "";
    const QByteArray sectionName = section.toUtf8();
    const QByteArray keyName = key.toUtf8();
    const QByteArray valueText = value.toUtf8();

    const KeyLocation found = locate(lines, sectionName, keyName);
    if (found.keyLine >= 0) {
        // Keep the key as the file spells it, and the line's own ending.
        QByteArray& line = lines[found.keyLine];
        const QByteArray ending = line.endsWith('\r') ? "\r" : "";
        line = line.left(line.indexOf('=') + 1) + valueText + ending;
    } else if (found.sectionEnd >= 0) {
        lines.insert(found.sectionEnd, keyName + '=' + valueText + lineEnd);
    } else {
        if (!lines.isEmpty() && !trimmedBlanks(withoutCarriageReturn(lines.last())).isEmpty())
            lines.append(lineEnd);
        lines.append('[' + sectionName + ']' + lineEnd);
        lines.append(keyName + '=' + valueText + lineEnd);
    }
    return writeLines(path, lines);
}

}  // namespace platform
