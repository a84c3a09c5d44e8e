#include "platform/app_error.h"
#include "platform/file_text.h"
#include "platform/file_text_key.h"
#include "tests/support/byte_literals.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <random>

using platform::CaseFolding;
using platform::caselessKey;
using platform::decodeFileText;
using platform::fileTextKey;

namespace {

constexpr CaseFolding kFoldings[] = {CaseFolding::Default, CaseFolding::Turkic};

void expectSameKeyAsTheText(const QByteArray& fileBytes) {
    for (CaseFolding folding : kFoldings)
        EXPECT_EQ(fileTextKey(fileBytes, folding), caselessKey(decodeFileText(fileBytes), folding))
            << "bytes " << fileBytes.toHex(' ').toStdString() << " turkic=" << (folding == CaseFolding::Turkic);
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
    };
    for (const QByteArray& c : cases)
        expectSameKeyAsTheText(c);
}

// Random mixtures of the fragments where a shortcut could part from the decoded text:
// ASCII runs of every length, breaks, marks, Turkic I, stray bytes.
TEST(FileTextKey, EqualsTheKeyOfTheDecodedTextOnRandomMixtures) {
    const QByteArray fragments[] = {
        bytes("a"), bytes("I"), bytes("Z"), bytes("abcdefgh"), bytes("Objet : RE "), bytes("0123456789ABCDEFG"),
        bytes("\r"), bytes("\n"), bytes("\r\n"), bytes("\0"),
        bytes("\xC3\xA9"), bytes("\xC3\x89"), bytes("\xCC\x81"), bytes("\xCC\xA3"), bytes("\xCC\x87"),
        bytes("\xC4\xB0"), bytes("\xC4\xB1"), bytes("\xE2\x82\xAC"), bytes("\xF0\x9F\x98\x80"),
        bytes("\x80"), bytes("\xFF"), bytes("\xE2\x82"), bytes("\xEF\xBB\xBF"), bytes("\xCE\xA3"),
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(0, 40);
    std::uniform_int_distribution<int> pick(0, int(std::size(fragments)) - 1);
    for (int round = 0; round < 3000; ++round) {
        QByteArray fileBytes;
        for (int n = count(random); n > 0; --n)
            fileBytes += fragments[pick(random)];
        expectSameKeyAsTheText(fileBytes);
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

}  // namespace
