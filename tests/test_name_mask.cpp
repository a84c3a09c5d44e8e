#include "platform/app_error.h"
#include "platform/text/name_mask.h"

#include <gtest/gtest.h>

using platform::EListError;
using platform::NameMask;

namespace {

struct MaskCase {
    const char* mask;
    const char* name;
    bool matches;
};

const MaskCase maskCases[] = {
    // The mask field's default "*.*" followed by "*": only names holding a dot.
    {"*.**", "a.txt", true},
    {"*.**", "archive.tar.gz", true},
    {"*.**", "trailing.", true},
    {"*.**", "README", false},
    // "*" alone, as an empty mask field gives it.
    {"*", "README", true},
    {"*", "a.txt", true},
    // Letter case never counts, on either side.
    {"abc*", "ABC.txt", true},
    {"abc*", "abc", true},
    {"ABC*", "aBcdef", true},
    {"abc*", "xabc", false},
    {"élan*", "ÉLAN.txt", true},
    // Upper-casing as QString::toUpper does: ß becomes SS on both sides.
    {"straße*", "STRASSE.txt", true},
    {"STRASSE", "straße", true},
    // "?" is exactly one character, surrogate pairs included.
    {"?", "a", true},
    {"?", "é", true},
    {"?", "😀", true},
    {"?", "ab", false},
    {"a?c*", "abc.txt", true},
    {"a?c*", "ac", false},
    // The whole name must match.
    {"a*b", "aXXb", true},
    {"a*b", "aXXbc", false},
    {"*a*b", "aaab", true},
    {"*a*b", "ba", false},
    {"*.*", "abc", false},
    // Blank, dot and every other character only match themselves: nothing is escaped.
    {"a b*", "A B.txt", true},
    {"a b*", "ab.txt", false},
    {"a.b", "A.B", true},
    {"a.b", "aXb", false},
    {"[a]*", "[a].txt", true},
    {"[a]*", "a.txt", false},
    {"\\*", "\\anything", true},
    // Alternatives: "x;y" from the mask field gives "x;y*".
    {"x;y*", "x", true},
    {"x;y*", "X", true},
    {"x;y*", "xy", false},
    {"x;y*", "y.txt", true},
    {"x;y*", "Yes", true},
    // A blank alternative is only reached when an earlier one did not match.
    {"a;;b", "A", true},
    {"a;", "a", true},
};

TEST(NameMask, MatchesTheTableOfCases) {
    for (const MaskCase& c : maskCases) {
        EXPECT_EQ(NameMask(QString::fromUtf8(c.mask)).matches(QString::fromUtf8(c.name)), c.matches)
            << "mask " << c.mask << ", name " << c.name;
    }
}

TEST(NameMask, RaisesWhenANameReachesABlankAlternative) {
    const struct {
        const char* mask;
        const char* name;
    } cases[] = {{";a*", "abc"}, {";a*", "zzz"}, {"a;;b", "c"}, {"a;;b", "b"}, {"a;", "b"}, {"", "a.txt"}};
    for (const auto& c : cases) {
        const NameMask mask(QString::fromUtf8(c.mask));
        try {
            mask.matches(QString::fromUtf8(c.name));
            ADD_FAILURE() << "no error for mask " << c.mask << ", name " << c.name;
        } catch (const EListError& error) {
            EXPECT_EQ(error.message(), "Search string cannot be blank");
        }
    }
}

}  // namespace
