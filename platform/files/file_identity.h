#pragma once
// What a path names on disk, asked through the path's real bytes (local_path.h).
#include "platform/text/readable_file.h"

#include <QString>
#include <optional>

namespace platform {

// Whether a regular file is at path, a symbolic link to one included; a folder, a
// pipe or nothing is not.
bool isRegularFile(const QString& path);

// The file the path leads to (links followed); none when nothing is there.
std::optional<FileIdentity> fileIdentity(const QString& path);

// Whether two paths name one file (the same device and inode, links followed).
bool sameFile(const QString& a, const QString& b);

// The stamp of the regular file at path now (links followed), as its file system tells
// it past every cache (ReadableFile::stampNow); none when there is no regular file there,
// or it cannot be opened.
std::optional<FileStamp> regularFileStamp(const QString& path);

}  // namespace platform
