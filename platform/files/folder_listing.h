#pragma once
// The names of a folder's listable files: regular files and symbolic links to regular
// files, of the folder itself, whose names do not begin with "."; folders, pipes,
// sockets and devices never. Each name is held as fromLocalPath() gives it, so that it
// leads back to its file; sorted as the user reads them (name_collation.h).
#include <QString>
#include <QStringList>

namespace platform {

// Whether path names an existing folder.
bool folderExists(const QString& path);

// Raises EInOutError unless path names an existing folder.
void requireFolder(const QString& path);

// Lists the folder, reusing the last listing only while the folder cannot have changed
// unseen: its modification time is the same, and was older than the time stamps' coarsest
// step when it was listed; a folder on a network file system is read every time. Raises
// EInOutError when the folder cannot be read.
QStringList listFolderFiles(const QString& folder);

}  // namespace platform
