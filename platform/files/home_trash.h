#pragma once
// The user's own trash ($XDG_DATA_HOME/Trash, freedesktop.org trash specification), for a
// file on the same file system: one new information file and one rename per move.
#include <QByteArray>

namespace platform {

// Moves the file at localPath into the home trash. True once moved; false when it could
// not, with everything left as it was (the file in place, no information file), so that
// the caller may try another way.
bool moveToHomeTrash(const QByteArray& localPath);

}  // namespace platform
