#include "platform/text/local_path.h"
#include "platform/files/trash.h"
#include "tests/support/after_rename.h"
#include "tests/support/byte_names.h"
#include "tests/support/file_contents.h"
#include "tests/support/fuse_mount.h"
#include "tests/support/qt_printers.h"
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
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/resource.h>

using platform::localPath;
using platform::moveToTrash;

namespace {

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        removeTree(testTrashFolder());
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

// Writes bytes to the file at path, made or emptied first.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The trash's data home shown through FUSE (bindfs), the mail in its folder courrier on the
// same mount: a file system that refuses the rename that never replaces, as network ones do.
class TrashOnFuseTest : public TrashTest {
protected:
    void SetUp() override {
        TrashTest::SetUp();
        // Over an empty data home: bindfs mounts on no folder that holds something.
        mount_.emplace(source_.path(), dataHome());
        if (!mount_->mounted())
            GTEST_SKIP() << mount_->error().toStdString();
        ASSERT_TRUE(QDir().mkpath(mailFolder()));
        const QByteArray probe = localPath(mailFolder() + "/essai");
        ASSERT_TRUE(writeFile(mailFolder() + "/essai", ""));
        const bool refused = renameat2(AT_FDCWD, probe.constData(), AT_FDCWD, (probe + ".2").constData(),
                                       RENAME_NOREPLACE) != 0 && errno == EINVAL;
        QFile::remove(mailFolder() + "/essai");
        QFile::remove(mailFolder() + "/essai.2");
        if (!refused)
            GTEST_SKIP() << "this bindfs takes the rename that never replaces";
    }
    static QString dataHome() { return QFileInfo(testTrashFolder()).path(); }
    static QString mailFolder() { return dataHome() + "/courrier"; }

private:
    const TempFolder source_;
    std::optional<FuseMount> mount_;
};

TEST_F(TrashOnFuseTest, OnAFileSystemThatRefusesTheSafeRenameTheHomeTrashStillTakesTheFile) {
    for (const char* text : {"premier", "second"}) {
        const QString mail = mailFolder() + "/a.eml";
        ASSERT_TRUE(writeFile(mail, text));

        const platform::TrashResult result = moveToTrash(mail);

        EXPECT_TRUE(result.moved) << result.reason.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mail));
    }
    // The second move never replaced the first.
    EXPECT_EQ(contentsOf(inTrash("a.eml")), "premier");
    EXPECT_EQ(contentsOf(inTrash("a.2.eml")), "second");
    EXPECT_TRUE(infoOf("a.2.eml").contains("Path=" + dataHome() + "/courrier/a.eml"));

    // Nor a file in the trash that lost its information file.
    ASSERT_TRUE(writeFile(inTrash("b.eml"), "ancien"));
    const QString mail = mailFolder() + "/b.eml";
    ASSERT_TRUE(writeFile(mail, "nouveau"));
    EXPECT_TRUE(moveToTrash(mail).moved);
    EXPECT_EQ(contentsOf(inTrash("b.eml")), "ancien");
    EXPECT_EQ(contentsOf(inTrash("b.2.eml")), "nouveau");
    EXPECT_FALSE(QFileInfo::exists(testTrashFolder() + "/info/b.eml.trashinfo"));
}

// While it lives, no file may grow past size bytes: a write beyond fails with EFBIG
// instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t size) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = size;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*previousHandler_)(int);
    rlimit saved_{};
};

// The file lies on the trash's file system: when the home trash cannot take it, the system's
// own error is the reason, and nothing is left half done.
TEST_F(TrashTest, FailureOnTheTrashFileSystemGivesTheSystemsReasonAndLeavesEverything) {
    const auto move = [](const QString& path) { return moveToTrash(path); };
    const struct {
        const char* what;
        int error;
        std::function<void(const QString& path)> arrange;
        std::function<platform::TrashResult(const QString& path)> move;
    } cases[] = {
        {"the file is gone", ENOENT, [](const QString& path) { QFile::remove(path); }, move},
        {"a file stands where the trash's files folder goes", ENOTDIR,
         [](const QString&) {
             QDir().mkpath(testTrashFolder() + "/info");
             QFile blocker(testTrashFolder() + "/files");
             blocker.open(QIODevice::WriteOnly);
         },
         move},
        {"no file may grow", EFBIG, [](const QString&) {},
         [](const QString& path) {
             const FileSizeLimit nothing(0);
             return moveToTrash(path);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        TempFolder folder;
        const QString path = folder.write("doublon.eml", "texte");
        c.arrange(path);
        const bool there = QFileInfo::exists(path);

        const platform::TrashResult result = c.move(path);

        EXPECT_FALSE(result.moved);
        EXPECT_EQ(result.reason, qt_error_string(c.error));
        EXPECT_EQ(contentsOf(path), there ? QByteArray("texte") : QByteArray());
        EXPECT_TRUE(QDir(testTrashFolder() + "/info").isEmpty());
    }
}

// The names in a folder of the trash, as bytes.
QList<QByteArray> namesIn(const QString& trashFolder) {
    QList<QByteArray> names;
    const std::filesystem::path folder = localPath(testTrashFolder() + '/' + trashFolder).toStdString();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.append(QByteArray::fromStdString(entry.path().filename().string()));
    std::sort(names.begin(), names.end());
    return names;
}

// The original path that an information file gives, as bytes.
QByteArray pathInInfo(const QByteArray& infoName) {
    const QByteArray info = contentsOf(testTrashFolder() + "/info/" + heldName(infoName));
    const qsizetype start = info.indexOf("\nPath=") + 6;
    return QByteArray::fromPercentEncoding(info.mid(start, info.indexOf('\n', start) - start));
}

TEST_F(TrashTest, NameThatIsNotUtf8GoesWithItsRealBytes) {
    TempFolder folder;
    const QString latin1 = writeByteNamed(folder, "R\xe9union.eml", "latin-1");
    const QString utf8 = writeByteNamed(folder, "R\xc3\xa9union.eml", "utf-8");
    const QString other = writeByteNamed(folder, "R\xe8union.eml", "autre");

    ASSERT_TRUE(moveToTrash(latin1).moved);
    ASSERT_TRUE(moveToTrash(utf8).moved);

    EXPECT_FALSE(existsAt(latin1));
    EXPECT_FALSE(existsAt(utf8));
    EXPECT_EQ(contentsOf(other), "autre");
    EXPECT_EQ(namesIn("files"), (QList<QByteArray>{"R\xc3\xa9union.eml", "R\xe9union.eml"}));
    EXPECT_EQ(contentsOf(inTrash(heldName("R\xe9union.eml"))), "latin-1");
    EXPECT_EQ(contentsOf(inTrash("Réunion.eml")), "utf-8");
    const QByteArray info = contentsOf(testTrashFolder() + "/info/" + heldName("R\xe9union.eml.trashinfo"));
    EXPECT_TRUE(info.contains("\nPath=" + QUrl::toPercentEncoding(folder.path(), "/") + "/R%E9union.eml\n"))
        << info.toStdString();
    EXPECT_EQ(pathInInfo("R\xc3\xa9union.eml.trashinfo"), localPath(utf8));
}

// A name near the file system's limit of 255 bytes leaves no room for ".trashinfo": the
// name in the trash is cut, the information file keeps the whole path.
TEST_F(TrashTest, LongNameGoesUnderAShortenedNameAndComesBackWhole) {
    const struct {
        const char* what;
        QByteArray name;
    } cases[] = {
        {"252 bytes", QByteArray(248, 'a') + ".eml"},
        {"255 bytes", QByteArray(251, 'b') + ".eml"},
        {"two-byte letters", QByteArray("\xc3\xa9").repeated(125) + ".eml"},
        {"three-byte letters", QByteArray("\xe2\x82\xac").repeated(83) + ".eml"},
        {"not UTF-8", "\xe9\xe9" + QByteArray("\xc3\xa9").repeated(124) + ".eml"},
        {"no extension", QByteArray(250, 'c')},
    };
    for (const auto& c : cases) {
        SetUp();
        TempFolder folder;
        const QString path = writeByteNamed(folder, c.name, c.what);

        ASSERT_TRUE(moveToTrash(path).moved) << c.what;

        EXPECT_FALSE(existsAt(path)) << c.what;
        const QList<QByteArray> files = namesIn("files");
        ASSERT_EQ(files.size(), 1) << c.what;
        ASSERT_EQ(namesIn("info"), QList<QByteArray>{files[0] + ".trashinfo"}) << c.what;
        EXPECT_LE(files[0].size() + 10, 255) << c.what;
        const qsizetype dot = c.name.lastIndexOf('.');
        const QByteArray extension = dot < 0 ? QByteArray() : c.name.mid(dot);
        const QByteArray stem = files[0].chopped(extension.size());
        EXPECT_TRUE(files[0].endsWith(extension)) << c.what;
        // Cut between characters: the name as held begins as the original does.
        EXPECT_TRUE(heldName(c.name).startsWith(heldName(stem))) << c.what;
        EXPECT_GT(stem.size(), 200) << c.what;
        EXPECT_EQ(contentsOf(inTrash(heldName(files[0]))), c.what) << c.what;

        // Restoring by the information file gives the original name back.
        const QByteArray original = pathInInfo(files[0] + ".trashinfo");
        EXPECT_EQ(original, localPath(path)) << c.what;
        ASSERT_EQ(std::rename(localPath(inTrash(heldName(files[0]))).constData(), original.constData()), 0) << c.what;
        EXPECT_EQ(contentsOf(path), c.what) << c.what;
    }
}

TEST_F(TrashTest, LongNameTwiceKeepsRoomForTheNumber) {
    const QByteArray name = "Re. " + QByteArray(247, 'x') + ".eml";
    TempFolder first;
    TempFolder second;
    const QString paths[] = {writeByteNamed(first, name, "un"), writeByteNamed(second, name, "deux")};
    for (const QString& path : paths)
        ASSERT_TRUE(moveToTrash(path).moved);

    const QList<QByteArray> infos = namesIn("info");
    ASSERT_EQ(infos.size(), 2);
    for (const QByteArray& info : infos)
        EXPECT_LE(info.size(), 255) << info.toStdString();
    const QByteArray numbered = infos[0].startsWith("Re.2.") ? infos[0] : infos[1];
    ASSERT_TRUE(numbered.startsWith("Re.2.")) << infos[0].toStdString() << "\n" << infos[1].toStdString();
    EXPECT_EQ(contentsOf(inTrash(heldName(numbered.chopped(10)))), "deux");
    EXPECT_EQ(pathInInfo(numbered), localPath(paths[1]));
}

// Saves text under path as mail programs do: written beside it, then renamed over it.
bool saveByRenaming(const QString& path, const QByteArray& text) {
    const QString written = path + ".tmp";
    return writeFile(written, text) && std::rename(localPath(written).constData(), localPath(path).constData()) == 0;
}

// The mail program saves right after the old file left its folder for the trash: the new
// file stays, the old one is in the trash with its information file.
TEST_F(TrashOnFuseTest, AMessageSavedUnderTheNameRightAfterTheMoveStaysInItsFolder) {
    const QString mail = mailFolder() + "/a.eml";
    ASSERT_TRUE(writeFile(mail, "ancien"));
    bool saved = false;
    const AfterRename save(RenameCall::Rename, localPath(inTrash("a.eml")),
                           [&] { saved = saveByRenaming(mail, "nouveau"); });

    const platform::TrashResult result = moveToTrash(mail);

    EXPECT_TRUE(result.moved) << result.reason.toStdString();
    ASSERT_TRUE(save.ran());
    ASSERT_TRUE(saved);
    EXPECT_EQ(contentsOf(mail), "nouveau");
    EXPECT_EQ(contentsOf(inTrash("a.eml")), "ancien");
    EXPECT_TRUE(infoOf("a.eml").contains("Path=" + mail + "\n"));
    EXPECT_EQ(namesIn("files"), QList<QByteArray>{"a.eml"});
    EXPECT_EQ(namesIn("info"), QList<QByteArray>{"a.eml.trashinfo"});
}

// Another program puts a file in the trash under the name right after the file system
// refused the rename that never replaces: that file keeps its bytes, the mail takes the next
// name.
TEST_F(TrashOnFuseTest, AFileThatAppearsInTheTrashBeforeTheMoveIsNeverReplaced) {
    const QString mail = mailFolder() + "/b.eml";
    ASSERT_TRUE(writeFile(mail, "nouveau"));
    bool written = false;
    const AfterRename appear(RenameCall::Renameat2, localPath(inTrash("b.eml")),
                             [&] { written = writeFile(inTrash("b.eml"), "ancien"); });

    const platform::TrashResult result = moveToTrash(mail);

    EXPECT_TRUE(result.moved) << result.reason.toStdString();
    ASSERT_TRUE(appear.ran());
    ASSERT_TRUE(written);
    EXPECT_FALSE(QFileInfo::exists(mail));
    EXPECT_EQ(contentsOf(inTrash("b.eml")), "ancien");
    EXPECT_EQ(contentsOf(inTrash("b.2.eml")), "nouveau");
    EXPECT_EQ(namesIn("info"), QList<QByteArray>{"b.2.eml.trashinfo"});
}

// The plain rename fails after the empty file that holds the name is made: neither it nor
// the information file stays in the trash, and what was at the mail's name is left there.
TEST_F(TrashOnFuseTest, AFailedMoveLeavesNeitherPlaceholderNorInformationFile) {
    const QString mail = mailFolder() + "/c.eml";
    const struct {
        const char* what;
        int error;
        std::function<void()> arrange;
        std::function<void()> rightAfterTheRefusedRename;
        const char* keptName;  // in the mail folder
        QByteArray keptBytes;
    } cases[] = {
        {"a folder stands at the mail's name", ENOTDIR,
         [&] {
             QDir().mkpath(mail);
             writeFile(mail + "/dedans.eml", "dedans");
         },
         [] {}, "c.eml/dedans.eml", "dedans"},
        {"another program takes the mail away", ENOENT, [&] { writeFile(mail, "texte"); },
         [&] { QFile::rename(mail, mailFolder() + "/ailleurs.eml"); }, "ailleurs.eml", "texte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrashTest::SetUp();
        c.arrange();
        const AfterRename then(RenameCall::Renameat2, localPath(inTrash("c.eml")), c.rightAfterTheRefusedRename);

        const platform::TrashResult result = moveToTrash(mail);

        EXPECT_FALSE(result.moved);
        EXPECT_EQ(result.reason, qt_error_string(c.error));
        EXPECT_TRUE(then.ran());
        EXPECT_EQ(namesIn("files"), QList<QByteArray>{});
        EXPECT_EQ(namesIn("info"), QList<QByteArray>{});
        EXPECT_EQ(contentsOf(mailFolder() + '/' + c.keptName), c.keptBytes);
        removeTree(mailFolder());
        QDir().mkpath(mailFolder());
    }
}

TEST_F(TrashOnFuseTest, AFailedRenameRemovesOnlyItsOwnEmptyFile) {
    // The plain rename fails (a folder stands at the mail's name); right after it, another
    // file has taken the trash name, as after a network file system's retried rename: the
    // move fails, and that file stays.
    const QString mail = mailFolder() + "/c.eml";
    QDir().mkpath(mail);
    writeFile(mail + "/dedans.eml", "dedans");
    const QString trashName = inTrash("c.eml");
    const AfterRename then(RenameCall::Rename, localPath(trashName), [&] {
        writeFile(trashName + ".tmp", "autre");
        QFile::remove(trashName);
        QFile::rename(trashName + ".tmp", trashName);
    });

    const platform::TrashResult result = moveToTrash(mail);

    EXPECT_FALSE(result.moved);
    EXPECT_EQ(result.reason, qt_error_string(ENOTDIR));
    EXPECT_TRUE(then.ran());
    EXPECT_EQ(contentsOf(trashName), "autre");
    EXPECT_EQ(namesIn("info"), QList<QByteArray>{});
    EXPECT_EQ(contentsOf(mail + "/dedans.eml"), "dedans");
}

}  // namespace
