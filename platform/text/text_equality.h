#pragma once
// Equality of two messages' texts: Unicode's canonical caseless match,
// NFD(casefold(NFD(a))) == NFD(casefold(NFD(b))), with the Turkic folding of I and
// dotted I under a Turkish or Azeri locale. Letter case and canonically equivalent
// forms are ignored; nothing else is (no character is dropped).
#include <QString>
#include <bit>
#include <cstdint>
#include <vector>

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

// The forms of single characters, built on first use.
class CharForms;

// A 64-bit hash of UTF-16 units, taken four units (one word) at a time whatever parts
// they come in, so that a run of ASCII goes in a word at once.
class UnitHash {
public:
    // Up to four units, the first in the lowest lane; the lanes above are zero.
    void addLanes(uint64_t units, int count) {
        const int before = filled_;
        pending_ |= units << (16 * before);
        filled_ += count;
        length_ += count;
        if (filled_ >= 4) {
            mix(pending_);
            filled_ -= 4;
            pending_ = filled_ > 0 ? units >> (16 * (4 - before)) : 0;
        }
    }
    void addUnits(const char16_t* units, qsizetype count) {
        qsizetype i = 0;
        for (; i + 4 <= count; i += 4)
            addLanes(uint64_t(units[i]) | uint64_t(units[i + 1]) << 16 | uint64_t(units[i + 2]) << 32 |
                         uint64_t(units[i + 3]) << 48,
                     4);
        for (; i < count; ++i)
            addLanes(units[i], 1);
    }
    TextKey finish() const;

private:
    void mix(uint64_t fourUnits) { hash_ = std::rotl((hash_ ^ fourUnits) * 0x9E3779B97F4A7C15ull, 29); }

    uint64_t hash_ = 0x243F6A8885A308D3ull;
    uint64_t pending_ = 0;  // the units not mixed yet
    int filled_ = 0;
    int64_t length_ = 0;
};

// The key of a text given a character at a time: caselessKey(text) without the text ever
// held whole.
class CaselessKeyBuilder {
public:
    explicit CaselessKeyBuilder(CaseFolding folding);

    // Characters below 0x80, a byte each, as they stand (line breaks are not changed).
    void addAscii(const uchar* bytes, qsizetype count);
    // The text's next UTF-16 unit.
    void addUnit(char16_t unit);
    TextKey finish();

private:
    void closePiece();

    CaseFolding folding_;
    const CharForms& forms_;
    UnitHash hash_;
    // The piece under way: a character and the marks after it, which may change its form.
    // While it is a single character, that one alone, in single_ (piece_ then empty).
    int single_ = -1;
    std::vector<char16_t> piece_;
};

}  // namespace platform
