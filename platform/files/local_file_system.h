#pragma once
// Whether a file system's changes can all be seen from this machine.
#include <QString>

namespace platform {

// Whether every change to the file system that holds the open file passes through this
// machine's kernel, so that a folder's modification time and its change notices tell of
// it. Not so on network file systems (another machine changes files unseen) nor on FUSE
// (its server may); nor when the file system cannot be told.
bool onLocalFileSystem(int fd);
// The same of the folder at path; false when it cannot be opened.
bool folderOnLocalFileSystem(const QString& folder);

}  // namespace platform
