/*
 * Reads the first non-empty of LC_ALL, the category's variable and LANG, and trims it to a bare
 * locale name.
 */
#include "platform/user_locale.h"

#include <cstdlib>

namespace platform {

QString userLocaleValue(const char* categoryVariable) {
    for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
        const char* text = std::getenv(variable);
        // An empty variable counts as unset, so the search goes on to the next one.
        if (text && *text)
            return QString::fromLocal8Bit(text);
    }
    return QString();
}

QString userLocaleName(const char* categoryVariable) {
    // "fr_FR.UTF-8@euro" -> "fr_FR"
    const QString value = userLocaleValue(categoryVariable).section('.', 0, 0).section('@', 0, 0);
    if (value.isEmpty() || value == "C" || value == "POSIX")
        return QStringLiteral("und");
    return value;
}

}  // namespace platform
