#include "krel/krel_ini.h"

#include "platform/app_error.h"
#include "platform/widgets/form_geometry.h"
#include "platform/files/ini_file.h"
#include "platform/text/local_path.h"

#include <QCoreApplication>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace {

// A value read comes back at most this long, a stored one or the default alike.
constexpr qsizetype kMaxValueLength = 2047;

QString resolvedPath(const QString& path) { return path.isEmpty() ? GetIniPath() : path; }

int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Leading spaces, an optional sign, then decimal digits within the 32-bit signed range;
// with allowHex also "$", "x", "X", "0x" or "0X" and up to eight significant hexadecimal
// digits, read as a 32-bit two's-complement pattern. Nothing may follow the digits.
std::optional<int32_t> parseInteger(const QString& text, bool allowHex) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (allowHex && i < n) {
        if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
            base = 16;
            i += 1;
        } else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
            base = 16;
            i += 2;
        }
    }
    if (i == n)
        return std::nullopt;

    uint64_t magnitude = 0;
    int significantDigits = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (base == 16 && magnitude != 0 && ++significantDigits > 8)
            return std::nullopt;
        if (base == 10 && magnitude > uint64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (base == 16) {
        const uint32_t pattern = uint32_t(magnitude);
        return int32_t(negative ? 0u - pattern : pattern);
    }
    if (!negative && magnitude > uint64_t(INT32_MAX))
        return std::nullopt;
    return int32_t(negative ? -int64_t(magnitude) : int64_t(magnitude));
}

// The value stored under section and key, within the length a read gives; nothing when
// the file, the section or the key is missing.
std::optional<QString> storedString(const QString& section, const QString& key, const QString& path) {
    const auto value = platform::readIniValue(resolvedPath(path), section, key);
    return value ? std::optional<QString>(value->left(kMaxValueLength)) : std::nullopt;
}

QString withoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    text.truncate(end);
    return text;
}

int32_t placementPiece(const QString& piece) {
    const auto value = parseInteger(piece, false);
    // A byte that is not UTF-8 is shown as the user reads it in the file.
    if (!value)
        throw platform::EConvertError("''" + platform::displayPath(piece) + "'' n'est pas une valeur entière valide");
    return *value;
}

QString placementValue(const QWidget* form) {
    return QStringLiteral("%1:%2:%3:%4")
        .arg(platform::formLeft(form))
        .arg(platform::formTop(form))
        .arg(platform::formWidth(form))
        .arg(platform::formHeight(form));
}

QString asciiUpper(QString text) {
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

}  // namespace

QString appFolderFor(const QString& executablePath) {
    QString folder = executablePath.left(executablePath.lastIndexOf(u'/') + 1);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString iniPathFor(const QString& executablePath) {
    const qsizetype dot = executablePath.lastIndexOf(u'.');
    if (dot > executablePath.lastIndexOf(u'/'))
        return executablePath.left(dot) + ".INI";
    return executablePath + ".INI";
}

QString appBaseNameFor(const QString& executablePath, bool upperCase) {
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    // A leading dot marks a hidden file, not an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return upperCase ? asciiUpper(name) : name;
}

QString GetAppFolder() { return appFolderFor(QCoreApplication::applicationFilePath()); }

QString GetIniPath() { return iniPathFor(QCoreApplication::applicationFilePath()); }

QString GetAppBaseName(bool upperCase) {
    return appBaseNameFor(QCoreApplication::applicationFilePath(), upperCase);
}

void IniWriteString(const QString& section, const QString& key, const QString& value, const QString& path) {
    const QString iniPath = resolvedPath(path);
    if (!platform::writeIniValue(iniPath, section, key, value))
        throw platform::EIniFileException("Impossible d'écrire dans " + iniPath);
}

QString IniReadString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& path) {
    return storedString(section, key, path).value_or(withoutTrailingBlanks(defaultValue).left(kMaxValueLength));
}

void IniWriteInteger(const QString& section, const QString& key, int32_t value, const QString& path) {
    IniWriteString(section, key, QString::number(value), path);
}

int32_t IniReadInteger(const QString& section, const QString& key, int32_t defaultValue, const QString& path) {
    return parseInteger(IniReadString(section, key, QString(), path), true).value_or(defaultValue);
}

void IniWriteBool(const QString& section, const QString& key, bool value, const QString& path) {
    IniWriteString(section, key, value ? "1" : "0", path);
}

bool IniReadBool(const QString& section, const QString& key, bool defaultValue, const QString& path) {
    return IniReadInteger(section, key, defaultValue ? 1 : 0, path) != 0;
}

void SaveFormPlacement(QWidget* form, const QString& path) {
    IniWriteString(GetAppBaseName(false), form->objectName(), placementValue(form), resolvedPath(path));
}

void LoadFormPlacement(QWidget* form, const QString& path) {
    using namespace platform;
    // Each bound is tested on the property as it reads after its assignment, against the
    // work area as it is now; the left's bound uses the width the form has at that moment.
    struct Step {
        std::function<void(int32_t)> assign;
        std::function<void()> bound;
    };
    const std::array<Step, 4> steps = {{
        {[form](int32_t left) { setFormLeft(form, left); },
         [form] {
             if (formLeft(form) > workAreaSize().width())
                 setFormLeft(form, workAreaSize().width() - formWidth(form));
         }},
        {[form](int32_t top) { setFormTop(form, top); },
         [form] {
             if (formTop(form) < 0)
                 setFormTop(form, 0);
         }},
        {[form](int32_t width) { setFormWidth(form, width); },
         [form] {
             if (formWidth(form) > workAreaSize().width())
                 setFormWidth(form, workAreaSize().width());
         }},
        {[form](int32_t height) { setFormHeight(form, height); },
         [form] {
             if (formHeight(form) > workAreaSize().height())
                 setFormHeight(form, workAreaSize().height());
         }},
    }};

    const auto stored = storedString(GetAppBaseName(false), form->objectName(), path);
    if (!stored) {
        // The form keeps its own placement within the bounds, unassigned: a window not
        // shown yet then opens where the window manager places a new window.
        for (const Step& step : steps)
            step.bound();
        return;
    }
    TarrayOfString pieces;
    SplitText(*stored, ":", pieces);
    // A shorter value applies the pieces it has; pieces after the fourth are ignored.
    for (qsizetype i = 0; i < std::min<qsizetype>(pieces.size(), steps.size()); ++i) {
        steps[i].assign(placementPiece(pieces[i]));
        steps[i].bound();
    }
}

void SplitText(QString text, QString separator, TarrayOfString& pieces) {
    pieces.clear();
    // An empty separator is never found: the whole text is the one piece.
    if (!separator.isEmpty()) {
        qsizetype start = 0;
        for (qsizetype at; (at = text.indexOf(separator, start)) >= 0; start = at + separator.size())
            pieces.append(text.mid(start, at - start));
        text.remove(0, start);
    }
    if (!text.isEmpty())
        pieces.append(text);
}
