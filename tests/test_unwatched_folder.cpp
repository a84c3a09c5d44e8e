// When a run lists again a folder that no watch covers: when its times moved by other
// hands than the run's, and, whatever the times say, now and then at a small cost; never
// at every pass.
#include "app/run/unwatched_folder.h"

#include <gtest/gtest.h>

namespace {

using Stamp = UnwatchedFolder::Stamp;

constexpr qint64 kMs = 1'000'000;
constexpr qint64 kSecond = 1000 * kMs;
constexpr qint64 kListingCost = 10 * kMs;

// The test's clock, from a day into the epoch: folder times an hour older stay positive.
constexpr qint64 at(qint64 milliseconds) { return 24 * 3600 * kSecond + milliseconds * kMs; }

// The folder's times, modified and changed at that moment.
Stamp stampAt(qint64 timeNs) { return platform::FolderStamp{1, 2, timeNs, timeNs}; }
const Stamp kAnHourOld = stampAt(at(-3600 * 1000));

// A folder listed once: its stamp read at at(0), the listing taking kListingCost.
struct ListedFolder {
    explicit ListedFolder(const Stamp& stamp) {
        EXPECT_TRUE(unwatched.namesMayHaveChanged(stamp, at(0))) << "the first question lists";
        unwatched.listed(at(0) + kListingCost);
    }
    UnwatchedFolder unwatched;
};

// Once the time since the listing is twenty times what it took (10 ms), and not before.
TEST(UnwatchedFolder, AFolderLeftAloneIsListedAgainOnlyOnceTwentyListingsCouldHaveRun) {
    const struct {
        qint64 msLater;
        bool listed;
    } cases[] = {{0, false}, {1, false}, {150, false}, {209, false}, {210, true}, {5000, true}, {600'000, true}};
    for (const auto& c : cases) {
        ListedFolder folder(kAnHourOld);
        EXPECT_EQ(folder.unwatched.namesMayHaveChanged(kAnHourOld, at(c.msLater)), c.listed) << c.msLater << " ms later";
    }
}

TEST(UnwatchedFolder, TimesMovedFromOutsideAskForOneListing) {
    const struct {
        const char* what;
        Stamp now;
    } cases[] = {
        {"a name added or removed", stampAt(at(1000))},
        {"only the change time moved", platform::FolderStamp{1, 2, kAnHourOld->modifiedNs, at(1000)}},
        {"another folder at the path", platform::FolderStamp{1, 3, kAnHourOld->modifiedNs, kAnHourOld->changedNs}},
        {"the folder gone", std::nullopt},
    };
    for (const auto& c : cases) {
        ListedFolder folder(kAnHourOld);
        EXPECT_TRUE(folder.unwatched.namesMayHaveChanged(c.now, at(5000))) << c.what;
        folder.unwatched.listed(at(5001));
        EXPECT_FALSE(folder.unwatched.namesMayHaveChanged(c.now, at(5010))) << c.what << ", listed since";
    }
}

TEST(UnwatchedFolder, TheRunsOwnMovesAskForNoListingButAChangeBeforeOneDoes) {
    ListedFolder folder(kAnHourOld);
    UnwatchedFolder& unwatched = folder.unwatched;
    unwatched.beforeOwnMove(kAnHourOld);
    unwatched.afterOwnMove(stampAt(at(50)));
    EXPECT_FALSE(unwatched.namesMayHaveChanged(stampAt(at(50)), at(51)));

    // Someone else's change, right before the run's next move.
    unwatched.beforeOwnMove(stampAt(at(52)));
    unwatched.afterOwnMove(stampAt(at(53)));
    EXPECT_TRUE(unwatched.namesMayHaveChanged(stampAt(at(53)), at(54)));
    unwatched.listed(at(55));
    EXPECT_FALSE(unwatched.namesMayHaveChanged(stampAt(at(53)), at(56)));
}

// A change made within the time step of the run's last move may leave the times as they
// were: while moves go on, the folder is listed again now and then, never at every pass.
TEST(UnwatchedFolder, WhileMovesGoOnTheFolderIsListedAtTwentyTimesTheListingCost) {
    ListedFolder folder(kAnHourOld);
    UnwatchedFolder& unwatched = folder.unwatched;
    Stamp current = kAnHourOld;
    int listings = 0;
    // A move every millisecond for two seconds, each pass asking twice.
    for (qint64 ms = 1; ms < 2000; ++ms) {
        unwatched.beforeOwnMove(current);
        current = stampAt(at(ms));
        unwatched.afterOwnMove(current);
        for (int question = 0; question < 2; ++question) {
            if (unwatched.namesMayHaveChanged(current, at(ms))) {
                ++listings;
                unwatched.listed(at(ms) + kListingCost);
            }
        }
    }
    // A listing of 10 ms once 200 ms have passed since the last: 9 in two seconds.
    EXPECT_GE(listings, 8);
    EXPECT_LE(listings, 10);
}

// However long a folder's times hold still, and even where they never move (object-store
// mounts keep one time for a folder), a change made there is still looked for now and
// then: listings keep coming at twenty times their cost, long after a time step.
TEST(UnwatchedFolder, TimesThatHoldStillNeverStopTheOccasionalListing) {
    const struct {
        const char* what;
        Stamp stamp;
    } cases[] = {
        {"a folder changed a second before its first listing", stampAt(at(-1000))},
        {"a folder an hour old", kAnHourOld},
        {"a folder whose times never moved", stampAt(0)},
    };
    for (const auto& c : cases) {
        ListedFolder folder(c.stamp);
        UnwatchedFolder& unwatched = folder.unwatched;
        qint64 lastListingMs = 0;
        int listings = 0;
        int questions = 0;
        // A question every millisecond for a minute, each listing taking 10 ms.
        for (qint64 ms = 1; ms < 60'000; ++ms, ++questions) {
            if (!unwatched.namesMayHaveChanged(c.stamp, at(ms)))
                continue;
            ASSERT_GE(ms - lastListingMs, 210) << c.what << ": listed again too soon, at " << ms << " ms";
            ++listings;
            lastListingMs = ms;
            unwatched.listed(at(ms) + kListingCost);
        }
        // 10 ms of listing once 200 ms have passed since the last: one every 210 ms.
        EXPECT_GE(listings, 60'000 / 210 - 1) << c.what;
        EXPECT_LE(listings, 60'000 / 210 + 1) << c.what;
        EXPECT_LT(listings * 100, questions) << c.what << ": never at every question";
    }
}

}  // namespace
