/*
 * Reads a folder's identity and its modification and change times through stat, with each time
 * turned into whole nanoseconds.
 */
#include "platform/files/folder_times.h"

#include "platform/text/local_path.h"

#include <sys/stat.h>

namespace platform {

// For example, 2 s and 500 ns give 2000000500.
qint64 nanoseconds(const timespec& time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

std::optional<FolderStamp> readFolderStamp(const QString& folder) {
    struct stat status;
    if (stat(localPath(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return FolderStamp{status.st_dev, status.st_ino, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

}  // namespace platform
