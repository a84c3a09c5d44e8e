#pragma once
// The caseless key of a file's text, taken straight from its bytes: the same key as
// caselessKey(decodeFileText(bytes)), without building the text.
#include "platform/text_equality.h"

#include <QByteArray>
#include <QString>

namespace platform {

TextKey fileTextKey(const QByteArray& bytes, CaseFolding folding);

// Reads the file whole and keys its text; fails as readFileText does.
TextKey readFileKey(const QString& path, CaseFolding folding);

}  // namespace platform
