#include "platform/text/readable_file.h"

#include "platform/app_error.h"
#include "platform/text/local_path.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

EFOpenError openError(const QString& path, const QString& reason) {
    return EFOpenError("Impossible d'ouvrir le fichier \"" + displayPath(path) + "\". " + reason);
}

}  // namespace

ReadableFile::ReadableFile(const QString& path) : path_(path) {
    // Without O_NONBLOCK, opening a pipe waits for a writer: the window would freeze.
    descriptor_ = ::open(localPath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0)
        failWithSystemReason(errno);
    struct stat status {};
    const int statError = ::fstat(descriptor_, &status) != 0 ? errno : 0;
    if (statError || !S_ISREG(status.st_mode)) {
        ::close(descriptor_);  // no destructor runs for an object that is never made
        if (statError)
            failWithSystemReason(statError);
        if (S_ISDIR(status.st_mode))
            failWithSystemReason(EISDIR);
        throw openError(path, QStringLiteral("Ce n'est pas un fichier ordinaire"));
    }
    // Some file systems honour the flag for regular files too: reads wait as usual.
    ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
    stamp_ = stampOf(status);
}

FileStamp stampOf(const struct stat& status) {
    const auto ns = [](const timespec& time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; };
    return FileStamp{status.st_dev, status.st_ino, qint64(status.st_size), ns(status.st_mtim), ns(status.st_ctim)};
}

FileStamp ReadableFile::stampNow() const {
    struct statx status {};
    if (::statx(descriptor_, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &status) != 0)
        failWithSystemReason(errno);
    const auto ns = [](const statx_timestamp& time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; };
    // The device as stat() numbers it, so that both stamps name a file alike.
    return FileStamp{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, qint64(status.stx_size),
                     ns(status.stx_mtime), ns(status.stx_ctime)};
}

ReadableFile::~ReadableFile() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

qsizetype ReadableFile::read(char* into, qsizetype room) {
    for (;;) {
        const ssize_t count = ::read(descriptor_, into, size_t(room));
        if (count >= 0)
            return qsizetype(count);
        if (errno != EINTR)
            failWithSystemReason(errno);
    }
}

void ReadableFile::rewind() {
    if (::lseek(descriptor_, 0, SEEK_SET) != 0)
        failWithSystemReason(errno);
}

void ReadableFile::failWithSystemReason(int error) const {
    throw openError(path_, qt_error_string(error));
}

}  // namespace platform
