#pragma once
// Notices of the changes made to a folder's entries while it is watched (inotify), read
// without waiting.
#include <QList>
#include <QString>

namespace platform {

class FolderWatch {
public:
    // Starts watching. A folder whose changes may not all pass through this machine
    // (network file systems, FUSE) is not watched: its notices would miss changes. Nor is
    // any folder while the environment holds VANTOREL_NO_FOLDER_WATCH (whatever its
    // value): tests and the benchmark see the program as on such a file system.
    explicit FolderWatch(const QString& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    enum class Kind {
        Added,    // a name appeared: made, moved in, or put over another
        Removed,  // a name went: deleted or moved away
        Changed,  // the file's contents or attributes changed
    };
    struct Notice {
        Kind kind;
        QString name;  // as the folder listing holds it
    };
    struct Notices {
        QList<Notice> notices;  // in the order of the changes
        // Some changes went untold: the notices overflowed, or the folder itself was
        // moved or removed, which ends the watch.
        bool incomplete = false;
    };

    // While true, take() tells every change made since the watch began.
    bool watching() const { return fd_ >= 0; }

    // The notices since the last call.
    Notices take();

private:
    void stop();

    int fd_ = -1;
};

}  // namespace platform
