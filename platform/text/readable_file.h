#pragma once
// A file opened for reading so that opening can never block: a pipe, a device or a folder
// found where a file was listed is refused at once, as a missing file is.
#include <QString>

#include <sys/stat.h>

namespace platform {

// Which file a path leads to: two names of one file give the same identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// Which file a path led to and the state of its contents: any write, replacement or
// change of attributes since gives another stamp.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FileStamp&) const = default;
    FileIdentity identity() const { return {device, inode}; }
};

class ReadableFile {
public:
    // Raises the open error when the path names no regular file that can be opened:
    // Impossible d'ouvrir le fichier "<path>". <reason>
    explicit ReadableFile(const QString& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // The size when the file was opened.
    qint64 size() const { return stamp_.size; }
    // The file as it was when opened, as the system's caches had it.
    const FileStamp& stamp() const { return stamp_; }
    // The file as its file system tells now, past every cache: on a share the kernel and
    // the client keep attributes for seconds to a minute, and only attributes asked
    // through an open descriptor with a forced sync reach the server on all of them.
    // A failure raises the open error.
    FileStamp stampNow() const;
    // Reads up to room bytes from where the last read ended; 0 at the end of the file.
    // A read that fails raises the open error.
    qsizetype read(char* into, qsizetype room);
    // Back to the first byte.
    void rewind();

private:
    [[noreturn]] void failWithSystemReason(int error) const;

    QString path_;
    int descriptor_ = -1;
    FileStamp stamp_;
};

// The stamp of what a stat of the file gave.
FileStamp stampOf(const struct stat& status);

}  // namespace platform
