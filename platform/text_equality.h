#pragma once
// Equality of two messages' texts: Unicode's canonical caseless match,
// NFD(casefold(NFD(a))) == NFD(casefold(NFD(b))), with the Turkic folding of I and
// dotted I under a Turkish or Azeri locale. Letter case and canonically equivalent
// forms are ignored; nothing else is (no character is dropped).
#include <QString>
#include <cstdint>

namespace platform {

enum class CaseFolding { Default, Turkic };

// Turkic when the user's collation locale (LC_ALL, LC_COLLATE, LANG) is tr or az.
CaseFolding userCaseFolding();

QString canonicalCaselessForm(const QString& text, CaseFolding folding);

bool textsEqual(const QString& a, const QString& b, CaseFolding folding);
bool textsEqual(const QString& a, const QString& b);  // under userCaseFolding()

// A value that two equal texts always share (a hash of the canonical caseless form
// and its length), so that only texts with equal keys need a whole comparison.
struct TextKey {
    uint64_t hash = 0;
    int64_t length = 0;
    friend bool operator==(const TextKey&, const TextKey&) = default;
};
TextKey caselessKey(const QString& text, CaseFolding folding);

}  // namespace platform
