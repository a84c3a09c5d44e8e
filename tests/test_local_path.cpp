#include "platform/text/local_path.h"
#include "tests/support/scoped_environment.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(LocalPath, EveryNameGivesItsBytesBack) {
    const QByteArray names[] = {
        "plain.eml",
        "R\xc3\xa9union.eml",           // UTF-8
        "R\xe9union.eml",               // Latin-1
        "caf\xc3\xa9 \xe9t\xe9",        // both in one name
        "\xc3",                         // a sequence cut short
        "\xc3(",                        // a lead byte without its continuation
        "\xc0\xaf",                     // overlong
        "\xed\xa0\x80",                 // an encoded surrogate
        "\xf4\x90\x80\x80",             // beyond U+10FFFF
        "\xf0\x9f\x98\x80 smile",       // four bytes
        "\xf0\x9f\x92\x80\xe9",          // four bytes whose second unit is in the stray bytes' range
        "/tmp/Ann\xc3\xa9\x65/R\xe9union.eml",
    };
    for (const QByteArray& bytes : names)
        EXPECT_EQ(localPath(fromLocalPath(bytes)), bytes) << bytes.toHex(' ').toStdString();
    EXPECT_EQ(fromLocalPath("R\xc3\xa9union.eml"), QStringLiteral("Réunion.eml"));
    EXPECT_TRUE(isUtf8Path(fromLocalPath("R\xc3\xa9union.eml")));
    EXPECT_FALSE(isUtf8Path(fromLocalPath("R\xe9union.eml")));
    EXPECT_TRUE(isUtf8Path(fromLocalPath("\xf0\x9f\x92\x80.eml")));
}

TEST(LocalPath, NamesOfDifferentBytesAreDifferentStrings) {
    const QStringList held{fromLocalPath("R\xe9union.eml"), fromLocalPath("R\xe8union.eml"),
                           fromLocalPath("R\xc3\xa9union.eml"), fromLocalPath("R\xc3\xa8union.eml")};
    for (qsizetype i = 0; i < held.size(); ++i)
        for (qsizetype j = i + 1; j < held.size(); ++j)
            EXPECT_NE(held[i], held[j]) << i << " " << j;
}

TEST(DisplayPath, EachNameOfThePathAsTheUserReadsIt) {
    const struct {
        const char* locale;
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"fr_FR.UTF-8", "R\xe9union.eml", QStringLiteral("Réunion.eml")},
        {"fr_FR.UTF-8", "R\xe8union.eml", QStringLiteral("Rèunion.eml")},
        {"fr_FR.UTF-8", "R\xc3\xa9union.eml", QStringLiteral("Réunion.eml")},
        // A folder in UTF-8 keeps its letters; only the name that is not UTF-8 is decoded.
        {"fr_FR.UTF-8", "/tmp/Ann\xc3\xa9\x65/R\xe9union.eml", QStringLiteral("/tmp/Année/Réunion.eml")},
        // A name holding some UTF-8 and other bytes is read as a whole in the code page.
        {"fr_FR.UTF-8", "caf\xc3\xa9-\xe9", QStringLiteral("cafÃ©-é")},
        {"ru_RU.UTF-8", "R\xe9union.eml", QStringLiteral("Rйunion.eml")},
        {"fr_FR.UTF-8", "\xf0\x9f\x92\x80.eml", QStringLiteral("💀.eml")},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment locale("LC_ALL", c.locale);
        EXPECT_EQ(displayPath(fromLocalPath(c.bytes)), c.shown) << c.locale << " " << c.bytes.toStdString();
    }
}

}  // namespace
