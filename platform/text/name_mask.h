#pragma once
// A file list's mask: alternatives split at ";", "*" alone matching every name, any
// other alternative matching the whole name with both upper-cased, "*" any run of
// characters, "?" exactly one, every other character only itself.
#include <QString>
#include <QStringList>

namespace platform {

class NameMask {
public:
    explicit NameMask(const QString& mask);
    // Raises EListError "Search string cannot be blank" when an empty alternative is
    // tested (only once a name reaches it).
    bool matches(const QString& name) const;

private:
    QStringList upperAlternatives_;
};

}  // namespace platform
