#include "platform/files/file_identity.h"

#include "platform/text/local_path.h"

#include <sys/stat.h>

namespace platform {

namespace {

bool statusOf(const QString& path, struct stat& status) {
    return !path.isEmpty() && ::stat(localPath(path).constData(), &status) == 0;
}

}  // namespace

bool isRegularFile(const QString& path) {
    struct stat status {};
    return statusOf(path, status) && S_ISREG(status.st_mode);
}

bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    if (!statusOf(a, first) || !statusOf(b, second))
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<FileStamp> regularFileStamp(const QString& path) {
    struct stat status {};
    if (!statusOf(path, status) || !S_ISREG(status.st_mode))
        return std::nullopt;
    return stampOf(status);
}

}  // namespace platform
