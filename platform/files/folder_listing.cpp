#include "platform/files/folder_listing.h"

#include "platform/app_error.h"
#include "platform/files/local_file_system.h"
#include "platform/text/local_path.h"
#include "platform/text/name_collation.h"

#include <QDir>
#include <QHash>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace platform {
namespace {

// A folder's modification time moves in steps: those of the kernel's coarse clock, and
// of the file system's own time stamps (FAT keeps them to two seconds, some others to
// one). A change made within one step of an earlier one may leave the time as it was, so
// a listing is only reused when the folder's time is older than the listing by more than
// the coarsest step.
constexpr qint64 timestampStepNs = 3'000'000'000;

// At most this many folders are remembered; the program shows one folder at a time.
constexpr qsizetype cachedFolderLimit = 8;

qint64 nanoseconds(const timespec& time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

struct CachedListing {
    QStringList names;
    dev_t device;
    ino_t inode;
    qint64 modifiedNs;

    bool describes(const struct stat& folder) const {
        return folder.st_dev == device && folder.st_ino == inode && nanoseconds(folder.st_mtim) == modifiedNs;
    }
};

// Only listings that can be trusted are kept (see timestampStepNs), and none of a folder
// whose changes may not pass through this machine: its time can say nothing of them.
QHash<QString, CachedListing>& cache() {
    static QHash<QString, CachedListing> listings;
    return listings;
}

QString cacheKey(const QString& folder) { return QDir::cleanPath(folder); }

[[noreturn]] void raiseFolderError(const QString& folder) {
    throw EInOutError(QStringLiteral("Le dossier \"%1\" est introuvable ou illisible").arg(displayPath(folder)));
}

// Regular files, and symbolic links that lead to one; the file type is asked from the
// file system only when the folder entry does not tell it.
bool isListable(int folderFd, const dirent& entry) {
    switch (entry.d_type) {
    case DT_REG:
        return true;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat target;
        return fstatat(folderFd, entry.d_name, &target, 0) == 0 && S_ISREG(target.st_mode);
    }
    default:
        return false;
    }
}

void rememberListing(const QString& key, CachedListing listing) {
    if (cache().size() >= cachedFolderLimit && !cache().contains(key))
        cache().clear();
    cache().insert(key, std::move(listing));
}

QStringList readFolder(const QString& folder, const QString& key) {
    cache().remove(key);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(localPath(folder).constData()), closedir);
    struct stat folderStat;
    if (!dir || fstat(dirfd(dir.get()), &folderStat) != 0)
        raiseFolderError(folder);
    timespec listedAt;
    clock_gettime(CLOCK_REALTIME, &listedAt);

    QStringList names;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                raiseFolderError(folder);
            break;
        }
        if (entry->d_name[0] != '.' && isListable(dirfd(dir.get()), *entry))
            names.append(fromLocalPath(entry->d_name));
    }
    sortFileNames(names);

    if (nanoseconds(listedAt) - nanoseconds(folderStat.st_mtim) > timestampStepNs && onLocalFileSystem(dirfd(dir.get())))
        rememberListing(key, {names, folderStat.st_dev, folderStat.st_ino, nanoseconds(folderStat.st_mtim)});
    return names;
}

bool statFolder(const QString& folder, struct stat& result) {
    return stat(localPath(folder).constData(), &result) == 0;
}

}  // namespace

bool folderExists(const QString& path) {
    struct stat status;
    return !path.isEmpty() && statFolder(path, status) && S_ISDIR(status.st_mode);
}

void requireFolder(const QString& path) {
    if (!folderExists(path))
        raiseFolderError(path);
}

QStringList listFolderFiles(const QString& folder) {
    const QString key = cacheKey(folder);
    const auto cached = cache().constFind(key);
    struct stat folderStat;
    if (cached != cache().cend() && statFolder(folder, folderStat) && cached->describes(folderStat))
        return cached->names;
    return readFolder(folder, key);
}

}  // namespace platform
