#pragma once
// A folder's own times, which move whenever one of its names is added or removed, and the
// step in which they move.
#include <QString>
#include <QtGlobal>

#include <ctime>
#include <optional>
#include <sys/types.h>

namespace platform {

// A folder's times move in steps: those of the kernel's coarse clock, and of the file
// system's own time stamps (FAT keeps them to two seconds, some others to one). A change
// made within one step of an earlier one may leave the times as they were; one made a
// whole step later never does.
constexpr qint64 kTimeStampStepNs = 3'000'000'000;

qint64 nanoseconds(const timespec& time);

// Which folder a path leads to, and its modification and change times.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FolderStamp&) const = default;
};

// The stamp of the folder at path now; none when nothing can be read there.
std::optional<FolderStamp> readFolderStamp(const QString& folder);

}  // namespace platform
