#include "app/run/unwatched_folder.h"

#include <algorithm>

namespace {

// While the times cannot vouch for the names, a listing is due once the time since the
// last one is this many times what it took: the checks cost a twentieth of the run at most.
constexpr qint64 kCheckIntervalPerListingCost = 20;

}  // namespace

UnwatchedFolder::UnwatchedFolder(bool datedByThisMachine) : datedByThisMachine_(datedByThisMachine) {}

bool UnwatchedFolder::namesMayHaveChanged(const Stamp& stamp, qint64 nowNs) {
    lastRead_ = stamp;
    lastReadAtNs_ = nowNs;
    if (!listedOnce_ || movedByOthers_ || stamp != known_)
        return true;
    return !timesVouch_ && nowNs - listedAtNs_ >= kCheckIntervalPerListingCost * listingCostNs_;
}

void UnwatchedFolder::listed(qint64 nowNs) {
    takeStamp(lastRead_, lastReadAtNs_);
    listedOnce_ = true;
    movedByOthers_ = false;
    listedAtNs_ = nowNs;
    listingCostNs_ = nowNs - lastReadAtNs_;
}

void UnwatchedFolder::beforeOwnMove(const Stamp& stamp) {
    if (stamp != known_)
        movedByOthers_ = true;
}

void UnwatchedFolder::afterOwnMove(const Stamp& stamp, qint64 nowNs) { takeStamp(stamp, nowNs); }

void UnwatchedFolder::takeStamp(const Stamp& stamp, qint64 readAtNs) {
    if (!listedOnce_ || stamp != known_) {
        known_ = stamp;
        knownSinceNs_ = datedByThisMachine_ && stamp ? std::min(stamp->modifiedNs, readAtNs) : readAtNs;
    }
    // A folder that is gone is listed again once it is back.
    timesVouch_ = !known_ || readAtNs - knownSinceNs_ > platform::kTimeStampStepNs;
}
