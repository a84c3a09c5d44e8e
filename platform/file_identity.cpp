/*
 * Tells whether two paths lead to one file by comparing the device and inode that stat gives.
 */
#include "platform/file_identity.h"

#include <QFile>
#include <sys/stat.h>

namespace platform {

bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    // If either path cannot be stat'ed the answer is false, so a missing file never matches.
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace platform
