#pragma once
// When a run must list again a folder that no watch tells of its changes (a network or
// FUSE file system, or no watch to be had): when the folder's times moved, other than by
// the run's own moves. The run reads the times once per question, and lists the folder
// only when told to.
//
// The times cannot be trusted to move: they move in steps (folder_times.h), so a change
// made within the step of the last time seen may leave them as they were, and some file
// systems (object-store mounts) keep one time for a folder whatever is done in it. So the
// folder is also listed now and then, whatever its times say, once the time since the last
// listing is some twenty times what that listing took: an outside change is seen a moment
// later, at a small share of the run's time.
#include "platform/files/folder_times.h"

#include <optional>

class UnwatchedFolder {
public:
    using Stamp = std::optional<platform::FolderStamp>;  // none: no folder there

    // The folder's times as read at nowNs: whether its names may differ from those of the
    // last listing, this run's own moves aside. When true, the caller lists the folder at
    // once, then calls listed() with the time the listing ended.
    bool namesMayHaveChanged(const Stamp& stamp, qint64 nowNs);
    void listed(qint64 nowNs);

    // The times read right before and right after each of this run's own moves: those the
    // move leaves are the run's own, while times found moved before it ask for a listing.
    void beforeOwnMove(const Stamp& stamp);
    void afterOwnMove(const Stamp& stamp);

private:
    bool listedOnce_ = false;
    Stamp known_;  // the times the run last left the folder with
    bool movedByOthers_ = false;  // seen before one of the run's moves
    Stamp lastRead_;
    qint64 lastReadAtNs_ = 0;
    qint64 listedAtNs_ = 0;
    qint64 listingCostNs_ = 0;
};
