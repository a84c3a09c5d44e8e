#pragma once
#include <QString>

// The name prefix that the scan mode keeps of a reference name: 0 its first word of
// plain letters (a leading "LE " counted in), 1 its first character, 2 nothing, and the
// whole name for no choice (-1).
QString scanModePrefix(const QString& referenceName, int scanMode);

// The candidate list's mask: the prefix followed by "*".
QString candidateMask(const QString& referenceName, int scanMode);
