#pragma once
// The user's own trash ($XDG_DATA_HOME/Trash, freedesktop.org trash specification), for a
// file on the same file system: one new information file and one rename per move.
#include <QByteArray>

namespace platform {

struct HomeTrashMove {
    enum Outcome {
        Moved,
        // Left to another way: the file lies on another file system, or under another
        // mount that a rename cannot cross; or the trash has no place (no absolute data
        // folder, or none that can be looked at); or every name tried was taken.
        Declined,
        // The system refused a step: error tells why. Another way would meet the same
        // refusal, the file's file system being the trash's.
        Failed,
    };
    Outcome outcome;
    int error = 0;  // the system's error number when Failed
};

// Moves the file at localPath into the home trash. Unless moved, everything is left as it
// was: the file in place, no information file.
HomeTrashMove moveToHomeTrash(const QByteArray& localPath);

}  // namespace platform
