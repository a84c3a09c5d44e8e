#pragma once
// The settings file format: "[SECTION]" lines and "key=value" lines, UTF-8, section
// and key names matched with ASCII case ignored, values as written.
#include <QString>
#include <optional>

namespace platform {

// The value stored under section and key, or nothing when the file, the section or
// the key is missing.
std::optional<QString> readIniValue(const QString& path, const QString& section, const QString& key);

// Replaces the key's value in place, or adds the key at its section's end, or the
// section at the file's end. The whole file is rewritten through a temporary file and
// a rename in the same folder. False when the file or its folder cannot be written.
bool writeIniValue(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace platform
