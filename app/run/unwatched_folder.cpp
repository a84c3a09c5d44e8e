#include "app/run/unwatched_folder.h"

namespace {

// A listing is due once the time since the last one is this many times what it took: the
// occasional listings cost a twentieth of the run at most.
constexpr qint64 kCheckIntervalPerListingCost = 20;

}  // namespace

bool UnwatchedFolder::namesMayHaveChanged(const Stamp& stamp, qint64 nowNs) {
    lastRead_ = stamp;
    lastReadAtNs_ = nowNs;
    if (!listedOnce_ || movedByOthers_ || stamp != known_)
        return true;
    return nowNs - listedAtNs_ >= kCheckIntervalPerListingCost * listingCostNs_;
}

void UnwatchedFolder::listed(qint64 nowNs) {
    known_ = lastRead_;
    listedOnce_ = true;
    movedByOthers_ = false;
    listedAtNs_ = nowNs;
    listingCostNs_ = nowNs - lastReadAtNs_;
}

void UnwatchedFolder::beforeOwnMove(const Stamp& stamp) {
    if (stamp != known_)
        movedByOthers_ = true;
}

void UnwatchedFolder::afterOwnMove(const Stamp& stamp) { known_ = stamp; }
