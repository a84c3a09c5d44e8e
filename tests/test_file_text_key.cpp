#include "platform/app_error.h"
#include "platform/text/file_text.h"
#include "platform/text/file_text_key.h"
#include "tests/support/byte_literals.h"
#include "tests/support/process_reads.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_folder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>
#include <sys/resource.h>

using platform::CaseFolding;
using platform::caselessKey;
using platform::decodeFileText;
using platform::fileTextKey;

namespace {

constexpr CaseFolding kFoldings[] = {CaseFolding::Default, CaseFolding::Turkic};

// Locales whose code pages read 8-bit text differently: Windows-1252, 1251, 1253, and the
// double-byte 932.
constexpr const char* kLocales[] = {"fr_FR.UTF-8", "ru_RU.UTF-8", "el_GR.UTF-8", "ja_JP.UTF-8"};

// The key from the bytes in memory, and from the file read in pieces, under each locale.
void expectSameKeyAsTheText(const QByteArray& fileBytes, const TempFolder& folder) {
    const QString path = folder.write("message.eml", fileBytes);
    for (const char* locale : kLocales) {
        ScopedEnvironment environment("LC_ALL", locale);
        for (CaseFolding folding : kFoldings) {
            const platform::TextKey expected = caselessKey(decodeFileText(fileBytes), folding);
            EXPECT_EQ(fileTextKey(fileBytes, folding), expected)
                << "bytes " << fileBytes.toHex(' ').toStdString() << " " << locale
                << " turkic=" << (folding == CaseFolding::Turkic);
            EXPECT_EQ(platform::readFileKey(path, folding), expected)
                << "file " << fileBytes.toHex(' ').toStdString() << " " << locale
                << " turkic=" << (folding == CaseFolding::Turkic);
        }
    }
}

TEST(FileTextKey, EqualsTheKeyOfTheDecodedText) {
    const QByteArray cases[] = {
        QByteArray(),
        bytes("Objet: R\xC3\xA9union\r\nSuite"),
        bytes("\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x80\x99"),             // UTF-8 mark
        bytes("\xFF\xFE" "c\x00\xE9\x00\n\x00"),                      // UTF-16 LE
        bytes("\xFE\xFF\x00" "C\x00\xC9\x00\r"),                      // UTF-16 BE, lone CR
        bytes("a\rb\nc\r\nd\n\re"),                                   // every kind of break
        bytes("cafe\xCC\x81 e\xCC\xA3\xCC\x81 \xC3\xA9\xCC\xA3"),     // marks after ASCII and after a letter
        bytes("\n\xCC\x81\r\xCC\xA3 start"),                          // marks after line breaks
        bytes("\xCC\x81\xCC\xA3 leading marks"),
        bytes("FICHIER I\xCC\x87 I\xCC\xA3\xCC\x87 \xC4\xB0 \xC4\xB1"),  // Turkic I with a dot, direct or below a mark
        bytes("IIIIIIIIIIIIIIIII\xCC\x87"),                           // I across the eight-byte blocks
        bytes("\xE9t\xE9 \x80\xFF \xC3 \xE2\x82 \xF0\x9F\x98"),        // stray and truncated bytes
        bytes("\xED\xA0\x80 \xC0\xAF \xF4\x90\x80\x80"),               // encoded surrogate, overlong, beyond U+10FFFF
        bytes("\xF0\x9F\x98\x80 \xF0\x9D\x90\x80 Stra\xC3\x9F" "e \xE2\x84\xAA"),  // astral, sharp s, Kelvin
        bytes("a\0B\0\r\n\0"),
        bytes("Caf\xE9 CR\xC8ME\r\n\x80 \x81\x8D l\x92\x9Cuvre\n\r"),  // 8-bit, undefined bytes
        bytes("\xCF\xF0\xE8\xE2\xE5\xF2 \xDDI\xFD"),                      // 8-bit Cyrillic, Turkish I
        bytes("\x93\xFA\x96\x7B\r\n\x82\xA0\x82\r\n\x85\x40\x82"),           // Shift-JIS, broken pairs
        bytes("\xC1\xD2\xFF\xCC\x81"),                                     // unmapped in Greek
        bytes("valid \xC3\xA9 until the end \xE9"),
        bytes("\xEF\xBB\xBF\xE9 mark then 8-bit \x82\xA0"),
        bytes("\xFF\xFE\r\x00\r\x00\n\x00\n"),                                 // UTF-16, odd byte
    };
    TempFolder folder;
    for (const QByteArray& c : cases)
        expectSameKeyAsTheText(c, folder);
}

// Random mixtures of the fragments where a shortcut could part from the decoded text:
// ASCII runs of every length, breaks, marks, Turkic I, bytes that are not UTF-8 (which
// make the file 8-bit).
TEST(FileTextKey, EqualsTheKeyOfTheDecodedTextOnRandomMixtures) {
    const QByteArray utf8Fragments[] = {
        bytes("a"), bytes("I"), bytes("Z"), bytes("abcdefgh"), bytes("Objet : RE "), bytes("0123456789ABCDEFG"),
        bytes("\r"), bytes("\n"), bytes("\r\n"), bytes("\0"),
        bytes("\xC3\xA9"), bytes("\xC3\x89"), bytes("\xCC\x81"), bytes("\xCC\xA3"), bytes("\xCC\x87"),
        bytes("\xC4\xB0"), bytes("\xC4\xB1"), bytes("\xE2\x82\xAC"), bytes("\xF0\x9F\x98\x80"),
        bytes("\xEF\xBB\xBF"), bytes("\xCE\xA3"),
    };
    const QByteArray otherFragments[] = {
        bytes("\x80"), bytes("\xFF"), bytes("\xE2\x82"), bytes("\xE9"), bytes("\xC9"), bytes("\x81"),
        bytes("\x82\xA0"), bytes("\x82"), bytes("\xD2"), bytes("\xDD"),
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(0, 40);
    std::uniform_int_distribution<int> pickUtf8(0, int(std::size(utf8Fragments)) - 1);
    std::uniform_int_distribution<int> pickOther(0, int(std::size(otherFragments)) - 1);
    // Half the files valid UTF-8; in the others, one fragment in four is not.
    std::uniform_int_distribution<int> quarter(0, 3);
    TempFolder folder;
    for (int round = 0; round < 1500; ++round) {
        const bool eightBit = round % 2 == 1;
        QByteArray fileBytes;
        for (int n = count(random); n > 0; --n)
            fileBytes += eightBit && quarter(random) == 0 ? otherFragments[pickOther(random)]
                                                          : utf8Fragments[pickUtf8(random)];
        expectSameKeyAsTheText(fileBytes, folder);
        if (HasFailure()) return;
    }
}

TEST(FileTextKey, ReadsTheFileOrFailsAsReadingItsTextDoes) {
    TempFolder folder;
    const QByteArray content = bytes("\xEF\xBB\xBFObjet\n\xC3\x89t\xC3\xA9");
    EXPECT_EQ(platform::readFileKey(folder.write("message.eml", content), CaseFolding::Default),
              caselessKey(decodeFileText(content), CaseFolding::Default));
    EXPECT_THROW(platform::readFileKey(folder.filePath("absent.eml"), CaseFolding::Default), platform::EFOpenError);
}

// Where the first piece of a file ends: a character, a line break or a byte pair cut in two.
TEST(FileTextKey, ReadsWhatThePiecesCutInTwo) {
    ScopedEnvironment locale("LC_ALL", "ja_JP.UTF-8");  // a code page of byte pairs
    const QByteArray fragments[] = {
        bytes("\xF0\x9F\x98\x80"), bytes("\xE2\x82\xAC"), bytes("\r\n"), bytes("\r"), bytes("e\xCC\x81"),
        bytes("\xE9\r\n"),  // not UTF-8: the whole file again, in the code page
        bytes("\x82\xA0\r\n\x82\xA0"),
    };
    TempFolder folder;
    const auto expectSameKey = [&folder](const QByteArray& fileBytes, const std::string& what) {
        const QString path = folder.write("grand.eml", fileBytes);
        EXPECT_EQ(platform::readFileKey(path, CaseFolding::Default),
                  caselessKey(decodeFileText(fileBytes), CaseFolding::Default))
            << what;
    };
    for (const QByteArray& fragment : fragments)
        for (int before = 1; before <= 5; ++before)
            expectSameKey(QByteArray(platform::kKeyPieceBytes - before, 'a') + fragment + "fin",
                          fragment.toHex(' ').toStdString() + " at " + std::to_string(before));
    // UTF-16: CR in one piece, LF in the next.
    const QByteArray units = QByteArray("a\0", 2).repeated((platform::kKeyPieceBytes - 4) / 2);
    expectSameKey("\xFF\xFE" + units + QByteArray("\r\0\n\0z\0", 6), "utf-16 CR LF");
}

qint64 peakMemoryBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A sparse file of that size, its last byte written.
QString sparseFileEndingWith(const TempFolder& folder, const QString& name, qint64 size, char last) {
    const QString path = makeSparseFile(folder, name, size);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(size - 1) || file.write(&last, 1) != 1)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

TEST(FileTextKey, KeysAFileOfAnySizeAPieceAtATime) {
    TempFolder folder;
    constexpr qint64 kSize = 300'000'000;
    const QString lower = sparseFileEndingWith(folder, "a.mbox", kSize, 'x');
    const QString upper = sparseFileEndingWith(folder, "b.mbox", kSize, 'X');
    const QString other = sparseFileEndingWith(folder, "c.mbox", kSize, 'y');
    const qint64 peakBefore = peakMemoryBytes();
    const platform::TextKey key = *platform::readFileKey(lower, CaseFolding::Default);
    EXPECT_LT(peakMemoryBytes() - peakBefore, 32 << 20) << "the file is held whole";
    EXPECT_EQ(key.length, kSize);
    EXPECT_EQ(platform::readFileKey(upper, CaseFolding::Default), key);
    EXPECT_NE(platform::readFileKey(other, CaseFolding::Default), key);
}

// The read asks before each piece whether to stop, and stops at the first yes: whatever it
// read so far, it gives no key.
TEST(FileTextKey, StopsBetweenTwoPiecesWhenAsked) {
    TempFolder folder;
    constexpr qint64 kSize = 8 * platform::kKeyPieceBytes;
    const QString utf8 = makeSparseFile(folder, "utf8.mbox", kSize);
    // Not UTF-8 from its first byte: read a second time, in the code page.
    const QString eightBit = folder.write("ansi.mbox", "\xE9");
    ASSERT_TRUE(QFile::resize(eightBit, kSize));
    struct Case {
        const char* what;
        QString path;
        int stopAt;  // the question answered yes
    };
    const Case cases[] = {
        {"before the first piece", utf8, 1},
        {"after two pieces", utf8, 3},
        {"in the second reading", eightBit, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        const qint64 readBefore = bytesReadSoFar();
        EXPECT_EQ(platform::readFileKey(c.path, CaseFolding::Default, [&] { return ++asked == c.stopAt; }),
                  std::nullopt);
        EXPECT_EQ(asked, c.stopAt);
        EXPECT_LT(bytesReadSoFar() - readBefore, c.stopAt * platform::kKeyPieceBytes);
    }
    // Never told to stop, it keys the whole file.
    for (const QString& path : {utf8, eightBit})
        EXPECT_EQ(platform::readFileKey(path, CaseFolding::Default, [] { return false; }),
                  platform::readFileKey(path, CaseFolding::Default));
}

TEST(FileTextKey, APipeOrADeviceIsRefusedAtOnce) {
    TempFolder folder;
    const QString pipe = makePipe(folder, "tube.eml");
    EXPECT_TRUE(raisedByCallOnPipe(pipe, [&pipe] { platform::readFileKey(pipe, CaseFolding::Default); })
                    .startsWith("open: Impossible d'ouvrir le fichier \"" + pipe + "\". "));
    EXPECT_TRUE(raisedBy([] { platform::readFileKey("/dev/zero", CaseFolding::Default); })
                    .startsWith("open: Impossible d'ouvrir le fichier \"/dev/zero\". "));
}

}  // namespace
