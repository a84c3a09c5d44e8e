/*
 * The old value is kept only when the variable was set, so the destructor restores an empty value
 * and no value alike; name_ keeps the caller's pointer, which must outlive the object.
 */
#include "tests/support/scoped_environment.h"

#include <QtGlobal>

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) saved_ = qgetenv(name);
    if (value)
        qputenv(name, value);
    else
        qunsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (saved_)
        qputenv(name_, *saved_);
    else
        qunsetenv(name_);
}
