#pragma once
// What a path names on disk, asked through the path's real bytes (local_path.h).
#include <QString>

namespace platform {

// Whether a regular file is at path, a symbolic link to one included; a folder, a
// pipe or nothing is not.
bool isRegularFile(const QString& path);

// Whether two paths name one file (the same device and inode, links followed).
bool sameFile(const QString& a, const QString& b);

}  // namespace platform
