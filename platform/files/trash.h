#pragma once
// The desktop trash (freedesktop.org trash specification): the user's home trash for files
// on its file system, whose failures are the system's errors, and GIO for the others.
#include <QString>

namespace platform {

struct TrashResult {
    bool moved = false;
    QString reason;  // why the move failed, in the system's words and the user's language; empty when moved
};

// Moves one file to the trash. Never deletes: where no trash can take the file, it
// stays where it is and the result says why. Moved only once the file has left its
// path for the trash.
TrashResult moveToTrash(const QString& path);

// Opens "trash:///" with the desktop's default handler; false when there is none.
bool openTrashWindow();

}  // namespace platform
