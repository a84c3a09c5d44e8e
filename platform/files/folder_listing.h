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
// step when it was listed, and each symbolic link it held still leads, or still does not
// lead, to a regular file (its target may change elsewhere, which leaves the folder as it
// was); a folder on a network file system is read every time. Raises EInOutError when the
// folder cannot be read.
QStringList listFolderFiles(const QString& folder);

// The folder's listable names in the order the folder gives them, read anew: for a caller
// that only asks whether they changed, and sorts them only when they did. Raises
// EInOutError when the folder cannot be read.
QStringList readFolderNames(const QString& folder);

// How many times a folder's entries have been read: a listing from the cache reads none.
int folderReadCount();

}  // namespace platform
