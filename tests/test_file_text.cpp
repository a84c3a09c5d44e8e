/*
 * Tests how file bytes become the text shown in the reference pane. decodeFileText picks UTF-16 by
 * its leading mark, UTF-8 by its mark or by validity, and otherwise the whole input in the
 * locale's code page; it then turns every lone CR or LF into CR LF. After a UTF-8 mark, each byte
 * that is not valid UTF-8 comes out as one unit, U+DC00 plus the byte: 0xE9 gives U+DCE9.
 * readFileText and requireLoadableText must raise the same open and capacity errors for missing
 * paths, folders, pipes, devices and oversized files.
 */
#include "platform/app_error.h"
#include "platform/text/file_text.h"
#include "tests/support/byte_literals.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::decodeFileText;
using platform::readFileText;
using platform::requireLoadableText;

namespace {

// One row of the table: the bytes as found on disk and the exact QString decodeFileText must
// return; name labels the generated test and its failure output.
struct DecodeCase {
    const char* name;
    QByteArray input;
    QString expected;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesTheFileText) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decodeFileText(c.input), c.expected) << c.name;
}

// In the odd-byte UTF-16 cases a trailing unpaired byte is kept, not dropped. After FF FE, the
// pair 'a' 00 gives 'a', and the lone 'b' (0x62) gives U+DC62.
INSTANTIATE_TEST_SUITE_P(
    FileText, Decode,
    ::testing::Values(
        DecodeCase{"plain ascii", bytes("Objet: test\r\n"), u"Objet: test\r\n"_s},
        DecodeCase{"utf-8 without mark", bytes("d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80"),
                   u"d\u00E9j\u00E0 \u20AC \U0001F600"_s},
        DecodeCase{"utf-8 mark dropped", bytes("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9"), u"\u00E9t\u00E9"_s},
        DecodeCase{"second utf-8 mark is text", bytes("\xEF\xBB\xBF\xEF\xBB\xBFx"), u"\uFEFFx"_s},
        DecodeCase{"utf-16 le", bytes("\xFF\xFE\xE9\x00t\x00\r\x00\n\x00"), u"\u00E9t\r\n"_s},
        DecodeCase{"utf-16 be", bytes("\xFE\xFF\x00\xE9\x00t\xD8\x3D\xDE\x00"), u"\u00E9t\U0001F600"_s},
        DecodeCase{"utf-16 le odd byte", bytes("\xFF\xFE" "a\x00" "b"), u"a\xDC62"_s},
        DecodeCase{"utf-16 be odd byte", bytes("\xFE\xFF\x00" "a\xC3"), u"a\xDCC3"_s},
        DecodeCase{"mark alone", bytes("\xFF\xFE"), u""_s},
        DecodeCase{"empty", QByteArray(), u""_s},
        DecodeCase{"stray byte after a mark kept", bytes("\xEF\xBB\xBF" "caf\xE9 ok"), u"caf\xDCE9 ok"_s},
        DecodeCase{"lone continuation bytes", bytes("\xEF\xBB\xBF\x80\x81"), u"\xDC80\xDC81"_s},
        DecodeCase{"overlong", bytes("\xEF\xBB\xBF\xC0\xAF\xE0\x80\xAF"), u"\xDCC0\xDCAF\xDCE0\xDC80\xDCAF"_s},
        DecodeCase{"encoded surrogate", bytes("\xEF\xBB\xBF\xED\xA0\x80"), u"\xDCED\xDCA0\xDC80"_s},
        DecodeCase{"beyond U+10FFFF", bytes("\xEF\xBB\xBF\xF4\x90\x80\x80"), u"\xDCF4\xDC90\xDC80\xDC80"_s},
        DecodeCase{"truncated then valid", bytes("\xEF\xBB\xBF\xE2\x82" "A\xC3\xA9"), u"\xDCE2\xDC82" u"A\u00E9"_s},
        DecodeCase{"truncated at the end", bytes("\xEF\xBB\xBF" "ok\xF0\x9F\x98"), u"ok\xDCF0\xDC9F\xDC98"_s},
        DecodeCase{"utf-8 mark then invalid", bytes("\xEF\xBB\xBF\xFF" "a"), u"\xDCFF" u"a"_s},
        DecodeCase{"long ascii then invalid", bytes("\xEF\xBB\xBF" "0123456789abcdef\xE9"), u"0123456789abcdef\xDCE9"_s},
        DecodeCase{"lone LF", bytes("a\nb\n"), u"a\r\nb\r\n"_s},
        DecodeCase{"lone CR", bytes("a\rb\r"), u"a\r\nb\r\n"_s},
        DecodeCase{"CR LF stays", bytes("a\r\nb"), u"a\r\nb"_s},
        DecodeCase{"LF CR is two breaks", bytes("a\n\rb"), u"a\r\n\r\nb"_s},
        DecodeCase{"mixed breaks", bytes("\r\r\n\n"), u"\r\n\r\n\r\n"_s},
        DecodeCase{"breaks in utf-16", bytes("\xFF\xFE" "a\x00\n\x00"), u"a\r\n"_s},
        DecodeCase{"breaks next to stray bytes", bytes("\xEF\xBB\xBF\xE9\n\xE9"), u"\xDCE9\r\n\xDCE9"_s},
        DecodeCase{"more units than bytes", QByteArray(40, '\n'), u"\r\n"_s.repeated(40)},
        DecodeCase{"fewer units than bytes", bytes("\xE2\x82\xAC").repeated(40), u"\u20AC"_s.repeated(40)},
        DecodeCase{"NUL kept with what follows", bytes("a\0b\0"), u"a\0b\0"_s},
        DecodeCase{"blanks and tabs stay", bytes(" \t \r\n\r\n"), u" \t \r\n\r\n"_s}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
        // Test names accept only letters, digits and underscores, so every other character of a
        // case name becomes '_': "utf-16 le" becomes "utf_16_le".
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(FileText, DecodesSpecialBytesAtEveryPlaceOfABlock) {
    // ASCII goes eight bytes at a time: what breaks a block must be found wherever it is.
    for (int offset = 0; offset < 10; ++offset) {
        // The mark keeps the stray 0xE9 as U+DCE9 rather than sending the whole input to the code
        // page. The LF after é and the final lone CR each become CR LF, while the CR LF pair stays
        // one break.
        const QByteArray input = "\xEF\xBB\xBF" + QByteArray(offset, 'x') + "\xC3\xA9\n\xF0\x9F\x98\x80\r\n\xE9\r" + QByteArray(9, 'y');
        const QString expected = QString(offset, u'x') + u"\u00E9\r\n\U0001F600\r\n\xDCE9\r\n"_s + QString(9, u'y');
        EXPECT_EQ(decodeFileText(input), expected) << offset;
    }
}

TEST(FileText, DifferentStrayBytesGiveDifferentTexts) {
    // Stray bytes map one to one: 0x80 and 0x81 give distinct units, and a stray 0xE9 must differ
    // from a correctly encoded é.
    EXPECT_NE(decodeFileText("\xEF\xBB\xBF\x80"), decodeFileText("\xEF\xBB\xBF\x81"));
    EXPECT_NE(decodeFileText("\xEF\xBB\xBF" "caf\xE9"), decodeFileText("\xEF\xBB\xBF" "caf\xC3\xA9"));
    // A stray byte never reads as the character an encoded surrogate would name.
    EXPECT_NE(decodeFileText("\xEF\xBB\xBF\xED\xB3\xA9"), decodeFileText("\xEF\xBB\xBF\xE9"));
}

TEST(FileText, WithoutMarkAndNotUtf8IsReadWholeInTheCodePageOfTheLocale) {
    struct Case {
        const char* locale;
        QByteArray input;
        QString expected;
    };
    // The same byte 0xE9 gives é under fr_FR and "C" but й under ru_RU, so the code page follows
    // LC_ALL. The ja_JP row reads two bytes per character.
    const Case cases[] = {
        {"fr_FR.UTF-8", bytes("Caf\xE9 cr\xE8me\n"), u"Café crème\r\n"_s},
        {"fr_FR.UTF-8", bytes("\x80 l\x92\x9Cuvre\x85"), u"€ l’œuvre…"_s},
        // One byte that is not UTF-8 makes the whole file 8-bit.
        {"fr_FR.UTF-8", bytes("d\xC3\xA9j\xC3\xA0 \xE9"), u"dÃ©jÃ\u00A0 é"_s},
        // Bytes that Windows-1252 leaves undefined read as the control characters of the
        // same value, as on Windows; those that Windows-1253 does not map keep one
        // character of their own each.
        {"fr_FR.UTF-8", bytes("\x81\x8D\x8F\x90\x9D"), u"\u0081\u008D\u008F\u0090\u009D"_s},
        {"el_GR.UTF-8", bytes("\xC1\xD2\xFF"), u"\u0391\xDCD2\xDCFF"_s},
        {"fr_FR.UTF-8", bytes("a\0\xE9\r\rb\n"), u"a\0é\r\n\r\nb\r\n"_s},
        {"C", bytes("\xC9t\xE9"), u"Été"_s},
        {"ru_RU.UTF-8", bytes("\xCF\xF0\xE8\xE2\xE5\xF2 caf\xE9"), u"Привет cafй"_s},
        {"ru_RU.UTF-8", bytes("caf\xC3\xA9"), u"café"_s},  // valid UTF-8 stays UTF-8
        {"ja_JP.UTF-8", bytes("\x93\xFA\x96\x7B\n"), u"日本\r\n"_s},
    };
    for (const Case& c : cases) {
        // The environment object lives for one loop pass only, so each case decodes under its own
        // locale.
        ScopedEnvironment locale("LC_ALL", c.locale);
        // toHex(' ') prints the input spaced out, so a failure names its exact bytes.
        EXPECT_EQ(decodeFileText(c.input), c.expected) << c.locale << " " << c.input.toHex(' ').toStdString();
    }
}

TEST(FileText, ReadsTheWholeFile) {
    TempFolder folder;
    // The NUL and the text after it must survive, so reading does not stop at a zero byte. The
    // mark is dropped and LF becomes CR LF, as in decodeFileText.
    const QString path = folder.write("message.eml", bytes("\xEF\xBB\xBFObjet\n\0suite"));
    EXPECT_EQ(readFileText(path), u"Objet\r\n\0suite"_s);
}

TEST(FileText, OpenErrorNamesThePathAndTheReason) {
    TempFolder folder;
    folder.write("dossier/inside.eml", "x");
    const QString notAFolder = folder.write("texte.eml", "x");
    // Three ways to fail opening: a missing file, a folder, and a path that goes through a regular
    // file as if it were a folder.
    for (const QString& path :
         {folder.filePath("absent.eml"), folder.filePath("dossier"), notAFolder + "/inside.eml"}) {
        try {
            readFileText(path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const platform::EFOpenError& raised) {
            const QString start = "Impossible d'ouvrir le fichier \"" + path + "\". ";
            EXPECT_TRUE(raised.message().startsWith(start)) << raised.message().toStdString();
            // A message longer than the prefix means a reason follows the quoted path.
            EXPECT_GT(raised.message().size(), start.size()) << "no reason given for " << path.toStdString();
        }
    }
}

TEST(FileText, APipeOrADeviceIsRefusedAtOnceLikeAMissingFile) {
    TempFolder folder;
    const QString pipe = makePipe(folder, "tube.eml");
    // Messages caught here carry a kind prefix, "open: " or "capacity: ", before the text of the
    // error itself.
    const QString opening = "open: Impossible d'ouvrir le fichier \"";
    const QString raised = raisedByCallOnPipe(pipe, [&pipe] { readFileText(pipe); });
    EXPECT_TRUE(raised.startsWith(opening + pipe + "\". ")) << raised.toStdString();
    // Checking a pipe must give exactly the message that reading it gives, and /dev/null, a
    // device, is refused with the same opening.
    EXPECT_EQ(raisedByCallOnPipe(pipe, [&pipe] { requireLoadableText(pipe); }), raised);
    EXPECT_TRUE(raisedBy([] { readFileText("/dev/null"); }).startsWith(opening + "/dev/null\". "));
}

TEST(FileText, AFileOverThePaneCapacityIsRefusedBeforeItIsRead) {
    TempFolder folder;
    // Sparse: reading either would take seconds and gigabytes.
    for (const qint64 size : {platform::kTextCapacityBytes + 1, qint64(3) << 30}) {
        const QString path = makeSparseFile(folder, "grand.mbox", size);
        EXPECT_EQ(raisedBy([&path] { readFileText(path); }), "capacity: Le texte dépasse la capacité du mémo") << size;
        EXPECT_EQ(raisedBy([&path] { requireLoadableText(path); }), "capacity: Le texte dépasse la capacité du mémo")
            << size;
    }
    const QString atCapacity = makeSparseFile(folder, "juste.mbox", platform::kTextCapacityBytes);
    // Exactly kTextCapacityBytes is accepted, since the empty string means nothing was raised, so
    // the limit is inclusive.
    EXPECT_EQ(raisedBy([&atCapacity] { requireLoadableText(atCapacity); }), QString());
}

TEST(FileText, RequiringLoadableTextRaisesWhatReadingWouldRaise) {
    TempFolder folder;
    folder.write("dossier/inside.eml", "x");
    const QString notAFolder = folder.write("texte.eml", "x");
    for (const QString& path :
         {folder.filePath("absent.eml"), folder.filePath("dossier"), notAFolder + "/inside.eml", notAFolder}) {
        EXPECT_EQ(raisedBy([&path] { requireLoadableText(path); }), raisedBy([&path] { readFileText(path); }))
            << path.toStdString();
    }
}

}  // namespace
