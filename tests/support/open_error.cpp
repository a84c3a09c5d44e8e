/*
 * Only EFOpenError is caught; any other exception passes to the caller.
 */
#include "tests/support/open_error.h"

#include "platform/app_error.h"
#include "platform/text/file_text.h"

QString openErrorOf(const QString& path) {
    try {
        platform::readFileText(path);
    } catch (const platform::EFOpenError& error) {
        return error.message();
    }
    return QString();
}
