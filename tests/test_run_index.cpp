// What a run knows of its folder between passes: changes made from outside show at the
// next update, the run's own moves cost no new listing, and a changed text is keyed again.
#include "app/run/run_index.h"
#include "platform/text/file_text_key.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using platform::CaseFolding;

// An index brought up to the folder, keys read, and a pass begun; counts its listings.
class IndexedFolder {
public:
    explicit IndexedFolder(const TempFolder& folder) : index(folder.path(), CaseFolding::Default) { nextPass(); }

    int nextPass() {
        index.update([this] { ++relistings; });
        index.readKeys([] { return true; });
        return index.beginPass();
    }

    RunIndex index;
    int relistings = 0;  // new listings after the first
};

TEST(RunIndex, NamesAddedAndRemovedFromOutsideShowAtTheNextPass) {
    TempFolder folder = folderOf({"a.eml", "b.eml", "c.eml"});
    IndexedFolder indexed(folder);
    ASSERT_EQ(indexed.index.namesPresentAt(1, QString()), (QStringList{"a.eml", "b.eml", "c.eml"}));

    ASSERT_TRUE(QFile::remove(folder.filePath("a.eml")));
    folder.write("d.eml", "d");
    const int pass = indexed.nextPass();

    EXPECT_EQ(indexed.relistings, 1);
    EXPECT_EQ(indexed.index.namesPresentAt(pass, QString()), (QStringList{"b.eml", "c.eml", "d.eml"}));
    EXPECT_TRUE(indexed.index.keyOf("d.eml"));
}

TEST(RunIndex, OwnMovesCostNoListingYetChangesMadeBesideThemShow) {
    TempFolder folder = folderOf({"a.eml", "b.eml", "c.eml"});
    TempFolder elsewhere;
    IndexedFolder indexed(folder);

    // The run moves b away: the index knows, the folder need not be read again.
    ASSERT_TRUE(QFile::rename(folder.filePath("b.eml"), elsewhere.filePath("b.eml")));
    indexed.index.forget("b.eml");
    int pass = indexed.nextPass();
    EXPECT_EQ(indexed.relistings, 0);
    EXPECT_EQ(indexed.index.namesPresentAt(pass, QString()), (QStringList{"a.eml", "c.eml"}));

    // One more own move, and a file added from outside just before it.
    folder.write("z.eml", "z");
    ASSERT_TRUE(QFile::rename(folder.filePath("c.eml"), elsewhere.filePath("c.eml")));
    indexed.index.forget("c.eml");
    pass = indexed.nextPass();
    EXPECT_EQ(indexed.relistings, 1);
    EXPECT_EQ(indexed.index.namesPresentAt(pass, QString()), (QStringList{"a.eml", "z.eml"}));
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
    auto folder = std::make_unique<TempFolder>(folderOf({"a.eml"}));
    const QString path = folder->path();
    IndexedFolder indexed(*folder);
    folder.reset();
    ASSERT_FALSE(QDir(path).exists());

    const int pass = indexed.nextPass();
    EXPECT_EQ(indexed.index.namesPresentAt(pass, QString()), QStringList());
    EXPECT_EQ(indexed.index.presentCount(), 0);
}

}  // namespace
