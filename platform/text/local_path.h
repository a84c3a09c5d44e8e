#pragma once
// File names are bytes. A name is held as a QString that gives its bytes back exactly:
// valid UTF-8 decoded, and each byte outside a valid sequence as U+DC00 + byte, which no
// valid UTF-8 gives. So two names that differ in their bytes are two strings, and every
// file operation goes through localPath() to reach the real file.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// The bytes of a name or path held as above (for a plain UTF-8 path, its UTF-8 bytes).
QByteArray localPath(const QString& path);

// A name or path as the file system gives it, held as above.
QString fromLocalPath(QByteArrayView bytes);

// The path of a file of the folder: the folder, "/" and the name, as they stand. Never a
// Qt path builder: Qt reads a name beginning with ":" as one of its resources.
QString joinPath(const QString& folder, const QString& name);

// Whether the path's bytes are all valid UTF-8: then it is held as the plain decoded text.
bool isUtf8Path(const QString& path);

// The path with each stray byte as U+FFFD, one unit for one: for code that refuses lone
// surrogates (regular expressions), so that the positions it finds hold in the path.
QString withStrayBytesReplaced(const QString& path);

// The name or path as the user reads it: each name in it as held when its bytes are valid
// UTF-8, otherwise its bytes decoded in the locale's ANSI code page.
QString displayPath(const QString& path);

}  // namespace platform
