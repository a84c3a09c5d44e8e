#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The names of the styles compiled into the program.
QStringList availableStyles();

// Applies the named style (name matched with case ignored) to the whole application.
// When no such style exists and showError is set, shows the box "Style '<name>' non
// trouvé" titled "Erreur" with one button "Fer&mer". True when the style was set.
bool TrySetStyle(const QString& name, bool showError);

}  // namespace platform
