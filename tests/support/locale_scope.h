#pragma once
// Sets LC_ALL for the life of the object, then puts it back as it was.
#include <QByteArray>

class LocaleScope {
public:
    explicit LocaleScope(const char* value);
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QByteArray previous_;
    bool wasSet_;
};
