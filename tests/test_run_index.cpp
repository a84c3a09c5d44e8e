// What a run knows of its folder between passes: changes made from outside show at the
// next update, watched or not, the run's own moves cost no new listing, a pass without
// changes lists nothing in a watched folder and takes no names anew in any, and a changed
// text is keyed again.
#include "app/run/run_index.h"
#include "platform/files/file_identity.h"
#include "platform/files/folder_listing.h"
#include "platform/text/file_text_key.h"
#include "tests/support/file_times.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/sorted_names.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using platform::CaseFolding;

// How the index learns of the folder's changes: from the folder's watch, or, as on a file
// system that reports nothing, from the folder's times.
struct Watching {
    const char* name;
    const char* noWatch;  // the value of VANTOREL_NO_FOLDER_WATCH
};
constexpr Watching kWatched{"watched", nullptr};
constexpr Watching kBothWays[] = {kWatched, {"unwatched", "1"}};

// An index brought up to the folder, keys read, and a pass begun; counts its listings.
struct IndexedFolder {
    explicit IndexedFolder(const TempFolder& folder, const Watching& watching = kWatched)
        : noWatch("VANTOREL_NO_FOLDER_WATCH", watching.noWatch), index(folder.path(), CaseFolding::Default) {
        nextPass();
    }

    int nextPass() {
        index.update([this] { ++relistings; });
        index.readKeys([] { return true; });
        return index.beginPass();
    }

    // The run's own move of a file to another folder; the names that went with it.
    QStringList move(const TempFolder& folder, const QString& name, const TempFolder& to) {
        const std::optional<platform::FileIdentity> file = platform::fileIdentity(folder.filePath(name));
        index.beforeMove();
        EXPECT_TRUE(file && QFile::rename(folder.filePath(name), to.filePath(name)));
        return index.forget(name, file.value_or(platform::FileIdentity()));
    }

    ScopedEnvironment noWatch;
    RunIndex index;
    int relistings = 0;  // new listings after the first
};

// A folder of these files, its time an hour old: its next change cannot leave it as it was.
TempFolder oldFolderOf(const QStringList& names) {
    TempFolder folder = folderOf(names);
    setModificationTime(folder.path(), anHourAgo());
    return folder;
}

TEST(RunIndex, NamesAddedAndRemovedFromOutsideShowAtTheNextPass) {
    for (const Watching& watching : kBothWays) {
        TempFolder folder = oldFolderOf({"a.eml", "b.eml", "c.eml"});
        IndexedFolder indexed(folder, watching);
        ASSERT_EQ(indexed.index.namesPresentAt(1, QString()), (QStringList{"a.eml", "b.eml", "c.eml"})) << watching.name;

        ASSERT_TRUE(QFile::remove(folder.filePath("a.eml")));
        folder.write("d.eml", "d");
        const int pass = indexed.nextPass();

        EXPECT_EQ(indexed.relistings, 1) << watching.name;
        EXPECT_EQ(indexed.index.namesPresentAt(pass, QString()), (QStringList{"b.eml", "c.eml", "d.eml"})) << watching.name;
        EXPECT_TRUE(indexed.index.keyOf("d.eml")) << watching.name;
    }
}

TEST(RunIndex, APassWithoutChangesTakesNoNamesAnew) {
    for (const Watching& watching : kBothWays) {
        TempFolder folder = oldFolderOf({"a.eml", "b.eml", "c.eml"});
        IndexedFolder indexed(folder, watching);
        const int readsBefore = platform::folderReadCount();
        int pass = 0;
        for (int i = 0; i < 3; ++i)
            pass = indexed.nextPass();
        // An unwatched folder is still listed now and then, however still its times
        // (unwatched_folder.h); such a listing only confirms the names.
        if (!watching.noWatch) {
            EXPECT_EQ(platform::folderReadCount() - readsBefore, 0) << watching.name;
        }
        EXPECT_EQ(indexed.relistings, 0) << watching.name;
        EXPECT_EQ(indexed.index.namesPresentAt(pass, QString()), (QStringList{"a.eml", "b.eml", "c.eml"})) << watching.name;
    }
}

TEST(RunIndex, OwnMovesCostNoListingYetChangesMadeBesideThemShow) {
    for (const Watching& watching : kBothWays) {
        TempFolder folder = oldFolderOf({"a.eml", "b.eml", "c.eml"});
        TempFolder elsewhere;
        IndexedFolder indexed(folder, watching);

        // The run moves b away: the index knows, the names need not be taken again.
        indexed.move(folder, "b.eml", elsewhere);
        int pass = indexed.nextPass();
        EXPECT_EQ(indexed.relistings, 0) << watching.name;
        EXPECT_EQ(indexed.index.namesPresentAt(pass, QString()), (QStringList{"a.eml", "c.eml"})) << watching.name;

        // One more own move, and a file added from outside just before it.
        folder.write("z.eml", "z");
        indexed.move(folder, "c.eml", elsewhere);
        pass = indexed.nextPass();
        EXPECT_EQ(indexed.relistings, 1) << watching.name;
        EXPECT_EQ(indexed.index.namesPresentAt(pass, QString()), (QStringList{"a.eml", "z.eml"})) << watching.name;
    }
}

TEST(RunIndex, LinksToAFileTheRunMovedGoWithItAndOtherNamesOfItStay) {
    const struct Case {
        const char* what;
        const char* moved;
        // t.eml saved anew, as mail programs do (a new file renamed over it), after its key
        // was read: not seen yet by the move, or seen by a pass that keyed it again.
        enum { Kept, SavedAnew, SavedAnewAndSeen } t;
        QStringList gone;  // with the moved name
    } cases[] = {
        {"the file: its links lead nowhere now", "t.eml", Case::Kept, {"a_link.eml", "z_link.eml"}},
        {"the file, saved anew since it was keyed", "t.eml", Case::SavedAnew, {"a_link.eml", "z_link.eml"}},
        {"the file, saved anew and keyed again", "t.eml", Case::SavedAnewAndSeen, {"a_link.eml", "z_link.eml"}},
        {"a link: its file and the other link still lead there", "a_link.eml", Case::Kept, {}},
    };
    for (const Watching& watching : kBothWays) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(watching.name) + ", " + c.what);
            TempFolder folder = folderWith({{"t.eml", "Hello"}, {"u.eml", "Other"}});
            ASSERT_TRUE(QFile::link("t.eml", folder.filePath("a_link.eml")));
            ASSERT_TRUE(QFile::link(folder.filePath("t.eml"), folder.filePath("z_link.eml")));
            ASSERT_EQ(::link(QFile::encodeName(folder.filePath("t.eml")).constData(),
                             QFile::encodeName(folder.filePath("hard.eml")).constData()),
                      0);
            TempFolder elsewhere;
            IndexedFolder indexed(folder, watching);
            if (c.t != Case::Kept) {
                ASSERT_EQ(::rename(QFile::encodeName(folder.write("t.new", "Hello again")).constData(),
                                   QFile::encodeName(folder.filePath("t.eml")).constData()),
                          0);
            }
            if (c.t == Case::SavedAnewAndSeen)
                indexed.nextPass();

            EXPECT_EQ(sorted(indexed.move(folder, c.moved, elsewhere)), c.gone);
            const int pass = indexed.nextPass();
            QStringList left = {"a_link.eml", "hard.eml", "t.eml", "u.eml", "z_link.eml"};
            left.removeAll(c.moved);
            for (const QString& name : c.gone)
                left.removeAll(name);
            EXPECT_EQ(indexed.index.namesPresentAt(pass, QString()), left);
            EXPECT_EQ(indexed.relistings, 0) << "the links' names did not change";
        }
    }
}

TEST(RunIndex, ATextChangedFromOutsideIsKeyedAgain) {
    TempFolder folder;
    folder.write("a.eml", "Premier texte");
    folder.write("b.eml", "Autre");
    IndexedFolder indexed(folder);
    ASSERT_TRUE(indexed.index.keyStillHolds("a.eml"));

    folder.write("a.eml", "Second texte");
    indexed.index.update([] {});
    EXPECT_FALSE(indexed.index.keyOf("a.eml")) << "to be read again";
    EXPECT_FALSE(indexed.index.keyStillHolds("a.eml"));
    EXPECT_TRUE(indexed.index.keyStillHolds("b.eml"));

    indexed.nextPass();
    EXPECT_EQ(indexed.index.keyOf("a.eml"), platform::readFileKey(folder.filePath("a.eml"), CaseFolding::Default));
    EXPECT_EQ(indexed.relistings, 0) << "the names are as they were";
}

TEST(RunIndex, AFolderThatGoesAwayListsNothing) {
    for (const Watching& watching : kBothWays) {
        auto folder = std::make_unique<TempFolder>(folderOf({"a.eml"}));
        const QString path = folder->path();
        IndexedFolder indexed(*folder, watching);
        folder.reset();
        ASSERT_FALSE(QDir(path).exists());

        const int pass = indexed.nextPass();
        EXPECT_EQ(indexed.index.namesPresentAt(pass, QString()), QStringList()) << watching.name;
        EXPECT_EQ(indexed.index.presentCount(), 0) << watching.name;
    }
}

}  // namespace
