#include "platform/files/file_identity.h"

#include "platform/app_error.h"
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

std::optional<FileIdentity> fileIdentity(const QString& path) {
    struct stat status {};
    if (!statusOf(path, status))
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool sameFile(const QString& a, const QString& b) {
    const std::optional<FileIdentity> first = fileIdentity(a);
    return first && first == fileIdentity(b);
}

std::optional<FileStamp> regularFileStamp(const QString& path) {
    // A path's own attributes may come from a cache (sshfs keeps them 20 s, NFS up to a
    // minute): the file is opened, which reaches the server, and asked through that.
    try {
        ReadableFile file(path);
        return file.stampNow();
    } catch (const AppError&) {
        return std::nullopt;
    }
}

}  // namespace platform
