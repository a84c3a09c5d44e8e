#include "app/run/file_keys.h"
#include "platform/text/file_text_key.h"
#include "tests/support/process_reads.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

using platform::CaseFolding;

namespace {

// Many small files, each pair (0 and 1, 2 and 3...) one text in two letter cases.
QStringList writeMailbox(const TempFolder& folder, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QByteArray text = "Objet : message " + QByteArray::number(i / 2 % 50) + "\nCorps \xC3\xA9t\xC3\xA9\n";
        paths.append(folder.write(QString("m%1.eml").arg(i), i % 2 ? text.toUpper() : text));
    }
    return paths;
}

TEST(FileKeys, GivesEachFileItsKeyInTheirOrder) {
    TempFolder folder;
    QStringList paths = writeMailbox(folder, 300);
    paths.insert(10, folder.filePath("absent.eml"));
    folder.write("dossier/dedans.eml", "x");
    paths.insert(20, folder.filePath("dossier"));
    int calls = 0;
    const std::vector<FileKey> keys = readFileKeys(paths, CaseFolding::Default, [&calls] {
        ++calls;
        return true;
    });
    ASSERT_EQ(keys.size(), size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (i == 10 || i == 20) {
            EXPECT_EQ(keys[size_t(i)].state, FileKey::State::Unreadable) << i;
        } else {
            ASSERT_EQ(keys[size_t(i)].state, FileKey::State::Read) << i;
            EXPECT_EQ(keys[size_t(i)].key, platform::readFileKey(paths[i], CaseFolding::Default)) << i;
        }
    }
    // Files 0 and 1 hold one text in two letter cases.
    EXPECT_EQ(keys[0].key, keys[1].key);
    EXPECT_NE(keys[0].key, keys[2].key);
}

TEST(FileKeys, StopsBeginningFilesOnceToldTo) {
    TempFolder folder;
    // A few large messages, each named many times: reading them all takes far longer than
    // the calling thread's first look-up, which asks to stop.
    QStringList messages;
    for (int i = 0; i < 8; ++i)
        messages.append(folder.write(QString("m%1.eml").arg(i), QByteArray(1 << 20, 'a') + QByteArray::number(i)));
    QStringList paths;
    for (int i = 0; i < 2000; ++i)
        paths.append(messages[i % messages.size()]);
    const std::vector<FileKey> keys = readFileKeys(paths, CaseFolding::Default, [] { return false; });
    ASSERT_EQ(keys.size(), size_t(paths.size()));
    // What was read is right; what was not is said to be so, never given a key; and the
    // stop left files unread.
    qsizetype unread = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const FileKey& key = keys[size_t(i)];
        ASSERT_NE(key.state, FileKey::State::Unreadable) << i;
        if (key.state == FileKey::State::Read) {
            EXPECT_EQ(key.key, platform::readFileKey(paths[i], CaseFolding::Default)) << i;
        } else {
            ++unread;
        }
    }
    EXPECT_GT(unread, 0);
}

TEST(FileKeys, AStopEndsTheReaderOfALargeFileWithinIt) {
    TempFolder folder;
    // Far more than is read before the stop below.
    constexpr qint64 kSize = qint64(4) << 30;
    const QString large = makeSparseFile(folder, "archive.mbox", kSize);
    const qint64 readBefore = bytesReadSoFar();
    // Stops once its reader is inside the file.
    const std::vector<FileKey> keys =
        readFileKeys({large}, CaseFolding::Default, [&large] { return readOffsetIn(large) <= 0; });
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].state, FileKey::State::NotRead);
    EXPECT_LT(bytesReadSoFar() - readBefore, kSize) << "the file was read whole";
}

TEST(FileKeys, NoPathsNoCalls) {
    int calls = 0;
    EXPECT_TRUE(readFileKeys({}, CaseFolding::Default, [&calls] { return ++calls > 0; }).empty());
    EXPECT_EQ(calls, 0);
}

}  // namespace
