/*
 * Mounts source at mountPoint by running bindfs with the given options followed by the two paths.
 * error_ gets the first reason this fails: no /dev/fuse, no bindfs on the path, or bindfs not
 * exiting 0 within ten seconds. mounted() takes an empty error_ as success, and only then does the
 * destructor unmount.
 */
#include "tests/support/fuse_mount.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <sys/mount.h>

FuseMount::FuseMount(const QString& source, const QString& mountPoint, const QStringList& options)
    : mountPoint_(mountPoint) {
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
        error_ = QStringLiteral("no /dev/fuse");
        return;
    }
    const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
    if (bindfs.isEmpty()) {
        error_ = QStringLiteral("no bindfs");
        return;
    }
    QProcess process;
    process.start(bindfs, options + QStringList{source, mountPoint});
    // A timeout, a crash or a nonzero exit all count as failure, with bindfs's stderr as the
    // reason.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        error_ = QStringLiteral("bindfs failed: %1").arg(QString::fromLocal8Bit(process.readAllStandardError()));
}

FuseMount::~FuseMount() {
    // Detached even while something still holds a file open on it.
    if (mounted())
        umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
}
