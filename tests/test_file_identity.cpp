/*
 * Checks isRegularFile and sameFile on names that differ only in raw bytes. The fixtures are
 * written through writeByteNamed, and heldName turns byte names into the QString paths these
 * functions take. The tests show they resolve each path to its exact on-disk bytes.
 */
#include "platform/files/file_identity.h"
#include "platform/text/local_path.h"
#include "tests/support/byte_names.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

TEST(FileIdentity, TellsRegularFilesByTheirBytes) {
    TempFolder folder;
    const QString latin1 = writeByteNamed(folder, "R\xe9union.eml", "texte");
    const QString utf8 = writeByteNamed(folder, "R\xc3\xa9union.eml", "texte");
    // The link target is a relative name, so it resolves inside the folder to the first file.
    ASSERT_EQ(::symlink("R\xe9union.eml", (folder.path().toUtf8() + "/lien\xe9").constData()), 0);
    ASSERT_EQ(::mkdir((folder.path().toUtf8() + "/dossier\xe9").constData(), 0700), 0);
    ASSERT_EQ(::mkfifo((folder.path().toUtf8() + "/tube\xe9").constData(), 0600), 0);

    EXPECT_TRUE(isRegularFile(latin1));
    EXPECT_TRUE(isRegularFile(utf8));
    // A symlink to a regular file counts, so the check follows links; the directory and the fifo
    // do not count.
    EXPECT_TRUE(isRegularFile(folder.path() + '/' + heldName("lien\xe9")));
    EXPECT_FALSE(isRegularFile(folder.path() + '/' + heldName("dossier\xe9")));
    EXPECT_FALSE(isRegularFile(folder.path() + '/' + heldName("tube\xe9")));
    // A name one byte away from an existing file is absent, so the answer is false rather than an
    // error.
    EXPECT_FALSE(isRegularFile(folder.path() + '/' + heldName("R\xe8union.eml")));
    EXPECT_FALSE(isRegularFile(QString()));
}

TEST(FileIdentity, SameFileByTheNamesRealBytes) {
    TempFolder folder;
    const QString original = writeByteNamed(folder, "R\xe9union.eml", "texte");
    const QString copy = writeByteNamed(folder, "R\xe8union.eml", "texte");
    const QString link = folder.path() + '/' + heldName("lien \xe9.eml");
    // localPath yields the raw bytes the system call needs, making the hard link share the
    // original's identity.
    ASSERT_EQ(::link(localPath(original).constData(), localPath(link).constData()), 0);

    EXPECT_TRUE(sameFile(original, link));
    EXPECT_TRUE(sameFile(original, original));
    // Equal content under another name is a different file, so sameFile compares identity, not
    // bytes read.
    EXPECT_FALSE(sameFile(original, copy));
    // A path that does not exist is never the same file as one that does.
    EXPECT_FALSE(sameFile(original, folder.path() + '/' + heldName("R\xea union.eml")));
}

}  // namespace
