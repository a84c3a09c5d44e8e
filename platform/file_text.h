#pragma once
// The text a file gives: a byte-order mark chooses UTF-8, UTF-16 LE or UTF-16 BE;
// otherwise UTF-8, each byte that is not valid UTF-8 kept as a character of its own
// (U+DC00 + byte, which no valid UTF-8 sequence gives); every line break (CR LF, lone
// CR, lone LF) becomes CR LF; everything else, NUL characters included, stays.
#include <QByteArray>
#include <QString>

namespace platform {

QString decodeFileText(const QByteArray& bytes);

// Raises at once what loading the file's text into a pane would raise: the open error for a
// file that cannot be opened for reading.
void requireLoadableText(const QString& path);

// Reads the file whole, as it stands; fails as readFileText does.
QByteArray readFileBytes(const QString& path);

// Reads the file whole and decodes it. A file that cannot be opened or read raises
// EFOpenError: Impossible d'ouvrir le fichier "<path>". <the system's reason>
QString readFileText(const QString& path);

}  // namespace platform
