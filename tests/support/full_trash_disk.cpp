/*
 * Mounts a 64 KiB tmpfs on the folder that holds the test trash, makes the trash's files and info
 * folders and the mail folder on it, writes the given mails, then fills the rest with zeros so
 * that the next write there fails with ENOSPC. A failed mount only sets mountError_ and writes
 * nothing; any later failure stops the process with qFatal. The destructor unmounts only when the
 * mount succeeded.
 */
#include "tests/support/full_trash_disk.h"

#include "tests/support/test_trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Writes zeros into a new file until the disk has no room left.
void takeTheRoomLeft(const QString& path) {
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        qFatal("cannot make %s: %s", qPrintable(path), std::strerror(errno));
    const QByteArray block(4096, '\0');
    // Stops on the first write that returns 0 or -1; errno is saved before close can change it.
    while (write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    const int error = errno;
    close(fd);
    // Only ENOSPC means the disk is full; any other stop is fatal.
    if (error != ENOSPC)
        qFatal("filling %s stopped on %s", qPrintable(path), std::strerror(error));
}

}  // namespace

FullTrashDisk::FullTrashDisk(const QMap<QString, QByteArray>& mails)
    : mountPoint_(QFileInfo(testTrashFolder()).path()) {
    // The disk is tiny and readable by its owner only, with no set-uid, device or executable
    // files.
    if (mount("vantorel-test", QFile::encodeName(mountPoint_).constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
              "size=64k,mode=0700") != 0) {
        mountError_ = QStringLiteral("cannot mount a tmpfs on %1: %2").arg(mountPoint_, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // The folders are made after mounting, because the mount hides whatever the mount point held
    // before.
    for (const QString& folder : {testTrashFolder() + "/files", testTrashFolder() + "/info", mailFolder()})
        if (!QDir().mkpath(folder))
            qFatal("cannot make %s", qPrintable(folder));
    for (auto it = mails.cbegin(); it != mails.cend(); ++it) {
        QFile mail(mailFolder() + '/' + it.key());
        if (!mail.open(QIODevice::WriteOnly) || mail.write(it.value()) != it.value().size())
            qFatal("cannot write %s", qPrintable(mail.fileName()));
    }
    // Filled last, so that the mails and folders still fit.
    takeTheRoomLeft(mountPoint_ + "/remplissage");
}

FullTrashDisk::~FullTrashDisk() {
    // Detached even while something still holds a file open on it.
    if (mounted())
        umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
}

QString FullTrashDisk::mailFolder() const { return mountPoint_ + "/courrier"; }
