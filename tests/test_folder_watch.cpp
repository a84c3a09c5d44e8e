// Notices of a folder's changes: what each change to an entry gives, and the end of the
// watch when the folder itself goes.
#include "platform/files/folder_watch.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::FolderWatch;

// The notices as "kind name", in order, the same kind for one name told once in a row.
QStringList told(FolderWatch& watch) {
    QStringList result;
    for (const FolderWatch::Notice& notice : watch.take().notices) {
        const char* kind = notice.kind == FolderWatch::Kind::Added     ? "added"
                           : notice.kind == FolderWatch::Kind::Removed ? "removed"
                                                                       : "changed";
        const QString line = QString("%1 %2").arg(kind, notice.name);
        if (result.isEmpty() || result.last() != line)
            result << line;
    }
    return result;
}

TEST(FolderWatch, TellsEachChangeToTheFolderEntries) {
    TempFolder folder;
    TempFolder elsewhere;
    folder.write("old.eml", "texte");
    elsewhere.write("in.eml", "x");
    FolderWatch watch(folder.path());
    ASSERT_TRUE(watch.watching());
    EXPECT_EQ(told(watch), QStringList());

    folder.write("new.eml", "a");
    EXPECT_EQ(told(watch), (QStringList{"added new.eml", "changed new.eml"}));
    folder.write("old.eml", "autre texte");
    EXPECT_EQ(told(watch), QStringList{"changed old.eml"});
    ASSERT_TRUE(QFile::rename(folder.filePath("old.eml"), elsewhere.filePath("old.eml")));
    ASSERT_TRUE(QFile::rename(elsewhere.filePath("in.eml"), folder.filePath("in.eml")));
    ASSERT_TRUE(QFile::remove(folder.filePath("new.eml")));
    EXPECT_EQ(told(watch), (QStringList{"removed old.eml", "added in.eml", "removed new.eml"}));
    // Reading tells nothing.
    QFile reader(folder.filePath("in.eml"));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    reader.readAll();
    reader.close();
    EXPECT_EQ(told(watch), QStringList());
}

TEST(FolderWatch, EndsWhenTheFolderGoes) {
    auto folder = std::make_unique<TempFolder>();
    FolderWatch watch(folder->path());
    ASSERT_TRUE(watch.watching());
    folder.reset();

    EXPECT_TRUE(watch.take().incomplete);
    EXPECT_FALSE(watch.watching());
}

TEST(FolderWatch, AFolderThatIsNotThereIsNotWatched) {
    TempFolder folder;
    FolderWatch watch(folder.filePath("missing"));
    EXPECT_FALSE(watch.watching());
    EXPECT_TRUE(watch.take().notices.isEmpty());
}

}  // namespace
