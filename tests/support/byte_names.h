#pragma once
// Files whose names are given as bytes, UTF-8 or not, held as the program holds names.
#include "tests/support/temp_folder.h"

#include <QByteArray>
#include <QString>

// The name held as the program holds it (platform::fromLocalPath).
QString heldName(const QByteArray& bytes);

// Makes the folder of that byte name in folder; returns its path as held.
QString makeByteNamedFolder(const TempFolder& folder, const QByteArray& name);

// Writes contents to the file of that byte name in folder; returns its path as held.
QString writeByteNamed(const TempFolder& folder, const QByteArray& name, const QByteArray& contents);

// Whether anything is at the path, held as the program holds it.
bool existsAt(const QString& path);
