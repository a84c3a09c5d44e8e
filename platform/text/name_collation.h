#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Sorts file names, held as local_path.h says, as the user reads them: their display
// names by the locale's collation with letter case ignored (ICU, secondary strength).
// Names that collate equal keep a stable order, by the code points of the held names, so
// that two names of different bytes stay two entries whatever they show.
void sortFileNames(QStringList& names, const QString& localeName);
void sortFileNames(QStringList& names);  // under the user's LC_COLLATE locale

// The same order for two names: negative, zero or positive.
int compareFileNames(const QString& a, const QString& b, const QString& localeName);
int compareFileNames(const QString& a, const QString& b);

}  // namespace platform
