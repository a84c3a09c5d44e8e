#include "tests/support/file_contents.h"

#include "platform/text/local_path.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

QByteArray contentsOf(const QString& path) {
    // Opened through the path's bytes, so that a name that is not UTF-8 is read too.
    const int fd = ::open(platform::localPath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return file.readAll();
}
