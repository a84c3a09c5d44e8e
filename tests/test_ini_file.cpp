// The settings file format read as hand-edited INI files are written, and written so
// that every value reads back as given.
#include "platform/files/ini_file.h"
#include "platform/text/local_path.h"
#include "tests/support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>
#include <optional>

using platform::readIniValue;
using platform::writeIniValue;

namespace {

// Each test gets its own INI file in a temporary folder.
class IniFile : public ::testing::Test {
protected:
    TempFolder folder;
    QString path = folder.filePath("vantorel.INI");

    // Writes the bytes as the whole file, with no encoding or line-end change, so the cases
    // control every byte.
    void store(const QByteArray& content) const { folder.write("vantorel.INI", content); }
    QByteArray content() const {
        QFile file(path);
        // "<missing>" makes a file that was never created fail a comparison visibly instead of
        // reading as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_F(IniFile, ReadingTable) {
    struct Case {
        const char* file;
        const char* key;  // in section "S"
        std::optional<const char*> value;
    };
    // Keys and values are trimmed of spaces and tabs, and the value starts after the first "=".
    // One pair of quotes that opens and closes the value is removed, and only that pair. Section
    // and key names match with case ignored.
    const Case cases[] = {
        {"[S]\nk=v\n", "k", "v"},
        {"[S]\n  k  =  v  \n", "k", "v"},
        {"[S]\n\tk\t=\tv w\t\n", "k", "v w"},
        {"[S]\n k = \t\n", "k", ""},
        {"[S]\nk=\"v\"\n", "k", "v"},
        {"[S]\nk=\" Boîte  aux lettres \"\n", "k", " Boîte  aux lettres "},
        {"[S]\nk = \t\" v \" \n", "k", " v "},
        {"[S]\nk=\"\n", "k", "\""},
        {"[S]\nk=\"\"\n", "k", ""},
        {"[S]\nk=\"v\n", "k", "\"v"},
        {"[S]\nk=v\"\n", "k", "v\""},
        {"[S]\nk=dit \"oui\" \n", "k", "dit \"oui\""},
        {"[S]\nk=\"\"v\"\"\n", "k", "\"v\""},
        {"[S]\nk=a=b\n", "k", "a=b"},
        {"[S]\nmon nom = v\n", "mon nom", "v"},
        {"[ s ]\nK=v\n", "k", "v"},
        // Line ends: CR only, CR LF, LF, and all three in one file.
        {"[S]\rj=1\rk=2\r", "k", "2"},
        {"[S]\rk=2", "k", "2"},
        {"[S]\r\nj=1\rk=2\nl=3", "k", "2"},
        {"[S]\r\nj=1\rk=2\nl=3", "l", "3"},
        {"[S]\r\nj=1\rk=2\nl=3", "j", "1"},
        {"[S]\n\rk=2\n", "k", "2"},
        // A line without "=" holds no value, even when a value of that name follows.
        {"[S]\nk\n", "k", std::nullopt},
        {"[S]\nk v\n", "k v", std::nullopt},
        {"[S]\nk\nk=v\n", "k", "v"},
        {"k=v\n[S]\n", "k", std::nullopt},
        {"[T]\nk=v\n", "k", std::nullopt},
        // A UTF-8 byte-order mark at the start is no part of the first line; elsewhere it is.
        {"\xEF\xBB\xBF[S]\nk=v\n", "k", "v"},
        {"\xEF\xBB\xBF[S]\r\nk=v", "k", "v"},
        {"[S]\n\xEF\xBB\xBFk=v\n", "k", std::nullopt},
    };
    for (const Case& c : cases) {
        store(c.file);
        // A nullopt case means readIniValue must report the key as absent.
        const auto expected = c.value ? std::optional<QString>(QString::fromUtf8(*c.value)) : std::nullopt;
        EXPECT_EQ(readIniValue(path, "S", QString::fromUtf8(c.key)), expected)
            << "file \"" << QByteArray(c.file).toPercentEncoding(" []=\"").constData() << "\", key " << c.key;
    }
}

TEST_F(IniFile, EveryValueReadsBackAsWritten) {
    // The values include each kind that trimming or quote removal would change when read back
    // unquoted.
    const char* const values[] = {
        "", "/home/zoé/Boîte reçue", " Boîte ", "\tdébut", "fin ", " ", "\"entre guillemets\"", "\"", "\"\"",
        "\"ouvert", "fermé\"", "dit \"oui\" et \"non\"", "a = b", "[S]", "; pas une remarque",
    };
    for (const char* text : values) {
        const QString value = QString::fromUtf8(text);
        // Each value is written into an empty file and into one that already holds k in S with CR
        // line ends.
        for (const QByteArray& before : {QByteArray(), QByteArray("[S]\rk=1\r")}) {
            store(before);
            ASSERT_TRUE(writeIniValue(path, "S", "k", value)) << text;
            EXPECT_EQ(readIniValue(path, "S", "k"), value) << '"' << text << "\" in \"" << content().constData() << '"';
        }
    }
}

// A folder named on a Latin-1 or Windows system: its bytes are its name.
TEST_F(IniFile, ValuesThatAreNotUtf8KeepTheirBytes) {
    // All but the second value are byte sequences that are not valid UTF-8.
    const QByteArray values[] = {"/home/u/R\xe9union", "caf\xc3\xa9 \xe9t\xe9", "\xc3", "\xff\xfe"};
    for (const QByteArray& bytes : values) {
        SCOPED_TRACE(bytes.toHex(' ').toStdString());
        store("[S]\nk=" + bytes + "\n");
        const auto value = readIniValue(path, "S", "k");
        ASSERT_TRUE(value);
        EXPECT_EQ(platform::localPath(*value), bytes);
        // A replacement character would mean a byte was lost in decoding.
        EXPECT_FALSE(value->contains(QChar::ReplacementCharacter));
        ASSERT_TRUE(writeIniValue(path, "S", "k", *value));
        ASSERT_TRUE(writeIniValue(path, "S", "j", *value));
        // Both writes keep the original bytes, and the new key j follows k with the file's LF
        // ending.
        EXPECT_EQ(content(), "[S]\nk=" + bytes + "\nj=" + bytes + "\n");
    }
}

TEST_F(IniFile, ByteOrderMarkIsKeptByWrites) {
    const struct {
        const char* before;
        const char* after;  // after k=2 in S, then m=4 in a new section T
    } cases[] = {
        {"\xEF\xBB\xBF[S]\r\nk=1\r\n", "\xEF\xBB\xBF[S]\r\nk=2\r\n\r\n[T]\r\nm=4\r\n"},
        {"\xEF\xBB\xBF[T]\nm=1\n", "\xEF\xBB\xBF[T]\nm=4\n\n[S]\nk=2\n"},
        {"\xEF\xBB\xBF", "\xEF\xBB\xBF[S]\nk=2\n\n[T]\nm=4\n"},
    };
    // The byte-order mark stays first. A new section follows a blank line in the file's own line
    // end, which is LF when the file holds only the mark.
    for (const auto& c : cases) {
        store(c.before);
        ASSERT_TRUE(writeIniValue(path, "S", "k", "2"));
        ASSERT_TRUE(writeIniValue(path, "T", "m", "4"));
        EXPECT_EQ(content(), c.after) << "before: " << QByteArray(c.before).toPercentEncoding(" []=\"").constData();
    }
}

TEST_F(IniFile, ValuesThatReadingWouldChangeAreWrittenInQuotes) {
    const struct {
        const char* value;
        const char* line;
    } cases[] = {
        {" Boîte ", "DOSSIER=\" Boîte \""},
        {"\tdébut", "DOSSIER=\"\tdébut\""},
        {"fin ", "DOSSIER=\"fin \""},
        {"\"v\"", "DOSSIER=\"\"v\"\""},
        {"\"\"", "DOSSIER=\"\"\"\""},
        {"\"", "DOSSIER=\""},
        {"a \"b\" c", "DOSSIER=a \"b\" c"},
        {"/home/zoé", "DOSSIER=/home/zoé"},
    };
    for (const auto& c : cases) {
        // Each case starts with no file, so the content is just the new section.
        ASSERT_TRUE(QFile::remove(path) || !QFile::exists(path));
        ASSERT_TRUE(writeIniValue(path, "OPTIONS", "DOSSIER", QString::fromUtf8(c.value)));
        EXPECT_EQ(content(), QByteArray("[OPTIONS]\n") + c.line + '\n') << c.value;
    }
}

TEST_F(IniFile, ValueWithALineBreakIsRefused) {
    store("[S]\nk=1\n");
    // A refused write returns false for an existing key and for a new one, and leaves the file as
    // stored.
    for (const QString& value : {QString("a\nb"), QString("a\rb"), QString("a\r\n")}) {
        EXPECT_FALSE(writeIniValue(path, "S", "k", value)) << value.toStdString();
        EXPECT_FALSE(writeIniValue(path, "S", "new", value)) << value.toStdString();
    }
    EXPECT_EQ(content(), "[S]\nk=1\n");
}

TEST_F(IniFile, WritesKeepEveryLineEndAndGiveNewLinesTheFilesOwn) {
    const struct {
        const char* before;
        const char* after;  // after k=2, then j=3 in S, then m=4 in a new section T
    } cases[] = {
        {"[S]\rk=1\r", "[S]\rk=2\rj=3\r\r[T]\rm=4\r"},
        {"[S]\rk=1", "[S]\rk=2\rj=3\r\r[T]\rm=4\r"},
        {"[S]\r\nk=1\r\n", "[S]\r\nk=2\r\nj=3\r\n\r\n[T]\r\nm=4\r\n"},
        {"[S]\r\nk=1\nl=0\r", "[S]\r\nk=2\nl=0\rj=3\r\n\r\n[T]\r\nm=4\r\n"},
        {"[S]\nk\r\n", "[S]\nk\r\nk=2\nj=3\n\n[T]\nm=4\n"},
        {"[S]", "[S]\nk=2\nj=3\n\n[T]\nm=4\n"},
        {"", "[S]\nk=2\nj=3\n\n[T]\nm=4\n"},
        {" k = 1 \n[S]\n  k  =  \"1\"  \r", " k = 1 \n[S]\n  k  =2\rj=3\n\n[T]\nm=4\n"},
    };
    for (const auto& c : cases) {
        store(c.before);
        ASSERT_TRUE(writeIniValue(path, "S", "k", "2"));
        ASSERT_TRUE(writeIniValue(path, "S", "j", "3"));
        ASSERT_TRUE(writeIniValue(path, "T", "m", "4"));
        EXPECT_EQ(content(), c.after) << "before: " << QByteArray(c.before).toPercentEncoding(" []=\"").constData();
    }
}

}  // namespace
