#include "platform/home_trash.h"

#include <QDateTime>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

namespace platform {

namespace {

// Past this many names taken, the move is left to GIO.
constexpr int kMaxNameTries = 1000;

// The folder, made if missing; false when it is not a folder afterwards.
bool ensureFolder(const QByteArray& path) {
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status;
    return stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// "Facture.eml", then "Facture.2.eml", "Facture.3.eml"...: the number before the first dot.
QByteArray nameInTrash(const QByteArray& fileName, int tryNumber) {
    if (tryNumber == 1) return fileName;
    const qsizetype dot = fileName.indexOf('.');
    const QByteArray number = '.' + QByteArray::number(tryNumber);
    return dot < 0 ? fileName + number : fileName.left(dot) + number + fileName.mid(dot);
}

QByteArray trashInfo(const QByteArray& localPath) {
    char* escaped = g_uri_escape_string(localPath.constData(), "/", false);
    const QByteArray path(escaped);
    g_free(escaped);
    const QByteArray date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
    return "[Trash Info]\nPath=" + path + "\nDeletionDate=" + date + "\n";
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += n;
    }
    return true;
}

enum class Claim { Made, NameTaken, Failed };

// Reserves the name with its information file: created only if no such file exists.
Claim writeInfoFile(const QByteArray& infoPath, const QByteArray& info) {
    const int fd = open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? Claim::NameTaken : Claim::Failed;
    const bool written = writeAll(fd, info);
    if (close(fd) != 0 || !written) {
        unlink(infoPath.constData());
        return Claim::Failed;
    }
    return Claim::Made;
}

}  // namespace

bool moveToHomeTrash(const QByteArray& localPath) {
    if (!localPath.startsWith('/')) return false;
    const QByteArray trash = QByteArray(g_get_user_data_dir()) + "/Trash";
    const QByteArray files = trash + "/files/";
    const QByteArray infos = trash + "/info/";
    const QByteArray fileName = localPath.mid(localPath.lastIndexOf('/') + 1);
    const QByteArray info = trashInfo(localPath);
    bool foldersMade = false;
    for (int tryNumber = 1; tryNumber <= kMaxNameTries; ++tryNumber) {
        const QByteArray name = nameInTrash(fileName, tryNumber);
        const QByteArray infoPath = infos + name + ".trashinfo";
        Claim claim = writeInfoFile(infoPath, info);
        if (claim == Claim::Failed && !foldersMade) {
            // Most likely the trash is not there yet.
            foldersMade = true;
            if (!ensureFolder(trash) || !ensureFolder(files) || !ensureFolder(infos)) return false;
            claim = writeInfoFile(infoPath, info);
        }
        if (claim == Claim::NameTaken) continue;
        if (claim == Claim::Failed) return false;
        // Never over a file already in the trash, even one without its information file. A
        // file on another file system fails here (EXDEV): the caller's way takes it.
        if (renameat2(AT_FDCWD, localPath.constData(), AT_FDCWD, (files + name).constData(), RENAME_NOREPLACE) == 0)
            return true;
        const bool nameTaken = errno == EEXIST;
        unlink(infoPath.constData());
        if (!nameTaken) return false;
    }
    return false;
}

}  // namespace platform
