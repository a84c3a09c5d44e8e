#include "platform/files/home_trash.h"

#include "platform/text/utf8_sequence.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <optional>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

namespace platform {

namespace {

// Past this many names taken, the move is left to another way.
constexpr int kMaxNameTries = 1000;

// The file system that holds the folder, or will once the folder is made: that of the
// nearest folder above it that exists. None when that cannot be looked at.
std::optional<dev_t> fileSystemOf(QByteArray folder) {
    for (;;) {
        struct stat status;
        if (stat(folder.constData(), &status) == 0)
            return status.st_dev;
        if (errno != ENOENT || folder == "/")
            return std::nullopt;
        folder.truncate(std::max(folder.lastIndexOf('/'), qsizetype(1)));
    }
}

// Makes the folders where missing, with those above them: 0, or the system's error.
int makeFolders(std::initializer_list<QByteArray> folders) {
    for (const QByteArray& folder : folders)
        if (g_mkdir_with_parents(folder.constData(), 0700) != 0)
            return errno;
    return 0;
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

// 0 once every byte is written, or the system's error.
int writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        written += n;
    }
    return 0;
}

// Reserves the name with its information file, created only if no such file exists: 0 once
// made, or the system's error (EEXIST: the name is taken).
int claimName(const QByteArray& infoPath, const QByteArray& info) {
    const int fd = open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = writeAll(fd, info);
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) unlink(infoPath.constData());
    return error;
}

// The file system offers no move that never replaces: no such rename, and a plain rename
// does not take the place of a file either.
constexpr int kNoSafeMove = -1;

// Moves from to to, never over a file already there: 0, kNoSafeMove, or the system's error
// (EEXIST: a file holds that name). FUSE and some network file systems refuse the rename's
// flag: there an empty file of ours, made only where nothing is, holds the name, and a plain
// rename takes its place. The file leaves its folder by that one rename and its old name is
// never unlinked: a file saved there in the meantime by another program stays.
int moveWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
    const int placeholder = open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (placeholder < 0) return errno;
    struct stat ours;
    const bool known = fstat(placeholder, &ours) == 0;
    close(placeholder);
    if (rename(from.constData(), to.constData()) == 0) return 0;
    const int error = errno;
    // Only the empty file of ours goes: a rename that failed on its way back (a network
    // file system's retry) may have left the moved file there.
    struct stat there;
    if (known && lstat(to.constData(), &there) == 0 && there.st_dev == ours.st_dev && there.st_ino == ours.st_ino &&
        there.st_size == 0)
        unlink(to.constData());
    return error == EEXIST ? kNoSafeMove : error;
}

}  // namespace

HomeTrashMove moveToHomeTrash(const QByteArray& localPath) {
    const QByteArray dataFolder(g_get_user_data_dir());
    if (!localPath.startsWith('/') || !dataFolder.startsWith('/')) return {HomeTrashMove::Declined};
    struct stat file;
    if (lstat(localPath.constData(), &file) != 0) return {HomeTrashMove::Failed, errno};
    const QByteArray trash = dataFolder + "/Trash";
    // Files of other file systems go to their own trashes.
    if (fileSystemOf(trash) != file.st_dev) return {HomeTrashMove::Declined};
    const QByteArray files = trash + "/files/";
    const QByteArray infos = trash + "/info/";
    const QByteArray fileName = localPath.mid(localPath.lastIndexOf('/') + 1);
    const QByteArray info = trashInfo(localPath);
    qsizetype longest = longestNameIn(infos);
    bool foldersMade = false;
    for (int tryNumber = 1; tryNumber <= kMaxNameTries; ++tryNumber) {
        QByteArray name = nameInTrash(fileName, tryNumber, longest);
        QByteArray infoPath = infos + name + kInfoSuffix;
        int error = claimName(infoPath, info);
        if (error != 0 && error != EEXIST && !foldersMade) {
            // Most likely the trash is not there yet.
            foldersMade = true;
            if (const int folderError = makeFolders({files, infos})) return {HomeTrashMove::Failed, folderError};
            longest = longestNameIn(infos);
            name = nameInTrash(fileName, tryNumber, longest);
            infoPath = infos + name + kInfoSuffix;
            error = claimName(infoPath, info);
        }
        if (error == EEXIST) continue;
        if (error != 0) return {HomeTrashMove::Failed, error};
        // Never over a file already in the trash, even one without its information file.
        error = moveWithoutReplacing(localPath, files + name);
        if (error == 0) return {HomeTrashMove::Moved};
        unlink(infoPath.constData());
        // Another mount of the trash's file system (no rename reaches the trash from there),
        // or one that cannot move a file safely: GIO's turn.
        if (error == EXDEV || error == kNoSafeMove) return {HomeTrashMove::Declined};
        if (error != EEXIST) return {HomeTrashMove::Failed, error};
    }
    return {HomeTrashMove::Declined};
}

}  // namespace platform
