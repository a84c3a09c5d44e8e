/*
 * Tests the INI settings helpers against files in a temporary folder, plus the helpers that derive
 * the settings path from an executable's path. Reads are checked through table-driven cases:
 * integers in decimal or hexadecimal within 32 bits, booleans read as integers, and defaults when
 * the file, section or key is absent. Writes are checked on the exact bytes of the file: every
 * line not written stays as it was, including comments, line ends, case and permissions, and a
 * refused write throws without touching anything. The fixture shares one folder and one path, and
 * `store` replaces the whole file before each read.
 */
#include "krel/krel_ini.h"
#include "platform/app_error.h"
#include "platform/files/ini_file.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Returns a marker rather than empty bytes when the file cannot be opened, so an absent file shows
// in a failure message instead of passing as empty content.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// `folder` is declared before `path` so it is built first; `path` is initialised from it.
class KrelIni : public ::testing::Test {
protected:
    TempFolder folder;
    QString path = folder.filePath("vantorel.INI");

    // Replaces the whole file, so each table case reads a file holding only its own key.
    void store(const QByteArray& content) { folder.write("vantorel.INI", content); }
};

TEST_F(KrelIni, IntegerRule) {
    struct Case {
        const char* stored;
        // -99 stands for "rejected": every case that does not parse must yield it.
        int32_t expected;  // with -99 as the default
    };
    // Both `0x`/`0X` and `$` or a bare `x` mark hexadecimal, and a leading 0 is still decimal
    // (`012` gives 12). Hexadecimal keeps the 32-bit pattern: `$FFFFFFFF` gives -1 and `$80000000`
    // gives INT32_MIN. Decimal must fit the signed range, so 2147483648 gives -99.
    const Case cases[] = {
        {"2", 2},
        {" 2", 2},
        {"   0x2", 2},
        {"0X2", 2},
        {"$2", 2},
        {"x2", 2},
        {"X2", 2},
        {"+7", 7},
        {"-7", -7},
        {"012", 12},
        {"$ff", 255},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"0xFFFFFFFF", -1},
        {"0x00000000FFFFFFFF", -1},  // leading zeros are not significant
        {"$80000000", INT32_MIN},
        {"2147483648", -99},
        {"-2147483649", -99},
        {"$1FFFFFFFF", -99},  // nine significant digits
        {"2x", -99},
        {"2.0", -99},
        {"2 ", 2},  // the blanks around a value are not part of it
        {"", -99},
        {" ", -99},
        {"-", -99},
        {"0x", -99},
        {"$", -99},
        {"$-1", -99},
        {"+-1", -99},
        {"1 2", -99},
        {"abc", -99},
        {"\xd9\xa3", -99},  // ARABIC-INDIC DIGIT THREE is no digit here
    };
    for (const Case& c : cases) {
        // Each case rewrites the file before reading, so no earlier case can leak into the next
        // one.
        store(QByteArray("[OPTIONS]\nMODE=") + c.stored + "\n");
        EXPECT_EQ(IniReadInteger("OPTIONS", "MODE", -99, path), c.expected) << "stored: \"" << c.stored << '"';
    }
}

TEST_F(KrelIni, BooleanRule) {
    struct Case {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    // A boolean is read through the integer rule: any nonzero number is true and 0 is false. Text
    // that is not a number, such as "true", "yes", "false" or empty, gives back the default, so
    // "true" with default false reads false.
    const Case cases[] = {
        {"1", false, true},   {"0", true, false},      {"5", false, true},      {"-1", false, true},
        {"$0", true, false},  {"true", false, false},  {"true", true, true},    {"yes", false, false},
        {"", false, false},   {"", true, true},        {"false", true, true},
    };
    for (const Case& c : cases) {
        store(QByteArray("[OPTIONS]\nAUTO=") + c.stored + "\n");
        EXPECT_EQ(IniReadBool("OPTIONS", "AUTO", c.defaultValue, path), c.expected)
            << "stored: \"" << c.stored << "\", default " << c.defaultValue;
    }
}

// The first three reads run before any file exists and must not create one. The later reads cover
// a present file with a missing section or a missing key.
TEST_F(KrelIni, MissingFileSectionOrKeyGiveTheDefaultAndCreateNothing) {
    EXPECT_EQ(IniReadString("OPTIONS", "MASQUE", "*.*", path), "*.*");
    EXPECT_EQ(IniReadInteger("OPTIONS", "MODE", 2, path), 2);
    EXPECT_TRUE(IniReadBool("OPTIONS", "AUTO", true, path));
    EXPECT_FALSE(QFileInfo::exists(path));

    store("[OPTIONS]\nMODE=1\n");
    EXPECT_EQ(IniReadString("HAUTEUR", "MODE", "d", path), "d");
    EXPECT_EQ(IniReadString("OPTIONS", "MASQUE", "d", path), "d");
    // A key in front of every section belongs to none.
    store("MODE=1\n[OPTIONS]\n");
    EXPECT_EQ(IniReadString("OPTIONS", "MODE", "d", path), "d");
}

// The first write creates the file and the section, and keys follow in call order. Booleans are
// stored as 1 and 0, and an empty string is stored as a bare `KEY=`.
TEST_F(KrelIni, ValuesAreWrittenInTheirTextForm) {
    IniWriteInteger("OPTIONS", "MODE", -5, path);
    IniWriteBool("OPTIONS", "AUTO", true, path);
    IniWriteBool("OPTIONS", "OFF", false, path);
    IniWriteString("OPTIONS", "MASQUE", "", path);
    EXPECT_EQ(contentOf(path), "[OPTIONS]\nMODE=-5\nAUTO=1\nOFF=0\nMASQUE=\n");
    EXPECT_EQ(IniReadInteger("OPTIONS", "MODE", 0, path), -5);
    EXPECT_TRUE(IniReadBool("OPTIONS", "AUTO", false, path));
    EXPECT_FALSE(IniReadBool("OPTIONS", "OFF", true, path));
}

// A present key with an empty value counts as found, so the default is not used.
TEST_F(KrelIni, EmptyValueReadsBackEmptyNotTheDefault) {
    IniWriteString("OPTIONS", "MASQUE", "", path);
    EXPECT_EQ(IniReadString("OPTIONS", "MASQUE", "*.*", path), "");
}

// Trailing blanks and tabs are cut from a returned default, but leading ones are kept: " *.* \t "
// becomes " *.*". A stored empty value is returned as it is, even when the default has trailing
// blanks.
TEST_F(KrelIni, DefaultLosesItsTrailingBlanksOnly) {
    EXPECT_EQ(IniReadString("OPTIONS", "MASQUE", " *.* \t ", path), " *.*");
    EXPECT_EQ(IniReadString("OPTIONS", "MASQUE", " \t", path), "");
    store("[OPTIONS]\nMASQUE=\n");
    EXPECT_EQ(IniReadString("OPTIONS", "MASQUE", "*.* ", path), "");
    EXPECT_EQ(IniReadString("OPTIONS", "ABSENT", "*.* ", path), "*.*");
}

// Any value holding CR or LF is refused with EIniFileException naming the path, so a line such as
// "MODE=2" can never be added. The final check shows the file is byte for byte unchanged after all
// three refusals.
TEST_F(KrelIni, ValueWithALineBreakIsRefusedAndTheFileKept) {
    store("[OPTIONS]\nDOSSIER=/srv/mails\n");
    for (const QString& value : {QString("/srv/a\nMODE=2"), QString("/srv/a\r"), QString("\r\n")}) {
        try {
            IniWriteString("OPTIONS", "DOSSIER", value, path);
            ADD_FAILURE() << "no exception for " << value.toStdString();
        } catch (const platform::EIniFileException& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8("Impossible d'écrire dans ") + path);
        }
    }
    EXPECT_EQ(contentOf(path), "[OPTIONS]\nDOSSIER=/srv/mails\n");
}

// A written value reads back unchanged, with its outer blanks, its accents and any '=' inside it.
// Both a stored value and a returned default are cut to 2047 characters, so the 3000-character
// text comes back as its first 2047.
TEST_F(KrelIni, ValuesComeBackAsWrittenUpTo2047Characters) {
    const QString accented = QString::fromUtf8(" /home/zoé/Boîte = reçue ");
    IniWriteString("OPTIONS", "DOSSIER", accented, path);
    EXPECT_EQ(IniReadString("OPTIONS", "DOSSIER", "", path), accented);

    QString longText;
    // The letters cycle a to z, so a cut at the wrong length compares unequal.
    for (int i = 0; i < 3000; ++i)
        longText += QChar(u'a' + i % 26);
    IniWriteString("OPTIONS", "LONG", longText, path);
    EXPECT_EQ(IniReadString("OPTIONS", "LONG", "", path), longText.left(2047));
    EXPECT_EQ(IniReadString("OPTIONS", "ABSENT", longText, path), longText.left(2047));
}

// Section and key names match with ASCII case ignored, and the blanks around keys and values are
// dropped when reading.
TEST_F(KrelIni, NamesMatchWithAsciiCaseIgnoredAndBlanksAroundKeysAndValues) {
    store("[options]\n  mode = 3\n[é]\nk=1\n");
    EXPECT_EQ(IniReadString("OPTIONS", "MODE", "d", path), "3");
    EXPECT_EQ(IniReadInteger("OPTIONS", "MODE", 0, path), 3);
    // Only A-Z pair with a-z.
    EXPECT_EQ(IniReadString(QString::fromUtf8("É"), "k", "d", path), "d");

    // A rewrite keeps the key's own spelling and leading blanks and replaces only what follows
    // '=': "  mode = 3" becomes "  mode =4".
    IniWriteInteger("OPTIONS", "MODE", 4, path);
    EXPECT_EQ(contentOf(path), "[options]\n  mode =4\n[é]\nk=1\n");
}

// A new key goes right after the last key of its section, before the blank line that follows it. A
// new section is added at the end after one blank line. The comment line with accents survives.
TEST_F(KrelIni, WritesKeepEverythingElseInPlace) {
    store("; réglages\n[A]\nx=1\n\n[B]\ny=2\nz=3\n");
    IniWriteString("A", "new", "n", path);
    IniWriteString("B", "y", "two", path);
    IniWriteString("C", "k", "v", path);
    EXPECT_EQ(contentOf(path), "; réglages\n[A]\nx=1\nnew=n\n\n[B]\ny=two\nz=3\n\n[C]\nk=v\n");
}

// "A" and "a" are one section. A read takes the first match but still finds `y`, which is only in
// the later `[a]` block. A write replaces only the first `x`, and a new key `z` joins the first
// `[A]` block.
TEST_F(KrelIni, FirstOccurrenceWinsInRepeatedSectionsAndKeys) {
    store("[A]\nx=1\nx=2\n[B]\n[a]\nx=3\ny=4\n");
    EXPECT_EQ(IniReadString("A", "x", "", path), "1");
    EXPECT_EQ(IniReadString("A", "y", "", path), "4");
    IniWriteString("A", "x", "9", path);
    IniWriteString("A", "z", "5", path);
    EXPECT_EQ(contentOf(path), "[A]\nx=9\nx=2\nz=5\n[B]\n[a]\nx=3\ny=4\n");
}

// Both the rewritten line and the added line use CRLF, like the file's existing lines.
TEST_F(KrelIni, CrLfFilesKeepTheirLineEnds) {
    store("[A]\r\nx=1\r\n");
    EXPECT_EQ(IniReadString("A", "x", "", path), "1");
    IniWriteString("A", "x", "2", path);
    IniWriteString("A", "y", "3", path);
    EXPECT_EQ(contentOf(path), "[A]\r\nx=2\r\ny=3\r\n");
}

// A line end is added after "x=1" before the blank line and the new section, so the new text is
// not run into the last line.
TEST_F(KrelIni, FileWithoutFinalLineEndGetsItsNewSectionOnANewLine) {
    store("[A]\nx=1");
    IniWriteString("B", "y", "2", path);
    EXPECT_EQ(contentOf(path), "[A]\nx=1\n\n[B]\ny=2\n");
}

// 0640 differs from what a new file would get, so the check catches a rewrite that replaces the
// file with a fresh one.
TEST_F(KrelIni, RewriteKeepsTheFilePermissions) {
    store("[A]\nx=1\n");
    // 0640: a new file would get 0644 or so from the umask.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const auto permissions = QFile::permissions(path);
    IniWriteString("A", "x", "2", path);
    EXPECT_EQ(QFile::permissions(path), permissions);
    // Hidden entries are listed as well, so any temporary or backup file left beside the settings
    // file would fail this check.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vantorel.INI"});
}

// The two bad targets are a folder named like an INI file and a path under a regular file. Each
// must throw with its path in the message. Afterwards the folder is still empty, the regular file
// still holds its bytes, and the settings file is unchanged.
TEST_F(KrelIni, RefusedWriteRaisesAndLeavesEarlierWritesAndTheObstacle) {
    // Earlier writes of the same save go to the settings file; the failing one goes to a
    // path that cannot be written.
    IniWriteString("OPTIONS", "DOSSIER", "/srv/mails", path);
    IniWriteInteger("OPTIONS", "MODE", 1, path);
    const QByteArray written = contentOf(path);

    const QString regularFile = folder.write("plain", "bytes");
    ASSERT_TRUE(QDir().mkdir(folder.filePath("folder.INI")));
    for (const QString& bad : {folder.filePath("folder.INI"), regularFile + "/vantorel.INI"}) {
        try {
            IniWriteBool("OPTIONS", "AUTO", true, bad);
            ADD_FAILURE() << "no exception for " << bad.toStdString();
        } catch (const platform::EIniFileException& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8("Impossible d'écrire dans ") + bad);
        }
    }
    EXPECT_TRUE(QFileInfo(folder.filePath("folder.INI")).isDir());
    EXPECT_TRUE(QDir(folder.filePath("folder.INI")).isEmpty());
    EXPECT_EQ(contentOf(regularFile), "bytes");
    EXPECT_EQ(contentOf(path), written);
    EXPECT_EQ(IniReadString("OPTIONS", "DOSSIER", "", path), "/srv/mails");
}

// A folder at the settings path reads as an absent file, and the lower-level write reports failure
// by returning false rather than by throwing.
TEST_F(KrelIni, FolderAtTheSettingsPathReadsAsMissing) {
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_EQ(IniReadString("OPTIONS", "MASQUE", "*.*", path), "*.*");
    EXPECT_FALSE(platform::writeIniValue(path, "OPTIONS", "MASQUE", "x"));
}

TEST(KrelIniPaths, NameRules) {
    struct Case {
        const char* executable;
        const char* folder;
        const char* iniPath;
        const char* baseName;
        const char* upperBaseName;
    };
    // The folder keeps its trailing '/'. The INI path replaces only the last extension of the file
    // name, never a dot in a folder name such as "v1.2". For ".prog" the INI path is
    // "/opt/outils/.INI" while the base name stays ".prog". Upper-casing touches only ASCII, so
    // "été" becomes "éTé".
    const Case cases[] = {
        {"/opt/outils/vantorel", "/opt/outils/", "/opt/outils/vantorel.INI", "vantorel", "VANTOREL"},
        {"/opt/Outils/Prog.exe", "/opt/Outils/", "/opt/Outils/Prog.INI", "Prog", "PROG"},
        {"/opt/outils/prog.old.bin", "/opt/outils/", "/opt/outils/prog.old.INI", "prog.old", "PROG.OLD"},
        {"/opt/v1.2/prog", "/opt/v1.2/", "/opt/v1.2/prog.INI", "prog", "PROG"},
        {"/opt/outils/.prog", "/opt/outils/", "/opt/outils/.INI", ".prog", ".PROG"},
        {"/opt/outils/prog:1.x", "/opt/outils/", "/opt/outils/prog:1.INI", "prog:1", "PROG:1"},
        {"/opt/ÉTÉ/été.bin", "/opt/ÉTÉ/", "/opt/ÉTÉ/été.INI", "été", "éTé"},
    };
    for (const Case& c : cases) {
        const QString executable = QString::fromUtf8(c.executable);
        // Labels any failure with the executable path of the case.
        SCOPED_TRACE(c.executable);
        EXPECT_EQ(appFolderFor(executable), QString::fromUtf8(c.folder));
        EXPECT_EQ(iniPathFor(executable), QString::fromUtf8(c.iniPath));
        EXPECT_EQ(appBaseNameFor(executable, false), QString::fromUtf8(c.baseName));
        EXPECT_EQ(appBaseNameFor(executable, true), QString::fromUtf8(c.upperBaseName));
    }
}

// The Get* helpers apply the same name rules to the running test program's own path.
TEST(KrelIniPaths, RunningExecutable) {
    const QString executable = QCoreApplication::applicationFilePath();
    EXPECT_EQ(GetAppFolder(), QCoreApplication::applicationDirPath() + "/");
    EXPECT_EQ(GetIniPath(), executable + ".INI");  // the test program's name has no dot
    EXPECT_EQ(GetAppBaseName(false), "test_krel_ini");
    EXPECT_EQ(GetAppBaseName(true), "TEST_KREL_INI");
}

// An empty path stands for GetIniPath(). The file is removed before and after the test so the
// shared file beside the test program holds nothing from other tests.
TEST(KrelIniPaths, EmptyPathMeansTheFileBesideTheExecutable) {
    QFile::remove(GetIniPath());
    IniWriteString("OPTIONS", "MASQUE", "*.eml", "");
    EXPECT_EQ(platform::readIniValue(GetIniPath(), "OPTIONS", "MASQUE"), QString("*.eml"));
    EXPECT_EQ(IniReadString("OPTIONS", "MASQUE", "", ""), "*.eml");
    QFile::remove(GetIniPath());
}

}  // namespace
