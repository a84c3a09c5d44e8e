/*
 * Saves both LC_ALL's value and whether it was set at all, so that an unset variable is unset
 * again instead of left empty.
 */
#include "tests/support/locale_scope.h"

#include <QtGlobal>

LocaleScope::LocaleScope(const char* value)
    : previous_(qgetenv("LC_ALL")), wasSet_(qEnvironmentVariableIsSet("LC_ALL")) {
    qputenv("LC_ALL", value);
}

LocaleScope::~LocaleScope() {
    if (wasSet_)
        qputenv("LC_ALL", previous_);
    else
        qunsetenv("LC_ALL");
}
