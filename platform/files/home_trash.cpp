#include "platform/files/home_trash.h"

#include "platform/text/utf8_sequence.h"

#include <QDateTime>

#include <algorithm>
#include <fcntl.h>
#include <limits.h>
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

constexpr char kInfoSuffix[] = ".trashinfo";

// The longest name the folder's file system takes.
qsizetype longestNameIn(const QByteArray& folder) {
    const long longest = pathconf(folder.constData(), _PC_NAME_MAX);
    return longest > 0 ? qsizetype(longest) : NAME_MAX;
}

// The first bytes of text, at most limit of them, cut between characters: a valid UTF-8
// sequence is kept whole or left out, any other byte stands alone.
QByteArray cutBetweenCharacters(QByteArrayView text, qsizetype limit) {
    const auto* const start = reinterpret_cast<const uchar*>(text.data());
    const auto* const end = start + text.size();
    const uchar* p = start;
    while (p < end) {
        const int length = std::max(utf8::wellFormedLength(p, end), 1);
        if (p - start + length > limit) break;
        p += length;
    }
    return text.first(p - start).toByteArray();
}

// The name at most limit bytes long: its extension kept when it leaves room for some of
// the rest, which is cut.
QByteArray shortened(const QByteArray& fileName, qsizetype limit) {
    const qsizetype dot = fileName.lastIndexOf('.');
    const qsizetype extension = dot > 0 ? fileName.size() - dot : 0;
    if (extension == 0 || extension >= limit) return cutBetweenCharacters(fileName, limit);
    return cutBetweenCharacters(QByteArrayView(fileName).first(dot), limit - extension) + fileName.mid(dot);
}

// "Facture.eml", then "Facture.2.eml", "Facture.3.eml"...: the number before the first dot.
QByteArray numbered(const QByteArray& fileName, int tryNumber) {
    if (tryNumber == 1) return fileName;
    const qsizetype dot = fileName.indexOf('.');
    const QByteArray number = '.' + QByteArray::number(tryNumber);
    return dot < 0 ? fileName + number : fileName.left(dot) + number + fileName.mid(dot);
}

// The name for this try, shortened where the name with its number would leave no room
// for the information file's suffix within longest bytes. Where the file came from is
// kept whole in the information file, which restores the original name.
QByteArray nameInTrash(const QByteArray& fileName, int tryNumber, qsizetype longest) {
    const QByteArray name = numbered(fileName, tryNumber);
    const qsizetype excess = name.size() + qsizetype(sizeof kInfoSuffix - 1) - longest;
    return excess > 0 ? numbered(shortened(fileName, fileName.size() - excess), tryNumber) : name;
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
    qsizetype longest = longestNameIn(infos);
    bool foldersMade = false;
    for (int tryNumber = 1; tryNumber <= kMaxNameTries; ++tryNumber) {
        QByteArray name = nameInTrash(fileName, tryNumber, longest);
        QByteArray infoPath = infos + name + kInfoSuffix;
        Claim claim = writeInfoFile(infoPath, info);
        if (claim == Claim::Failed && !foldersMade) {
            // Most likely the trash is not there yet.
            foldersMade = true;
            if (!ensureFolder(trash) || !ensureFolder(files) || !ensureFolder(infos)) return false;
            longest = longestNameIn(infos);
            name = nameInTrash(fileName, tryNumber, longest);
            infoPath = infos + name + kInfoSuffix;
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
