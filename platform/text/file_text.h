#pragma once
// The text a file gives. A byte-order mark chooses UTF-8, UTF-16 LE or UTF-16 BE. Without
// one, a file whose bytes are all valid UTF-8 is read as UTF-8, any other, as a whole, in
// the ANSI code page of the user's locale (as a Windows program reads a file without
// mark). In UTF-8 after a mark, each byte outside a valid sequence is kept as a character
// of its own (U+DC00 + byte, which no valid UTF-8 sequence gives). Every line break (CR LF,
// lone CR, lone LF) becomes CR LF; everything else, NUL characters included, stays.
#include "platform/text/readable_file.h"

#include <QByteArray>
#include <QString>

namespace platform {

// A text pane takes the text of a file of at most this many bytes (a text of at most
// twice as many UTF-16 units); a larger file raises EOutOfResources:
// Le texte dépasse la capacité du mémo
constexpr qint64 kTextCapacityBytes = 64 * 1024 * 1024;

QString decodeFileText(const QByteArray& bytes);

// Raises at once, without reading the file, what reading its text would raise on opening
// it: the open error, or the capacity error.
void requireLoadableText(const QString& path);

// Reads the file whole and decodes it. A file that cannot be opened or read, or that is
// no regular file, raises EFOpenError: Impossible d'ouvrir le fichier "<path>". <reason>
// A file larger than the capacity, also one that grows past it while it is read, raises
// the capacity error.
// stamp, when given, receives the file's stamp as it was opened.
QString readFileText(const QString& path, FileStamp* stamp = nullptr);

}  // namespace platform
