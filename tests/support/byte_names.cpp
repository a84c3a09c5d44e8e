/*
 * Helpers for tests that need files whose names are arbitrary bytes: heldName turns the bytes into
 * a held name with fromLocalPath, and localPath turns paths back for the raw POSIX calls. Any
 * failure ends the test program through qFatal.
 */
#include "tests/support/byte_names.h"

#include "platform/text/local_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString heldName(const QByteArray& bytes) { return platform::fromLocalPath(bytes); }

QString makeByteNamedFolder(const TempFolder& folder, const QByteArray& name) {
    const QString path = folder.path() + '/' + heldName(name);
    if (::mkdir(platform::localPath(path).constData(), 0755) != 0)
        qFatal("cannot make %s", name.constData());
    return path;
}

QString writeByteNamed(const TempFolder& folder, const QByteArray& name, const QByteArray& contents) {
    const QString path = folder.path() + '/' + heldName(name);
    const int fd = ::open(platform::localPath(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed open, a short write and a failed close all count as failure.
    if (fd < 0 || ::write(fd, contents.constData(), size_t(contents.size())) != contents.size() || ::close(fd) != 0)
        qFatal("cannot write %s", name.constData());
    return path;
}

bool existsAt(const QString& path) {
    struct stat status;
    // lstat, so a dangling symbolic link also counts as existing.
    return ::lstat(platform::localPath(path).constData(), &status) == 0;
}
