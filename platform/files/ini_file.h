#pragma once
// The settings file format, read as hand-edited INI files are commonly written:
// "[SECTION]" lines and "key=value" lines, UTF-8, section and key names matched with
// ASCII case ignored; CR LF, LF and CR all end a line; blanks (spaces, tabs) around
// names and values do not count, and a value in one pair of double quotes is read
// without them. A line without "=" holds no value. A UTF-8 byte-order mark at the start
// (as Windows editors save the file) is no part of the first line, and a rewrite keeps it.
//
// Names and values are bytes, held as local_path.h holds file names: a folder whose name
// is not UTF-8 reads back as its own bytes and is written back byte for byte.
#include <QString>
#include <optional>

namespace platform {

// The value stored under section and key, or nothing when the file, the section or
// the key is missing.
std::optional<QString> readIniValue(const QString& path, const QString& section, const QString& key);

// Replaces the key's value in place, or adds the key at its section's end, or the
// section at the file's end; every line keeps its own line end, new ones take the
// file's. A value that blanks or quotes would change on reading is written in double
// quotes, so that it reads back as given. The whole file is rewritten through a
// temporary file and a rename in the same folder. False when the file or its folder
// cannot be written, or when the value holds a line break (it cannot stand on one line).
bool writeIniValue(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace platform
