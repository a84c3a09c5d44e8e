#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Sorts file names by the locale's collation with letter case ignored (ICU, secondary
// strength); names that collate equal keep a stable, code-point order.
void sortFileNames(QStringList& names, const QString& localeName);
void sortFileNames(QStringList& names);  // under the user's LC_COLLATE locale

// The same order for two names: negative, zero or positive.
int compareFileNames(const QString& a, const QString& b, const QString& localeName);
int compareFileNames(const QString& a, const QString& b);

}  // namespace platform
