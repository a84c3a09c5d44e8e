#pragma once
// The caseless key of a file's text, taken straight from its bytes: the same key as
// caselessKey(decodeFileText(bytes)), without building the text.
#include "platform/text/readable_file.h"
#include "platform/text/text_equality.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

TextKey fileTextKey(const QByteArray& bytes, CaseFolding folding);

// A file is keyed a piece of at most this many bytes at a time, whatever its size.
constexpr qsizetype kKeyPieceBytes = 1024 * 1024;

// Reads the file in pieces and keys its text. Fails as readFileText does on opening and
// reading the file; a file of any size is keyed. Before each piece it asks stopRequested
// (when given): once that says yes, the read ends there and gives no key. opened, when
// given, receives the file's stamp as it was opened.
std::optional<TextKey> readFileKey(const QString& path, CaseFolding folding,
                                   const std::function<bool()>& stopRequested = {}, FileStamp* opened = nullptr);

}  // namespace platform
