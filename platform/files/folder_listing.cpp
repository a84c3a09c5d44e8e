#include "platform/files/folder_listing.h"

#include "platform/app_error.h"
#include "platform/files/folder_times.h"
#include "platform/files/local_file_system.h"
#include "platform/text/local_path.h"
#include "platform/text/name_collation.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace platform {
namespace {

// At most this many folders are remembered; the program shows one folder at a time.
constexpr qsizetype cachedFolderLimit = 8;

std::atomic<int> folderReads{0};

// A symbolic link of the folder, and whether it led to a regular file when the folder was
// read: the link's target may change elsewhere, which leaves the folder's time as it was.
struct Link {
    QByteArray name;
    bool listable;
};

// What one read of a folder finds.
struct FolderEntries {
    QStringList names;  // the listable ones, as they came
    std::vector<Link> links;
    struct stat folder;  // taken before the entries were read
    timespec readAt;
};

bool leadsToRegularFile(int folderFd, const char* name) {
    struct stat target;
    return fstatat(folderFd, name, &target, 0) == 0 && S_ISREG(target.st_mode);
}

// Whether the entry is listable (a regular file, or a symbolic link that leads to one),
// and whether it is a link; the file type is asked from the file system only when the
// folder entry does not tell it.
struct EntryType {
    bool listable;
    bool link;
};

EntryType entryType(int folderFd, const dirent& entry) {
    switch (entry.d_type) {
    case DT_REG:
        return {true, false};
    case DT_LNK:
        return {leadsToRegularFile(folderFd, entry.d_name), true};
    case DT_UNKNOWN: {
        struct stat status;
        if (fstatat(folderFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return {false, false};
        if (S_ISLNK(status.st_mode))
            return {leadsToRegularFile(folderFd, entry.d_name), true};
        return {S_ISREG(status.st_mode), false};
    }
    default:
        return {false, false};
    }
}

struct CachedListing {
    QStringList names;
    std::vector<Link> links;
    dev_t device;
    ino_t inode;
    qint64 modifiedNs;

    bool describes(const QString& folder, const struct stat& status) const {
        if (status.st_dev != device || status.st_ino != inode || nanoseconds(status.st_mtim) != modifiedNs)
            return false;
        const QByteArray prefix = localPath(folder) + '/';
        return std::all_of(links.cbegin(), links.cend(), [&prefix](const Link& link) {
            return leadsToRegularFile(AT_FDCWD, (prefix + link.name).constData()) == link.listable;
        });
    }
};

// Only listings that can be trusted are kept (see kTimeStampStepNs), and none of a folder
// whose changes may not pass through this machine: its time can say nothing of them.
QHash<QString, CachedListing>& cache() {
    static QHash<QString, CachedListing> listings;
    return listings;
}

QString cacheKey(const QString& folder) { return QDir::cleanPath(folder); }

[[noreturn]] void raiseFolderError(const QString& folder) {
    throw EInOutError(QStringLiteral("Le dossier \"%1\" est introuvable ou illisible").arg(displayPath(folder)));
}

void rememberListing(const QString& key, CachedListing listing) {
    if (cache().size() >= cachedFolderLimit && !cache().contains(key))
        cache().clear();
    cache().insert(key, std::move(listing));
}

// One read of the folder's entries, counted.
FolderEntries readEntries(const QString& folder) {
    ++folderReads;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(localPath(folder).constData()), closedir);
    FolderEntries entries;
    if (!dir || fstat(dirfd(dir.get()), &entries.folder) != 0)
        raiseFolderError(folder);
    clock_gettime(CLOCK_REALTIME, &entries.readAt);
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                raiseFolderError(folder);
            break;
        }
        if (entry->d_name[0] == '.')
            continue;
        const EntryType type = entryType(dirfd(dir.get()), *entry);
        if (type.listable)
            entries.names.append(fromLocalPath(entry->d_name));
        if (type.link)
            entries.links.push_back({QByteArray(entry->d_name), type.listable});
    }
    return entries;
}

QStringList readFolder(const QString& folder, const QString& key) {
    cache().remove(key);
    FolderEntries entries = readEntries(folder);
    sortFileNames(entries.names);
    const qint64 modifiedNs = nanoseconds(entries.folder.st_mtim);
    if (nanoseconds(entries.readAt) - modifiedNs > kTimeStampStepNs && folderOnLocalFileSystem(folder))
        rememberListing(key, {entries.names, std::move(entries.links), entries.folder.st_dev, entries.folder.st_ino, modifiedNs});
    return entries.names;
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
    if (cached != cache().cend() && statFolder(folder, folderStat) && cached->describes(folder, folderStat))
        return cached->names;
    return readFolder(folder, key);
}

QStringList readFolderNames(const QString& folder) { return readEntries(folder).names; }

int folderReadCount() { return folderReads; }

}  // namespace platform
