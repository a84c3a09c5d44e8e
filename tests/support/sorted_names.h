#pragma once
#include <QStringList>

// The names in plain string order, for lists whose order a test does not care about.
QStringList sorted(QStringList names);
