#include "platform/trash.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using platform::moveToTrash;

namespace {

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(testTrashFolder()).removeRecursively();
        QFile::remove(testTrashFolder());
    }
    static QString inTrash(const QString& name) { return testTrashFolder() + "/files/" + name; }
    static QString infoOf(const QString& name) {
        return QString::fromUtf8(contentsOf(testTrashFolder() + "/info/" + name + ".trashinfo"));
    }
};

TEST_F(TrashTest, InformationFileGivesTheEscapedPathAndTheLocalTime) {
    TempFolder folder;
    const QString path = folder.write("RE_ Réunion 100% à 10h.eml", "texte");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    ASSERT_TRUE(moveToTrash(path).moved);

    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(contentsOf(inTrash("RE_ Réunion 100% à 10h.eml")), "texte");
    const QString info = infoOf("RE_ Réunion 100% à 10h.eml");
    const QRegularExpression shape("^\\[Trash Info\\]\nPath=(.*)\nDeletionDate=(.*)\n$");
    const QRegularExpressionMatch match = shape.match(info);
    ASSERT_TRUE(match.hasMatch()) << info.toStdString();
    EXPECT_EQ(match.captured(1), QString::fromLatin1(QUrl::toPercentEncoding(path, "/")));
    EXPECT_TRUE(match.captured(1).endsWith("/RE_%20R%C3%A9union%20100%25%20%C3%A0%2010h.eml")) << info.toStdString();
    const QDateTime deleted = QDateTime::fromString(match.captured(2), Qt::ISODate);
    EXPECT_TRUE(deleted.isValid()) << info.toStdString();
    EXPECT_GE(deleted, before.addMSecs(-before.time().msec()));
    EXPECT_LE(deleted, QDateTime::currentDateTime());
}

TEST_F(TrashTest, SameNameTwiceKeepsBothUnderTwoNames) {
    TempFolder first;
    TempFolder second;
    TempFolder third;
    const QString paths[] = {first.write("Facture.mars.eml", "un"), second.write("Facture.mars.eml", "deux"),
                             third.write("Facture.mars.eml", "trois")};
    for (const QString& path : paths)
        ASSERT_TRUE(moveToTrash(path).moved) << path.toStdString();

    EXPECT_EQ(contentsOf(inTrash("Facture.mars.eml")), "un");
    EXPECT_EQ(contentsOf(inTrash("Facture.2.mars.eml")), "deux");
    EXPECT_EQ(contentsOf(inTrash("Facture.3.mars.eml")), "trois");
    EXPECT_TRUE(infoOf("Facture.2.mars.eml").contains("Path=" + second.path() + "/Facture.mars.eml\n"));
}

TEST_F(TrashTest, FileAlreadyInTheTrashWithoutInformationIsNotReplaced) {
    TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(testTrashFolder() + "/files"));
    ASSERT_TRUE(QFile::rename(folder.write("ancien.eml", "ancien"), inTrash("doublon")));
    const QString path = folder.write("doublon", "nouveau");

    ASSERT_TRUE(moveToTrash(path).moved);

    EXPECT_EQ(contentsOf(inTrash("doublon")), "ancien");
    EXPECT_EQ(contentsOf(inTrash("doublon.2")), "nouveau");
    EXPECT_FALSE(QFileInfo::exists(testTrashFolder() + "/info/doublon.trashinfo"));
    EXPECT_TRUE(infoOf("doublon.2").contains("Path=" + path + "\n"));
}

TEST_F(TrashTest, FileOnAnotherFileSystemIsNeverLostNorHalfListed) {
    QTemporaryDir elsewhere("/dev/shm/vantorel-trash-test-XXXXXX");
    if (!elsewhere.isValid() || QStorageInfo(elsewhere.path()).device() == QStorageInfo(QDir::tempPath()).device())
        GTEST_SKIP() << "no second file system at /dev/shm";
    const QString path = elsewhere.filePath("ailleurs.eml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("texte");
    file.close();

    const platform::TrashResult result = moveToTrash(path);

    // The home trash cannot take it with a rename; GIO's trash of that file system may.
    EXPECT_EQ(result.moved, !QFileInfo::exists(path)) << result.reason.toStdString();
    if (!result.moved) {
        EXPECT_EQ(contentsOf(path), "texte");
    }
    EXPECT_EQ(QFileInfo::exists(testTrashFolder() + "/info/ailleurs.eml.trashinfo"),
              QFileInfo::exists(inTrash("ailleurs.eml")));
}

TEST_F(TrashTest, FailureLeavesTheFileAndNoInformationFile) {
    // The trash's "files" folder is a file: nothing can move in.
    ASSERT_TRUE(QDir().mkpath(testTrashFolder() + "/info"));
    QFile blocker(testTrashFolder() + "/files");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TempFolder folder;
    const QString path = folder.write("doublon.eml", "texte");

    const platform::TrashResult result = moveToTrash(path);

    EXPECT_FALSE(result.moved);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_EQ(contentsOf(path), "texte");
    EXPECT_TRUE(QDir(testTrashFolder() + "/info").isEmpty());
}

}  // namespace
