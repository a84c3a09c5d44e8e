/*
 * Checks that two files' bytes, decoded and then compared caselessly, come out equal exactly when
 * their keys match, under both the default and the Turkic case folding. A table of byte pairs
 * covers encodings, line breaks, marks and special letters. A locale-driven table covers 8-bit
 * files read in the locale's code page. The canonical caseless form is checked against ICU's NFD,
 * then case fold, then NFD, on fixed texts and on 2000 random ones. Further tests cover the key's
 * length and how the user's case folding follows LC_ALL and LC_COLLATE.
 */
#include "platform/text/file_text.h"
#include "platform/text/file_text_key.h"
#include "platform/text/text_equality.h"
#include "tests/support/byte_literals.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <optional>
#include <random>

using namespace Qt::StringLiterals;
using platform::CaseFolding;
using platform::caselessKey;
using platform::decodeFileText;
using platform::textsEqual;

namespace {

// Two files' bytes, compared as the program compares them: decoded, then equal or not.
struct PairCase {
    // Also gives the generated test's name, once sanitized.
    const char* name;
    QByteArray first;
    QByteArray second;
    // The expected result under CaseFolding::Default.
    bool equalByDefault;
    bool equalTurkic;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }

class Equality : public ::testing::TestWithParam<PairCase> {};

// Each pair is checked in both orders, which requires equality to be symmetric, and under both
// foldings.
TEST_P(Equality, OfTwoFileTexts) {
    const PairCase& c = GetParam();
    const QString first = decodeFileText(c.first);
    const QString second = decodeFileText(c.second);
    for (const auto& [folding, expected] : {std::pair{CaseFolding::Default, c.equalByDefault},
                                            std::pair{CaseFolding::Turkic, c.equalTurkic}}) {
        const bool turkic = folding == CaseFolding::Turkic;
        EXPECT_EQ(textsEqual(first, second, folding), expected) << c.name << " turkic=" << turkic;
        EXPECT_EQ(textsEqual(second, first, folding), expected) << c.name << " turkic=" << turkic;
        // Equal texts must share their key; for unequal ones a shared key would only
        // cost a comparison, but these few must not collide.
        EXPECT_EQ(caselessKey(first, folding) == caselessKey(second, folding), expected)
            << c.name << " turkic=" << turkic;
    }
}

INSTANTIATE_TEST_SUITE_P(
    TextEquality, Equality,
    ::testing::Values(
        PairCase{"case", bytes("Bonjour Paul, A TOUT A L'HEURE"), bytes("bonjour PAUL, a tout a l'heure"), true, true},
        PairCase{"accented case", bytes("\xC3\x89l\xC3\xA8ve"), bytes("\xC3\xA9L\xC3\x88VE"), true, true},
        PairCase{"line breaks", bytes("a\r\nb\rc\nd"), bytes("a\nb\nc\r\nd"), true, true},
        PairCase{"utf-8 mark", bytes("\xEF\xBB\xBF" "caf\xC3\xA9"), bytes("caf\xC3\xA9"), true, true},
        PairCase{"utf-16 and utf-8", bytes("\xFF\xFE" "c\x00\xE9\x00"), bytes("C\xC3\xA9"), true, true},
        PairCase{"precomposed and combining", bytes("caf\xC3\xA9"), bytes("cafe\xCC\x81"), true, true},
        PairCase{"marks reordered", bytes("\xC3\xA9\xCC\xA3"), bytes("e\xCC\xA3\xCC\x81"), true, true},
        PairCase{"sharp s", bytes("Stra\xC3\x9F" "e"), bytes("STRASSE"), true, true},
        PairCase{"greek final sigma", bytes("\xCE\xA3\xCE\x91\xCE\xA3"), bytes("\xCF\x83\xCE\xB1\xCF\x82"), true, true},
        PairCase{"angstrom sign", bytes("\xE2\x84\xAB"), bytes("\xC3\xA5"), true, true},
        PairCase{"kelvin sign", bytes("5 \xE2\x84\xAA"), bytes("5 k"), true, true},
        PairCase{"stray bytes and case", bytes("\xE9" "A"), bytes("\xE9" "a"), true, true},
        PairCase{"two empty files", QByteArray(), bytes("\xEF\xBB\xBF"), true, true},
        PairCase{"I and i", bytes("FICHIER"), bytes("fichier"), true, false},
        PairCase{"I and dotless i", bytes("FICHIER"), bytes("f\xC4\xB1" "ch\xC4\xB1" "er"), false, true},
        PairCase{"dotted I and i", bytes("F\xC4\xB0" "CH\xC4\xB0" "ER"), bytes("fichier"), false, true},
        PairCase{"dotted I and i with dot", bytes("\xC4\xB0"), bytes("i\xCC\x87"), true, false},
        PairCase{"I with dot above", bytes("I\xCC\x87"), bytes("\xC4\xB0"), true, true},
        PairCase{"dotted I with dot below", bytes("\xC4\xB0\xCC\xA3"), bytes("i\xCC\xA3"), false, true},
        PairCase{"trailing line break", bytes("texte\r\n"), bytes("texte"), false, false},
        PairCase{"after a NUL", bytes("a\0b"), bytes("a\0c"), false, false},
        PairCase{"control character", bytes("ab"), bytes("a\x01" "b"), false, false},
        PairCase{"soft hyphen", bytes("ab"), bytes("a\xC2\xAD" "b"), false, false},
        PairCase{"zero-width space", bytes("ab"), bytes("a\xE2\x80\x8B" "b"), false, false},
        PairCase{"blanks", bytes("a b"), bytes("a  b"), false, false},
        PairCase{"superscript two", bytes("m\xC2\xB2"), bytes("m2"), false, false},
        PairCase{"different stray bytes", bytes("\x80"), bytes("\x81"), false, false}),
    [](const ::testing::TestParamInfo<PairCase>& info) {
        // gtest names allow only letters, digits and '_', so every other character becomes '_'.
        // For example, "utf-8 mark" becomes "utf_8_mark".
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Files without byte-order mark that are not valid UTF-8, read in the ANSI code page of the
// user's locale, compared as the program compares them.
TEST(EightBitFileTexts, CompareAsReadInTheLocalesCodePage) {
    struct Case {
        const char* locale;
        const char* name;
        QByteArray first;
        QByteArray second;
        bool equal;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "ISO-8859-1 and UTF-8 with mark", bytes("Caf\xE9"), bytes("\xEF\xBB\xBF" "CAF\xC3\x89"), true},
        {"fr_FR.UTF-8", "ISO-8859-1 and UTF-8 without mark", bytes("caf\xE9\n"), bytes("caf\xC3\xA9\r\n"), true},
        {"fr_FR.UTF-8", "Windows-1252 letter case", bytes("R\xC9UNION \x80 \x92"), bytes("r\xE9union \x80 \x92"), true},
        {"fr_FR.UTF-8", "Windows-1252 and UTF-8 quote", bytes("l\x92ordre \x80"), bytes("L\xE2\x80\x99ORDRE \xE2\x82\xAC"), true},
        {"fr_FR.UTF-8", "undefined bytes", bytes("a\x81"), bytes("a\x8D"), false},
        {"fr_FR.UTF-8", "undefined byte and a letter", bytes("a\x81"), bytes("a\xE9"), false},
        {"el_GR.UTF-8", "bytes the code page does not map", bytes("a\xD2"), bytes("a\xFF"), false},
        {"C", "no locale: Windows-1252", bytes("\xC9t\xE9"), bytes("\xC3\xA9T\xC3\x89"), true},
        {"ru_RU.UTF-8", "Windows-1251 and UTF-8", bytes("\xCF\xD0\xC8\xC2\xC5\xD2"),
         bytes("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"), true},
        {"ru_RU.UTF-8", "Windows-1251 is no Latin-1", bytes("caf\xE9"), bytes("caf\xC3\xA9"), false},
        {"tr_TR.UTF-8", "Windows-1254 dotted I", bytes("\xDDSTANBUL"), bytes("istanbul"), true},
    };
    for (const Case& c : cases) {
        // The locale is set for this iteration only. It decides the code page used to decode bytes
        // that are not UTF-8 and carry no mark.
        ScopedEnvironment locale("LC_ALL", c.locale);
        const CaseFolding folding = platform::userCaseFolding();
        const QString first = decodeFileText(c.first);
        const QString second = decodeFileText(c.second);
        EXPECT_EQ(textsEqual(first, second), c.equal) << c.name;
        EXPECT_EQ(textsEqual(second, first), c.equal) << c.name;
        // fileTextKey works from the raw bytes. Its keys must agree with the comparison of the
        // decoded texts.
        EXPECT_EQ(platform::fileTextKey(c.first, folding) == platform::fileTextKey(c.second, folding), c.equal)
            << c.name;
    }
}

// NFD(casefold(NFD(text))) straight from ICU, over the whole text at once.
QString referenceForm(const QString& text, CaseFolding folding) {
    // ICU errors add up in status, which is checked once at the end.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    // This UnicodeString form is a read-only alias of the QString's UTF-16 buffer, so nothing is
    // copied before normalizing.
    icu::UnicodeString form = nfd->normalize(icu::UnicodeString(false, text.utf16(), int32_t(text.size())), status);
    // Turkish lowering takes I with a dot above (marks below may stand between) to i.
    if (folding == CaseFolding::Turkic) form.toLower(icu::Locale("tr"));
    form.foldCase(folding == CaseFolding::Turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    // Folding can yield marks out of canonical order, or precomposed letters, so the result is
    // decomposed again.
    form = nfd->normalize(form, status);
    EXPECT_TRUE(U_SUCCESS(status));
    // Copies ICU's buffer into the returned QString.
    return QString(reinterpret_cast<const QChar*>(form.getBuffer()), form.length());
}

TEST(CanonicalCaselessForm, MatchesIcuOverTheWholeText) {
    const QString texts[] = {
        u"Objet : Réunion À 10 h — ÉTÉ ’24 €"_s,
        u"\u00E9\u0323\u00C5\u030A\u0301x\u0345\u0399"_s,  // marks after Latin-1 letters, reordered
        u"Stra\u00DFe \u00B5 \u00FF \u0130stanbul I\u0307 \u0131"_s,
        u"\u0301\u0300leading marks"_s,
        u"ΣΑΣ ǅ \U0001D400 \xDCE9\xD800 end"_s,  // astral letter, stray byte, lone surrogate
        u"a\0B\r\n\u00AD\u200B"_s,
        u"\u1F8A \uFB03 \u0390 \u212B\u0323 K\u212A"_s,  // long single-character forms
    };
    for (const QString& text : texts)
        for (CaseFolding folding : {CaseFolding::Default, CaseFolding::Turkic})
            EXPECT_EQ(platform::canonicalCaselessForm(text, folding), referenceForm(text, folding))
                << text.toStdString() << " turkic=" << (folding == CaseFolding::Turkic);
}

// Random texts of the pieces where a shortcut could part from ICU: ASCII runs of every
// length and case (I and i among them), marks after ASCII and after letters, letters whose
// form is longer, stray bytes and astral characters. Each text is compared with a variant
// in which letters change case and precomposed letters are spelled out.
TEST(CanonicalCaselessForm, MatchesIcuOnRandomTexts) {
    const QString fragments[] = {
        u"a"_s, u"I"_s, u"i"_s, u"Z"_s, u"Objet : "_s, u"RE: Facture MARS 2019 "_s, u"\r\n"_s, u"\0"_s,
        u"\u00E9"_s, u"\u00C9"_s, u"\u0301"_s, u"\u0323"_s, u"\u0307"_s, u"\u0130"_s, u"\u0131"_s,
        u"\u00DF"_s, u"\u212A"_s, u"\u03A3"_s, u"\U0001F600"_s, u"\xDCE9"_s, u"\u1F8A"_s,
    };
    // A fixed seed makes every failure replay the same texts. Each text has 0 to 30 fragments, so
    // empty texts occur.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> count(0, 30);
    std::uniform_int_distribution<int> pick(0, int(std::size(fragments)) - 1);
    std::bernoulli_distribution flip(0.3);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        QString variant;
        for (int n = count(random); n > 0; --n) {
            const QString& fragment = fragments[pick(random)];
            text += fragment;
            // Each fragment is upper-cased with probability 0.3 and otherwise lower-cased. It is
            // then decomposed with probability 0.3.
            const QString changed = flip(random) ? fragment.toUpper() : fragment.toLower();
            variant += flip(random) ? changed.normalized(QString::NormalizationForm_D) : changed;
        }
        for (CaseFolding folding : {CaseFolding::Default, CaseFolding::Turkic}) {
            const QString form = referenceForm(text, folding);
            // ASSERT ends the test at the first mismatch, so one bad text does not flood the
            // output with thousands of failures.
            ASSERT_EQ(platform::canonicalCaselessForm(text, folding), form) << text.toStdString();
            // Whether the variant equals the text is taken from ICU, not assumed. Under Turkic
            // folding, for example, "i" upper-cases to "I", which folds to dotless i, so the two
            // forms differ.
            const bool equal = form == referenceForm(variant, folding);
            ASSERT_EQ(textsEqual(text, variant, folding), equal) << text.toStdString() << " / " << variant.toStdString();
            if (equal) {
                // Keys are only required to match for equal texts. Unequal texts may share a key.
                ASSERT_EQ(caselessKey(text, folding), caselessKey(variant, folding)) << text.toStdString();
            }
        }
    }
}

TEST(CaselessKey, AsciiTextAgreesWithTheGeneralPath) {
    // The Kelvin sign folds to "k": its text takes the general path, the plain one the
    // ASCII path, at every position within the hash's four-unit words.
    const QString plain = u"Date: Mon, 4 Nov 2019 10:00:00 +0100\r\nSubject: kiwi Ink"_s;
    for (CaseFolding folding : {CaseFolding::Default, CaseFolding::Turkic}) {
        // Inserting at offsets 0 to 11 puts the Kelvin sign at every position within the four-unit
        // words, three times over.
        for (qsizetype at = 0; at < 12; ++at) {
            QString text = plain;
            text.insert(at, u"Kk"_s);
            QString withKelvin = plain;
            withKelvin.insert(at, u"\u212AK"_s);
            EXPECT_EQ(caselessKey(text, folding), caselessKey(withKelvin, folding)) << at;
            // The Kelvin sign folds to the one unit "k", so the key's length counts two units for
            // the inserted pair, as it does for "Kk".
            EXPECT_EQ(caselessKey(text, folding).length, plain.size() + 2);
        }
    }
    // Turkic folding takes I to dotless i, a character beyond ASCII.
    EXPECT_EQ(caselessKey(u"BIG INK LIST"_s, CaseFolding::Turkic),
              caselessKey(u"b\u0131g \u0131nk l\u0131st"_s, CaseFolding::Turkic));
}

TEST(CaselessKey, CountsTheUnitsOfTheCanonicalForm) {
    EXPECT_EQ(caselessKey(u"\u00DF\u00E9"_s, CaseFolding::Default).length, 4);  // s s e U+0301
    EXPECT_EQ(caselessKey(QString(), CaseFolding::Default).length, 0);
    // The literal keeps its NUL, so the two texts differ in length and must get different keys.
    EXPECT_NE(caselessKey(u"a"_s, CaseFolding::Default), caselessKey(u"a\0"_s, CaseFolding::Default));
}

TEST(UserCaseFolding, FollowsTheCollationLocale) {
    struct Case {
        const char* lcAll;
        const char* lcCollate;
        CaseFolding expected;
    };
    const Case cases[] = {
        {nullptr, "tr_TR.UTF-8", CaseFolding::Turkic},
        {nullptr, "az_AZ", CaseFolding::Turkic},
        {nullptr, "fr_FR.UTF-8", CaseFolding::Default},
        {nullptr, "C", CaseFolding::Default},
        {"en_US.UTF-8", "tr_TR.UTF-8", CaseFolding::Default},
        {"tr_TR", "fr_FR", CaseFolding::Turkic},
    };
    // LC_ALL overrides LC_COLLATE. For example, "en_US.UTF-8" over a Turkish collation gives
    // Default, while "tr_TR" over "fr_FR" gives Turkic. Azerbaijani counts as Turkic.
    for (const Case& c : cases) {
        ScopedEnvironment all("LC_ALL", c.lcAll);
        ScopedEnvironment collate("LC_COLLATE", c.lcCollate);
        EXPECT_EQ(platform::userCaseFolding(), c.expected) << (c.lcAll ? c.lcAll : "") << " " << c.lcCollate;
        EXPECT_EQ(textsEqual(u"I"_s, u"\u0131"_s), c.expected == CaseFolding::Turkic);
    }
}

}  // namespace
