/*
 * Tests SendToRecycleBin, which moves a file into the test trash folder: its content goes under
 * `files/` and an `info/<name>.trashinfo` entry records its original `Path=`. DialogScript records
 * each message box and supplies the scripted button answers. On success no box appears. On failure
 * the call returns false, leaves the file where it was, and shows one "Erreur" box whose message
 * starts with a fixed French head and adds the reason, unless RecycleBinError::Silent is passed.
 * SetUp clears the trash path so the tests do not depend on their order.
 */
#include "krel/krel_win.h"
#include "tests/support/byte_names.h"
#include "tests/support/dialog_script.h"
#include "tests/support/file_contents.h"
#include "tests/support/full_trash_disk.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString trashFolder() { return testTrashFolder(); }

class SendToRecycleBinTest : public ::testing::Test {
protected:
    // A plain file is removed as well as a folder, because
    // FileStaysInPlaceWhenTheTrashCannotBeSetUp leaves a blocking file at this path.
    void SetUp() override {
        // Each test starts with no trash at all, whatever the one before left there.
        QDir(trashFolder()).removeRecursively();
        QFile::remove(trashFolder());
    }
};

TEST_F(SendToRecycleBinTest, MovesTheFileIntoTheTrashWithoutAnyBox) {
    TempFolder folder;
    const QString path = folder.write("doublon.eml", "From: a\r\n\r\ncorps");
    // No answer is queued, so seen() staying empty proves no box was shown.
    DialogScript script;

    EXPECT_TRUE(SendToRecycleBin(path));

    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(contentsOf(trashFolder() + "/files/doublon.eml"), "From: a\r\n\r\ncorps");
    const QString info = QString::fromUtf8(contentsOf(trashFolder() + "/info/doublon.eml.trashinfo"));
    EXPECT_TRUE(info.contains("Path=" + path + "\n")) << info.toStdString();
    EXPECT_TRUE(script.seen().empty());
}

TEST_F(SendToRecycleBinTest, PathThatNamesNothingGivesFalseAndAnErrorBox) {
    TempFolder folder;
    // Three paths that name no file: an absent name, an absent name holding '&', and an empty
    // path.
    const QString cases[] = {folder.filePath("absent.eml"), folder.filePath("Tom&Jerry.eml"), QString()};
    for (const QString& path : cases) {
        DialogScript script;
        script.then("OK");

        EXPECT_FALSE(SendToRecycleBin(path)) << path.toStdString();

        ASSERT_EQ(script.seen().size(), 1u);
        const SeenDialog& seen = script.seen().front();
        EXPECT_EQ(seen.title, "Erreur");
        EXPECT_EQ(seen.iconName, "error");
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
        // "&" doubled: the box shows the name as it is written.
        QString shownPath = path;
        // The message text doubles '&' so the box shows it literally; the expected head does the
        // same.
        shownPath.replace("&", "&&");
        const QString head = "Impossible de placer le fichier \"" + shownPath + "\" dans la corbeille :\r\n";
        EXPECT_TRUE(seen.message.startsWith(head)) << seen.message.toStdString();
        EXPECT_GT(seen.message.size(), head.size()) << "no reason given";
    }
    // An empty path never reaches the trash as the working folder.
    EXPECT_TRUE(QDir::current().exists());
}

TEST_F(SendToRecycleBinTest, ErrorBoxShowsANameThatIsNotUtf8AsTheUserReadsIt) {
    const ScopedEnvironment french("LC_ALL", "fr_FR.UTF-8");
    TempFolder folder;
    DialogScript script;
    script.then("OK");

    // The name's bytes are not UTF-8. Under the French locale, the box must show the name decoded
    // for the user, with its '&' doubled.
    EXPECT_FALSE(SendToRecycleBin(folder.path() + '/' + heldName("R\xe9union & co.eml")));

    ASSERT_EQ(script.seen().size(), 1u);
    const QString message = script.seen().front().message;
    const QString head = "Impossible de placer le fichier \"" + folder.path() + "/Réunion && co.eml\" dans";
    EXPECT_TRUE(message.startsWith(head)) << message.toStdString();
}

TEST_F(SendToRecycleBinTest, FileStaysInPlaceWhenTheTrashCannotBeSetUp) {
    // A plain file at the trash path keeps the trash folders from being created.
    QFile blocker(trashFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TempFolder folder;
    const QString path = folder.write("doublon.eml", "texte");
    // Both modes must leave the file in place and return false; only Shown may produce a box.
    for (const RecycleBinError error : {RecycleBinError::Shown, RecycleBinError::Silent}) {
        const bool shown = error == RecycleBinError::Shown;
        SCOPED_TRACE(shown ? "shown" : "silent");
        DialogScript script;
        if (shown)
            script.then("OK");

        EXPECT_FALSE(SendToRecycleBin(path, error));

        EXPECT_EQ(contentsOf(path), "texte");
        ASSERT_EQ(script.seen().size(), shown ? 1u : 0u);
        if (shown) {
            EXPECT_EQ(script.seen().front().title, "Erreur");
        }
    }
}

// The mail and the trash on one full disk: the box tells that the disk is full, in the
// user's language, and nothing is left half done.
TEST_F(SendToRecycleBinTest, FullDiskGivesItsOwnReasonInTheBox) {
    // Needs a small full file system to mount; where that is not possible the test is skipped
    // rather than failed.
    const FullTrashDisk disk({{"doublon.eml", "texte"}});
    if (!disk.mounted())
        GTEST_SKIP() << disk.mountError().toStdString();
    const QString path = disk.mailFolder() + "/doublon.eml";
    DialogScript script;
    script.then("OK");

    EXPECT_FALSE(SendToRecycleBin(path));

    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen().front().message, "Impossible de placer le fichier \"" + path +
                                                 "\" dans la corbeille :\r\nAucun espace disponible sur le disque");
    EXPECT_EQ(contentsOf(path), "texte");
    // Both `info` and `files` are empty, so no entry is left half made.
    EXPECT_TRUE(QDir(trashFolder() + "/info").isEmpty());
    EXPECT_TRUE(QDir(trashFolder() + "/files").isEmpty());
}

}  // namespace
