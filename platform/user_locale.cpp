#include "platform/user_locale.h"

#include <cstdlib>

namespace platform {

QString userLocaleName(const char* categoryVariable) {
    QString value;
    for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
        const char* text = std::getenv(variable);
        if (text && *text) {
            value = QString::fromLocal8Bit(text);
            break;
        }
    }
    // "fr_FR.UTF-8@euro" -> "fr_FR"
    value = value.section('.', 0, 0).section('@', 0, 0);
    if (value.isEmpty() || value == "C" || value == "POSIX")
        return QStringLiteral("und");
    return value;
}

}  // namespace platform
