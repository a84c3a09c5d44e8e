/*
 * Exercises listFolderFiles, folderExists, requireFolder and sortFileNames on real temporary
 * folders. A listing holds only the visible regular files and the links that resolve to one,
 * collated by the user's locale with letter case ignored. Names that are not UTF-8 come back as
 * strings that localPath turns into their original bytes. The FolderListingCache tests probe a
 * cache keyed on the folder's modification time: they set that time back after a write to mimic a
 * coarse clock, so a reused listing shows up as a missing file. listingsAroundASneakedFile packs
 * that sequence for them.
 */
#include "platform/app_error.h"
#include "platform/files/folder_listing.h"
#include "platform/text/local_path.h"
#include "platform/text/name_collation.h"
#include "tests/support/byte_names.h"
#include "tests/support/file_contents.h"
#include "tests/support/file_times.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// The POSIX calls below (mkfifo, symlink) take paths in the local 8-bit encoding, which encodeName
// gives.
QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// The folder's listings before and after a file is added to it, the folder's time set to
// `time` before each: a clock too coarse to show the addition.
struct Listings {
    // Each list is in the order listFolderFiles returns. Equal lists mean the second call was
    // served from the cache.
    QStringList before, after;
};

// The first setModificationTime makes the first listing record `time`. The write then changes the
// folder's time, and the second setModificationTime undoes that change. A cache that trusts `time`
// therefore returns the old list, and one that rereads shows `name`.
Listings listingsAroundASneakedFile(const TempFolder& folder, const QString& name, const timespec& time) {
    setModificationTime(folder.path(), time);
    const QStringList before = listFolderFiles(folder.path());
    folder.write(name, "s");
    setModificationTime(folder.path(), time);
    return {before, listFolderFiles(folder.path())};
}

// Every entry but b.txt and its link is a kind the listing drops: a dot-named file or link, a
// subfolder, a FIFO, a link to a folder and a dangling link.
TEST(FolderListing, ListsRegularFilesAndLinksToThemOnly) {
    TempFolder folder;
    folder.write("b.txt", "b");
    folder.write(".hidden", "h");
    folder.write("sub/inside.txt", "i");
    ASSERT_EQ(mkfifo(encoded(folder.filePath("pipe")).constData(), 0600), 0);
    // The relative target "b.txt" resolves against the link's own folder, so this link leads to a
    // regular file.
    ASSERT_EQ(symlink("b.txt", encoded(folder.filePath("link to file")).constData()), 0);
    ASSERT_EQ(symlink("sub", encoded(folder.filePath("link to folder")).constData()), 0);
    ASSERT_EQ(symlink("missing", encoded(folder.filePath("dangling")).constData()), 0);
    ASSERT_EQ(symlink("b.txt", encoded(folder.filePath(".hidden link")).constData()), 0);

    EXPECT_EQ(listFolderFiles(folder.path()), (QStringList{"b.txt", "link to file"}));
}

TEST(FolderListing, KeepsNamesWithAccentsSpacesAndColons) {
    TempFolder folder;
    // The names cover accents, spaces, colons, a semicolon and a character outside the Basic
    // Multilingual Plane, which QString holds as a surrogate pair.
    const QStringList names = {"Café noir.txt", "re: commande 12.eml", "x;y.txt", "😀 smile"};
    for (const QString& name : names)
        folder.write(name, "x");
    // The expected order comes from sortFileNames itself, so this test checks that the names come
    // back intact, not their order.
    QStringList expected = names;
    sortFileNames(expected);
    EXPECT_EQ(listFolderFiles(folder.path()), expected);
}

TEST(FolderListing, SortsByTheUserLocaleWithCaseIgnored) {
    // Setting LC_ALL makes the listing collate by French rules for this test.
    const ScopedEnvironment french("LC_ALL", "fr_FR.UTF-8");
    TempFolder folder;
    for (const char* name : {"f.txt", "é.txt", "B.txt", "a.txt", "e.txt", "E.txt"})
        folder.write(QString::fromUtf8(name), "x");
    // Ignoring case puts B between a and E. E and e compare equal, so code point order breaks the
    // tie with the uppercase first, and é falls after e but before f.
    EXPECT_EQ(listFolderFiles(folder.path()), (QStringList{"a.txt", "B.txt", "E.txt", "e.txt", "é.txt", "f.txt"}));
}

// sortFileNames is given the locale name directly, so the cases do not depend on the environment.
TEST(NameCollation, OrdersByLocaleThenCodePoints) {
    const struct {
        const char* locale;
        QStringList names;
        QStringList sorted;
    } cases[] = {
        {"fr_FR", {"f.txt", "é.txt", "B.txt", "a.txt"}, {"a.txt", "B.txt", "é.txt", "f.txt"}},
        // Names equal but for letter case: code point order, whatever order they came in.
        {"fr_FR", {"readme", "README", "Readme"}, {"README", "Readme", "readme"}},
        {"fr_FR", {"Readme", "readme", "README"}, {"README", "Readme", "readme"}},
        // Swedish puts å after z; French does not.
        {"sv_SE", {"å.txt", "z.txt", "a.txt"}, {"a.txt", "z.txt", "å.txt"}},
        {"fr_FR", {"å.txt", "z.txt", "a.txt"}, {"a.txt", "å.txt", "z.txt"}},
        {"fr_FR", {}, {}},
        // The C locale's names still go with letter case ignored.
        {"und", {"b.txt", "README", "a.txt", "_x"}, {"_x", "a.txt", "b.txt", "README"}},
    };
    // Sorting works on a copy, so the same case table can show that input order does not matter.
    for (const auto& c : cases) {
        QStringList names = c.names;
        // In the case table, "README" < "Readme" < "readme" by code point because 'E' (0x45) < 'e'
        // (0x65) and 'R' (0x52) < 'r' (0x72). Under "und", "_x" leads and README follows b.txt
        // because case is ignored.
        sortFileNames(names, QString::fromLatin1(c.locale));
        EXPECT_EQ(names, c.sorted) << c.locale << " " << c.names.join(',').toStdString();
    }
}

TEST(FolderListing, NamesThatAreNotUtf8AreListedApartAndLeadBackToTheirBytes) {
    const ScopedEnvironment french("LC_ALL", "fr_FR.UTF-8");
    TempFolder folder;
    // Only the third name is valid UTF-8. The first two are single-byte encodings that display
    // alike.
    const QByteArray names[] = {"R\xe9union.eml", "R\xe8union.eml", "R\xc3\xa9union.eml"};
    // Each file holds its own name bytes, so reading a listed name back checks that it leads to
    // the right file.
    for (const QByteArray& name : names)
        writeByteNamed(folder, name, name);

    const QStringList listed = listFolderFiles(folder.path());

    // Shown alike, the two "Réunion.eml" keep a fixed order between them: UTF-8 first.
    ASSERT_EQ(listed, (QStringList{heldName(names[2]), heldName(names[0]), heldName(names[1])}));
    // contentsOf opens the file through the listed QString, and localPath must give the bytes that
    // name was written with.
    for (const QString& name : listed)
        EXPECT_EQ(contentsOf(folder.path() + '/' + name), localPath(name));
}

TEST(FolderListing, SortsNamesAsTheUserReadsThem) {
    const ScopedEnvironment french("LC_ALL", "fr_FR.UTF-8");
    TempFolder folder;
    for (const QByteArray& name : {QByteArray("f.txt"), QByteArray("\xe9t\xe9.txt"), QByteArray("d.txt")})
        writeByteNamed(folder, name, "x");
    // The name that is not UTF-8 lands between d.txt and f.txt, where its displayed form collates,
    // not where its raw bytes would put it.
    EXPECT_EQ(listFolderFiles(folder.path()), (QStringList{"d.txt", heldName("\xe9t\xe9.txt"), "f.txt"}));
}

TEST(FolderListing, ListsAFolderWhoseNameIsNotUtf8) {
    TempFolder parent;
    // heldName gives the QString form of bytes that are not UTF-8. localPath must turn the whole
    // path back into those bytes for mkdir and open.
    const QString folder = parent.path() + '/' + heldName("Courrier \xe9t\xe9");
    ASSERT_EQ(mkdir(localPath(folder).constData(), 0700), 0);
    // A failed open returns -1, and close(-1) then fails too, so this one check covers both calls.
    ASSERT_EQ(close(open(localPath(folder + "/lettre.eml").constData(), O_WRONLY | O_CREAT, 0600)), 0);

    EXPECT_TRUE(folderExists(folder));
    EXPECT_EQ(listFolderFiles(folder), QStringList{"lettre.eml"});
}

TEST(FolderListing, RaisesForAFolderThatCannotBeRead) {
    TempFolder folder;
    const QString file = folder.write("file.txt", "x");
    // The three paths are a missing entry, a regular file and the empty string. Each must make
    // listFolderFiles and requireFolder throw EInOutError and folderExists return false.
    for (const QString& path : {folder.filePath("missing"), file, QString()}) {
        EXPECT_THROW(listFolderFiles(path), EInOutError) << path.toStdString();
        EXPECT_FALSE(folderExists(path)) << path.toStdString();
        EXPECT_THROW(requireFolder(path), EInOutError) << path.toStdString();
    }
    EXPECT_TRUE(folderExists(folder.path()));
    EXPECT_NO_THROW(requireFolder(folder.path()));
    try {
        listFolderFiles(folder.filePath("missing"));
    } catch (const EInOutError& error) {
        // The error message must name the path that could not be read.
        EXPECT_TRUE(error.message().contains(folder.filePath("missing"))) << error.message().toStdString();
    }
}

TEST(FolderListingCache, AFileAddedRightAfterAListingShowsNextTime) {
    // No time is set back here. The second write makes the folder's time new, so the cache must
    // not return the one-file list.
    TempFolder folder;
    folder.write("a.txt", "a");
    EXPECT_EQ(listFolderFiles(folder.path()), QStringList{"a.txt"});
    folder.write("b.txt", "b");
    EXPECT_EQ(listFolderFiles(folder.path()), (QStringList{"a.txt", "b.txt"}));
}

// A coarse clock can leave the folder's time unchanged by a change: simulated here by
// putting the time back after adding a file.
TEST(FolderListingCache, TrustsAnOldFolderTimeButNotARecentOne) {
    TempFolder folder;
    folder.write("a.txt", "a");

    // A folder time an hour old is trusted, so the cached single-entry list hides sneaked.txt.
    const Listings old = listingsAroundASneakedFile(folder, "sneaked.txt", anHourAgo());
    EXPECT_EQ(old.before, QStringList{"a.txt"});
    EXPECT_EQ(old.after, QStringList{"a.txt"}) << "an unchanged old time reuses the listing";

    // sneaked.txt's own time is only moments old. Giving the folder that time puts it inside the
    // window the cache distrusts.
    const timespec recentTime = modificationTime(folder.filePath("sneaked.txt"));
    const Listings recent = listingsAroundASneakedFile(folder, "second.txt", recentTime);
    // `before` already shows sneaked.txt: the folder time moved from an hour ago to recentTime, so
    // the cached listing was dropped.
    EXPECT_EQ(recent.before, (QStringList{"a.txt", "sneaked.txt"}));
    EXPECT_EQ(recent.after, (QStringList{"a.txt", "second.txt", "sneaked.txt"}))
        << "a listing made within the timestamp granularity is read again";
}

// FAT keeps time stamps to two seconds: a change two seconds after the folder's time may
// leave that time as it was.
TEST(FolderListingCache, DoesNotTrustAFolderTimeWithinTwoSecondsOfTheListing) {
    TempFolder folder;
    folder.write("a.txt", "a");
    timespec twoSecondsAgo;
    clock_gettime(CLOCK_REALTIME, &twoSecondsAgo);
    // Two seconds back still lies inside the distrusted window, so the listing is read again and
    // sneaked.txt appears.
    twoSecondsAgo.tv_sec -= 2;

    const Listings listings = listingsAroundASneakedFile(folder, "sneaked.txt", twoSecondsAgo);
    EXPECT_EQ(listings.before, QStringList{"a.txt"});
    EXPECT_EQ(listings.after, (QStringList{"a.txt", "sneaked.txt"}));
}

TEST(FolderListingCache, RereadsAFolderWhoseTimeChanged) {
    TempFolder folder;
    folder.write("a.txt", "a");
    // An old time lets the first listing be cached, so only the removal's change to the folder
    // time can make the second call reread.
    setModificationTime(folder.path(), anHourAgo());
    EXPECT_EQ(listFolderFiles(folder.path()), QStringList{"a.txt"});
    ASSERT_TRUE(QFile::remove(folder.filePath("a.txt")));
    EXPECT_EQ(listFolderFiles(folder.path()), QStringList{});
}

// A link's target may be made or deleted elsewhere, which leaves the folder and its time
// as they were: a listing is reused only while each link leads where it did.
TEST(FolderListingCache, ReusesAListingOnlyWhileEachLinkLeadsWhereItDid) {
    // Each case puts a link in `folder` to a file in `elsewhere`. Changing that target leaves the
    // folder's entries and its time as they were.
    enum class Change { TargetDeleted, TargetMade, FileSneakedIn };
    const struct {
        const char* what;
        bool targetAtFirst;
        Change change;
        QStringList before, after;
    } cases[] = {
        {"the target of a listed link is deleted", true, Change::TargetDeleted, {"a.txt", "link.txt"}, {"a.txt"}},
        {"the target of a dangling link is made", false, Change::TargetMade, {"a.txt"}, {"a.txt", "link.txt"}},
        // The cache still serves a folder with links: a file sneaked in behind a coarse
        // clock is not seen.
        {"the links lead where they did", true, Change::FileSneakedIn, {"a.txt", "link.txt"}, {"a.txt", "link.txt"}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        TempFolder elsewhere;
        folder.write("a.txt", "a");
        if (c.targetAtFirst)
            elsewhere.write("target.txt", "t");
        // The link target is an absolute path into the other folder.
        ASSERT_EQ(symlink(encoded(elsewhere.filePath("target.txt")).constData(), encoded(folder.filePath("link.txt")).constData()), 0);
        const timespec old = anHourAgo();
        setModificationTime(folder.path(), old);
        EXPECT_EQ(listFolderFiles(folder.path()), c.before) << c.what;

        switch (c.change) {
        case Change::TargetDeleted:
            ASSERT_TRUE(QFile::remove(elsewhere.filePath("target.txt")));
            break;
        case Change::TargetMade:
            elsewhere.write("target.txt", "t");
            break;
        case Change::FileSneakedIn:
            // Setting the time back after the write hides the new file from the time check, as in
            // listingsAroundASneakedFile.
            folder.write("sneaked.txt", "s");
            setModificationTime(folder.path(), old);
            break;
        }
        // This confirms the folder time stayed at `old`, so only the link check can explain a
        // listing that changed.
        EXPECT_EQ(modificationTime(folder.path()).tv_sec, old.tv_sec) << c.what;
        EXPECT_EQ(listFolderFiles(folder.path()), c.after) << c.what;
    }
}

}  // namespace
