#include "platform/files/ini_file.h"

#include "platform/text/local_path.h"

#include <QList>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace platform {

namespace {

// One line of the file: its text and the line end that follows it ("\r\n", "\n", "\r",
// or nothing on a last line without one), so that lines we do not change are written
// back byte for byte.
struct Line {
    QByteArray text;
    QByteArray end;
};
using Lines = QList<Line>;

// The file's lines, and whether a UTF-8 byte-order mark stands in front of the first.
struct IniText {
    bool byteOrderMark = false;
    Lines lines;
};

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmedBlanks(const QByteArray& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool isQuoted(const QByteArray& text) { return text.size() >= 2 && text.startsWith('"') && text.endsWith('"'); }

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

std::optional<QByteArray> sectionNameOf(const Line& line) {
    const QByteArray text = trimmedBlanks(line.text);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    return trimmedBlanks(text.mid(1, close < 0 ? -1 : close - 1));
}

std::optional<QByteArray> keyNameOf(const Line& line) {
    const qsizetype equals = line.text.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    return trimmedBlanks(line.text.left(equals));
}

QByteArray valueOf(const Line& line) {
    const QByteArray value = trimmedBlanks(line.text.mid(line.text.indexOf('=') + 1));
    return isQuoted(value) ? value.mid(1, value.size() - 2) : value;
}

// The value as the file must hold it to read back unchanged.
QByteArray storedForm(const QByteArray& value) {
    const bool changedOnReading =
        !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()) || isQuoted(value));
    return changedOnReading ? '"' + value + '"' : value;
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
        if (inFirstSection && !trimmedBlanks(lines[i].text).isEmpty())
            found.sectionEnd = i + 1;
        if (found.keyLine < 0) {
            const auto name = keyNameOf(lines[i]);
            if (name && sameName(*name, key))
                found.keyLine = i;
        }
    }
    return found;
}

// CR LF is one line end; a lone CR or a lone LF is one each.
Lines splitLines(const QByteArray& content) {
    Lines lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] != '\r' && content[i] != '\n')
            continue;
        const qsizetype endLength = (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ? 2 : 1;
        lines.append({content.mid(start, i - start), content.mid(i, endLength)});
        i += endLength - 1;
        start = i + 1;
    }
    if (start < content.size())
        lines.append({content.mid(start), {}});
    return lines;
}

// The line end that new lines get: the file's first one, LF for a file that has none.
QByteArray lineEndOf(const Lines& lines) {
    return lines.isEmpty() || lines.first().end.isEmpty() ? QByteArray("\n") : lines.first().end;
}

std::optional<IniText> readText(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    const bool byteOrderMark = content.startsWith(kByteOrderMark);
    if (byteOrderMark)
        content.remove(0, kByteOrderMark.size());
    return IniText{byteOrderMark, splitLines(content)};
}

bool writeText(const QString& path, const IniText& ini) {
    // Every line ends with a line end, a last line that had none too.
    const Lines& lines = ini.lines;
    const QByteArray lineEnd = lineEndOf(lines);
    QByteArray content = ini.byteOrderMark ? kByteOrderMark.toByteArray() : QByteArray();
    for (const Line& line : lines)
        content += line.text + (line.end.isEmpty() ? lineEnd : line.end);
    // QSaveFile writes a temporary file beside the target and renames it over the
    // target on commit, keeping the target's permissions: no reader ever sees half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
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
    const auto ini = readText(path);
    if (!ini)
        return std::nullopt;
    const KeyLocation found = locate(ini->lines, localPath(section), localPath(key));
    if (found.keyLine < 0)
        return std::nullopt;
    return fromLocalPath(valueOf(ini->lines.at(found.keyLine)));
}

bool writeIniValue(const QString& path, const QString& section, const QString& key, const QString& value) {
    if (value.contains(u'\r') || value.contains(u'\n') || !mayWrite(path))
        return false;
    IniText ini;
    if (QFileInfo::exists(path)) {
        // A file that exists but cannot be read must not be replaced by our one key.
        auto existing = readText(path);
        if (!existing)
            return false;
        ini = std::move(*existing);
    }
    Lines& lines = ini.lines;
    const QByteArray lineEnd = lineEndOf(lines);
    const QByteArray sectionName = localPath(section);
    const QByteArray keyName = localPath(key);
    const QByteArray valueText = storedForm(localPath(value));

    const KeyLocation found = locate(lines, sectionName, keyName);
    if (found.keyLine >= 0) {
        // Keep the key as the file spells it, and the line's own end.
        QByteArray& text = lines[found.keyLine].text;
        text = text.left(text.indexOf('=') + 1) + valueText;
    } else if (found.sectionEnd >= 0) {
        lines.insert(found.sectionEnd, {keyName + '=' + valueText, lineEnd});
    } else {
        if (!lines.isEmpty() && !trimmedBlanks(lines.last().text).isEmpty())
            lines.append({{}, lineEnd});
        lines.append({'[' + sectionName + ']', lineEnd});
        lines.append({keyName + '=' + valueText, lineEnd});
    }
    return writeText(path, ini);
}

}  // namespace platform
