/*
 * Checks the program's 8-bit decoding against ICU's converter: the page chosen for a locale, each
 * single-byte page's table, and the text and caseless key of a file decoded whole or read from
 * disk in pieces. userAnsiCodePage follows each change of LC_ALL made through ScopedEnvironment,
 * so each test sets its locale first.
 */
#include "platform/text/ansi_code_page.h"
#include "platform/text/file_text.h"
#include "platform/text/file_text_key.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>

using platform::AnsiDecoder;
using platform::CaseFolding;
using platform::singleByteCharacters;

namespace {

// Each code page of one character per byte, and a locale that has it.
struct SingleBytePage {
    int codePage;
    const char* locale;
};
constexpr SingleBytePage kSingleBytePages[] = {
    {874, "th_TH.UTF-8"},  {1250, "pl_PL.UTF-8"}, {1251, "ru_RU.UTF-8"}, {1252, "fr_FR.UTF-8"},
    {1253, "el_GR.UTF-8"}, {1254, "tr_TR.UTF-8"}, {1255, "he_IL.UTF-8"}, {1256, "ar_SA.UTF-8"},
    {1257, "lt_LT.UTF-8"}, {1258, "vi_VN.UTF-8"},
};

// The values 0 to 255 in order: counting up from char(0) passes 127 into negative chars, which are
// still the bytes 0x80 to 0xFF.
QByteArray everyByte() {
    QByteArray bytes(256, Qt::Uninitialized);
    std::iota(bytes.begin(), bytes.end(), char(0));
    return bytes;
}

// The bytes through ICU's converter, as the streaming decoder reads them.
QString decodedByIcu(const QByteArray& bytes, int codePage) {
    QString text;
    AnsiDecoder(codePage).decode(bytes, true, [&text](const char16_t* units, qsizetype count) {
        text.append(reinterpret_cast<const QChar*>(units), count);
    });
    return text;
}

// Every line break (CR LF, lone CR, lone LF) as CR LF.
QString withCrLfBreaks(QString text) {
    // The order matters: CR LF first becomes LF so that it is not doubled, then a lone CR becomes
    // LF, and only then does each LF become CR LF; "a\r\nb\rc\n" goes to "a\nb\nc\n", then to
    // "a\r\nb\r\nc\r\n".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

TEST(AnsiCodePage, OfTheLocale) {
    // LC_ALL alone, or no locale at all when it is empty.
    ScopedEnvironment noType("LC_CTYPE", nullptr);
    ScopedEnvironment noLanguage("LANG", nullptr);
    const std::pair<const char*, int> cases[] = {
        {"fr_FR.UTF-8", 1252}, {"C", 1252},         {"PL_pl", 1250},       {"ru-RU", 1251},
        {"sr_RS.UTF-8", 1251}, {"sr_RS@latin", 1250}, {"sr-Latn-RS", 1250}, {"zh_CN.GB18030", 936},
        {"zh_TW.UTF-8", 950},  {"zh-Hant", 950},     {"th_TH", 874},        {"tr_TR.UTF-8", 1254},
        {"vi", 1258},          {"ja_JP.eucJP", 932}, {"ko_KR", 949},        {"", 1252},
    };
    for (const auto& [locale, codePage] : cases) {
        ScopedEnvironment environment("LC_ALL", locale);
        EXPECT_EQ(platform::userAnsiCodePage(), codePage) << locale;
    }
}

TEST(AnsiCodePage, SingleBytePagesDecodeEachByteAsIcusConverter) {
    const QByteArray bytes = everyByte();
    for (const SingleBytePage& page : kSingleBytePages) {
        const platform::ByteCharacters* characters = singleByteCharacters(page.codePage);
        ASSERT_NE(characters, nullptr) << page.codePage;
        const QString decoded = platform::decodeAnsi(bytes, page.codePage);
        EXPECT_EQ(decoded, decodedByIcu(bytes, page.codePage)) << page.codePage;
        // What the readers of the table take for granted.
        QSet<char16_t> distinct;
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t unit = (*characters)[byte];
            distinct.insert(unit);
            // Bytes below 0x80 must map to the same unit and bytes from 0x80 up to units at 0x80
            // or above; with 256 distinct units, no two bytes decode alike.
            if (byte < 0x80)
                EXPECT_EQ(unit, byte) << page.codePage;
            else
                EXPECT_TRUE(unit >= 0x80) << page.codePage << " byte " << byte;
        }
        EXPECT_EQ(distinct.size(), 256) << page.codePage;
    }
}

TEST(AnsiCodePage, PagesOfBytePairsHaveNoTable) {
    for (int codePage : {932, 936, 949, 950})
        EXPECT_EQ(singleByteCharacters(codePage), nullptr) << codePage;
    EXPECT_EQ(singleByteCharacters(437), singleByteCharacters(1252));  // a number of no page reads as 1252
}

// Every byte value, breaks of each kind among them, and letters whose case the key ignores.
QByteArray eightBitMessage() {
    // The forward run holds a lone LF and a lone CR with bytes between them; the closing "\n\r" is
    // LF then CR, which withCrLfBreaks turns into two breaks, "\r\n\r\n".
    const QByteArray bytes = everyByte();
    QByteArray reversed = bytes;
    std::reverse(reversed.begin(), reversed.end());
    return "Objet : CAF\xC9 I\xDD\r\n" + bytes + "\r\n" + reversed + "\n\rfin\xE9";
}

TEST(AnsiCodePage, FileTextAndKeyInEachSingleBytePage) {
    const QByteArray message = eightBitMessage();
    TempFolder folder;
    const QString path = folder.write("message.eml", message);
    for (const SingleBytePage& page : kSingleBytePages) {
        ScopedEnvironment environment("LC_ALL", page.locale);
        ASSERT_EQ(platform::userAnsiCodePage(), page.codePage) << page.locale;
        // decodeFileText takes the page of the current locale; its text must be ICU's decoding
        // with every break made CR LF.
        const QString text = platform::decodeFileText(message);
        EXPECT_EQ(text, withCrLfBreaks(decodedByIcu(message, page.codePage))) << page.codePage;
        for (CaseFolding folding : {CaseFolding::Default, CaseFolding::Turkic}) {
            const platform::TextKey expected = platform::caselessKey(text, folding);
            EXPECT_EQ(platform::fileTextKey(message, folding), expected) << page.codePage;
            EXPECT_EQ(platform::readFileKey(path, folding), expected) << page.codePage;
        }
    }
}

// A file keyed in pieces: a line break or an 8-bit letter where the first piece ends.
TEST(AnsiCodePage, KeyOfPiecesCutInTwo) {
    ScopedEnvironment locale("LC_ALL", "fr_FR.UTF-8");
    TempFolder folder;
    for (const QByteArray& fragment : {QByteArray("\r\n"), QByteArray("\xC9\xE9"), QByteArray("\r\xC9\r")}) {
        for (int before = 1; before <= 4; ++before) {
            // Three leading bytes plus kKeyPieceBytes - 3 - before filler bytes put the fragment
            // at offset kKeyPieceBytes - before: with before 1 the first piece ends after the
            // fragment's first byte, splitting "\r\n", and with before 2 it ends right after a
            // two-byte fragment.
            const QByteArray message = "\xE9t\xE9" + QByteArray(platform::kKeyPieceBytes - 3 - before, 'a') + fragment + "fin";
            const QString path = folder.write("grand.eml", message);
            EXPECT_EQ(platform::readFileKey(path, CaseFolding::Default),
                      platform::caselessKey(platform::decodeFileText(message), CaseFolding::Default))
                << fragment.toHex(' ').toStdString() << " at " << before;
        }
    }
}

}  // namespace
