#include "platform/text/text_equality.h"

#include "platform/user_locale.h"
#include "platform/text/utf8_sequence.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>

namespace platform {

namespace {

// ---- ICU's canonical caseless form --------------------------------------------------------

// Turkish lowers I followed by a combining dot above (what dotted I decomposes to) to i.
// Folding after the decomposition would give a dotless i under a dot instead, and dotted I
// would never match i.
void joinCapitalIWithDotAbove(icu::UnicodeString& text) {
    constexpr UChar32 kDotAbove = 0x0307;
    for (int32_t i = 0; i < text.length(); ++i) {
        if (text.charAt(i) != u'I') continue;
        // Marks below may stand between the two in canonical order; another mark above
        // (class 230) or a new character ends the search.
        for (int32_t j = i + 1; j < text.length();) {
            const UChar32 c = text.char32At(j);
            if (c == kDotAbove) {
                text.remove(j, 1);
                text.setCharAt(i, u'i');
                break;
            }
            const uint8_t combiningClass = u_getCombiningClass(c);
            if (combiningClass == 0 || combiningClass == 230) break;
            j += U16_LENGTH(c);
        }
    }
}

const icu::Normalizer2& nfd() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) throw std::bad_alloc();
    return *normalizer;
}

icu::UnicodeString icuCanonicalCaselessForm(const char16_t* units, qsizetype count, CaseFolding folding) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString form = nfd().normalize(icu::UnicodeString(false, units, int32_t(count)), status);
    if (folding == CaseFolding::Turkic) joinCapitalIWithDotAbove(form);
    form.foldCase(folding == CaseFolding::Turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    form = nfd().normalize(form, status);
    if (U_FAILURE(status) || form.isBogus()) throw std::bad_alloc();
    return form;
}

// ---- The same form, piece by piece ----------------------------------------------------------
//
// Decomposition reorders combining marks only among themselves, and case folding looks at one
// character at a time. So before a character whose decomposition, and whose own canonical
// caseless form, both begin with a starter (combining class 0), nothing moves across: the
// form of a text is the concatenation of the forms of its pieces, each piece being such a
// character and the characters after it that are not. Most pieces are a single character,
// whose form comes from a table built with ICU on first use; the others go to ICU whole.

}  // namespace

struct CharForm {
    static constexpr int kMaxUnits = 4;
    std::array<char16_t, kMaxUnits> units{};
    uint8_t length = 0;
    bool startsPiece = false;  // false for surrogates and combining marks
};

class CharForms {
public:
    explicit CharForms(CaseFolding folding) : folding_(folding) {}
    ~CharForms() {
        for (auto& page : pages_) delete page.load();
    }

    const CharForm& operator[](char16_t c) const {
        const Page* page = pages_[c >> 8].load(std::memory_order_acquire);
        if (!page) page = buildPage(c >> 8);
        return (*page)[c & 0xFF];
    }

private:
    using Page = std::array<CharForm, 256>;

    const Page* buildPage(int high) const {
        auto* page = new Page;
        for (int low = 0; low < 256; ++low) {
            const char16_t c = char16_t(high << 8 | low);
            if (QChar::isSurrogate(c) || !nfd().hasBoundaryBefore(c)) continue;
            const icu::UnicodeString form = icuCanonicalCaselessForm(&c, 1, folding_);
            if (form.length() > CharForm::kMaxUnits || u_getCombiningClass(form.char32At(0)) != 0) continue;
            CharForm& entry = (*page)[low];
            form.extract(0, form.length(), entry.units.data());
            entry.length = uint8_t(form.length());
            entry.startsPiece = true;
        }
        const Page* expected = nullptr;
        if (pages_[high].compare_exchange_strong(expected, page, std::memory_order_acq_rel)) return page;
        delete page;  // built meanwhile by another thread
        return expected;
    }

    CaseFolding folding_;
    mutable std::array<std::atomic<const Page*>, 256> pages_{};
};

const CharForms& charForms(CaseFolding folding) {
    static const CharForms defaultForms(CaseFolding::Default);
    static const CharForms turkicForms(CaseFolding::Turkic);
    return folding == CaseFolding::Turkic ? turkicForms : defaultForms;
}

namespace {

// ---- ASCII ------------------------------------------------------------------------------------

constexpr quint64 kLanes(quint64 lane) { return lane * 0x0001000100010001ull; }

quint64 loadFourUnits(const char16_t* s) {
    quint64 word;
    std::memcpy(&word, s, sizeof word);
    return word;
}

// A-Z lowered in each lane of an ASCII word: eight lanes of a byte (ones = kEachByte(1)) or
// four of a UTF-16 unit (ones = kLanes(1)).
quint64 lowerAscii(quint64 word, quint64 ones) {
    const quint64 atLeastA = word + ones * (0x80 - 'A');
    const quint64 beyondZ = word + ones * (0x80 - 'Z' - 1);
    const quint64 upper = atLeastA & ~beyondZ & ones * 0x80;
    return word | (upper >> 2);
}

bool hasLaneEqualTo(quint64 word, char16_t unit) {
    const quint64 diff = word ^ kLanes(unit);
    return ((diff - kLanes(1)) & ~diff & kLanes(0x8000)) != 0;
}

char16_t foldAscii(char16_t c, CaseFolding folding) {
    if (c < u'A' || c > u'Z') return c;
    if (c == u'I' && folding == CaseFolding::Turkic) return u'\u0131';
    return char16_t(c + 32);
}

// ---- Reading the form ---------------------------------------------------------------------

// The canonical caseless form of a text, a part at a time: a run of ASCII characters
// folded, or the form of one piece. A part stays valid until the next is read.
class FormReader {
public:
    FormReader(QStringView text, CaseFolding folding)
        : s_(text.utf16()), size_(text.size()), folding_(folding), forms_(charForms(folding)) {}

    // False at the end of the text.
    bool next(QStringView& part) {
        if (at_ >= size_) return false;
        if (const qsizetype run = asciiRun(); run > 0) {
            foldAsciiRun(run);
            at_ += run;
            part = QStringView(folded_.data(), run);
            return true;
        }
        const qsizetype start = at_;
        while (++at_ < size_ && !forms_[s_[at_]].startsPiece) {}
        const CharForm& single = forms_[s_[start]];
        if (at_ == start + 1 && single.startsPiece) {
            part = QStringView(single.units.data(), single.length);
        } else {
            pieceForm_ = icuCanonicalCaselessForm(s_ + start, at_ - start, folding_);
            part = QStringView(pieceForm_.getBuffer(), pieceForm_.length());
        }
        return true;
    }

private:
    static constexpr qsizetype kRunUnits = 256;

    // How many ASCII characters from at_ on make pieces of their own: the last one of the
    // run joins the piece of a mark that follows it.
    qsizetype asciiRun() const {
        const qsizetype limit = std::min(size_ - at_, kRunUnits);
        qsizetype n = 0;
        while (n + 4 <= limit && !(loadFourUnits(s_ + at_ + n) & kLanes(0xFF80))) n += 4;
        while (n < limit && s_[at_ + n] < 0x80) ++n;
        if (n > 0 && at_ + n < size_ && !forms_[s_[at_ + n]].startsPiece) --n;
        return n;
    }

    // Four at a time, but under Turkic folding, where I leaves ASCII.
    void foldAsciiRun(qsizetype run) {
        qsizetype k = 0;
        for (; k + 4 <= run; k += 4) {
            const quint64 word = loadFourUnits(s_ + at_ + k);
            if (folding_ == CaseFolding::Turkic && hasLaneEqualTo(word, u'I')) break;
            const quint64 lowered = lowerAscii(word, kLanes(1));
            std::memcpy(folded_.data() + k, &lowered, sizeof lowered);
        }
        for (; k < run; ++k)
            folded_[k] = foldAscii(s_[at_ + k], folding_);
    }

    const char16_t* s_;
    qsizetype size_;
    qsizetype at_ = 0;
    CaseFolding folding_;
    const CharForms& forms_;
    std::array<char16_t, kRunUnits> folded_;
    icu::UnicodeString pieceForm_;
};

// Whether two texts have the same form, read side by side up to the first difference.
bool sameForms(QStringView a, QStringView b, CaseFolding folding) {
    FormReader readerA(a, folding);
    FormReader readerB(b, folding);
    QStringView partA;
    QStringView partB;
    bool moreA = true;
    bool moreB = true;
    while (true) {
        while (partA.isEmpty() && (moreA = readerA.next(partA))) {}
        while (partB.isEmpty() && (moreB = readerB.next(partB))) {}
        if (!moreA || !moreB) return !moreA && !moreB;
        const qsizetype common = std::min(partA.size(), partB.size());
        if (partA.first(common) != partB.first(common)) return false;
        partA = partA.sliced(common);
        partB = partB.sliced(common);
    }
}

}  // namespace

CaseFolding userCaseFolding() {
    const QString language = userLocaleName("LC_COLLATE").section('_', 0, 0);
    return language == u"tr" || language == u"az" ? CaseFolding::Turkic : CaseFolding::Default;
}

QString canonicalCaselessForm(const QString& text, CaseFolding folding) {
    QString form;
    form.reserve(text.size() + text.size() / 8);
    FormReader reader(text, folding);
    for (QStringView part; reader.next(part);)
        form.append(part);
    return form;
}

bool textsEqual(const QString& a, const QString& b, CaseFolding folding) {
    return a == b || sameForms(a, b, folding);
}

bool textsEqual(const QString& a, const QString& b) { return textsEqual(a, b, userCaseFolding()); }

TextKey caselessKey(const QString& text, CaseFolding folding) {
    UnitHash hash;
    FormReader reader(text, folding);
    for (QStringView part; reader.next(part);)
        hash.addUnits(part.utf16(), part.size());
    return hash.finish();
}

TextKey UnitHash::finish() const {
    quint64 h = hash_;
    if (filled_ > 0) h = std::rotl((h ^ pending_) * 0x9E3779B97F4A7C15ull, 29);
    // The final mix spreads every bit of the state over the whole hash.
    h ^= quint64(length_);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return TextKey{h, length_};
}

CaselessKeyBuilder::CaselessKeyBuilder(CaseFolding folding) : folding_(folding), forms_(charForms(folding)) {}

void CaselessKeyBuilder::addAscii(const uchar* bytes, qsizetype count) {
    if (count == 0) return;
    closePiece();
    // All but the last go eight at a time, A-Z lowered in place (under Turkic folding, an
    // I one by one); the last stays open, for the marks that may follow it.
    UnitHash hash = hash_;
    const auto addEight = [&hash, this](quint64 eight, int count) {
        if (folding_ == CaseFolding::Turkic && utf8::bytesEqualTo(eight, 'I')) {
            for (int i = 0; i < count; ++i, eight >>= 8)
                hash.addLanes(foldAscii(char16_t(eight & 0xFF), CaseFolding::Turkic), 1);
            return;
        }
        const quint64 lowered = lowerAscii(eight, utf8::kEachByte(1));
        hash.addLanes(utf8::widenFourBytes(lowered & 0xFFFFFFFFull), std::min(count, 4));
        if (count > 4) hash.addLanes(utf8::widenFourBytes(lowered >> 32), count - 4);
    };
    const qsizetype closed = count - 1;
    qsizetype i = 0;
    for (; i + 8 <= closed; i += 8)
        addEight(qFromLittleEndian<quint64>(bytes + i), 8);
    const int rest = int(closed - i);
    if (rest > 0 && closed >= 8) {
        // The last eight bytes, those already taken shifted out.
        addEight(qFromLittleEndian<quint64>(bytes + closed - 8) >> (8 * (8 - rest)), rest);
    } else {
        for (; i < closed; ++i)
            hash.addLanes(foldAscii(bytes[i], folding_), 1);
    }
    hash_ = hash;
    single_ = bytes[closed];
}

void CaselessKeyBuilder::addUnit(char16_t unit) {
    if (forms_[unit].startsPiece) {
        closePiece();
        single_ = unit;
        return;
    }
    if (single_ >= 0) piece_.push_back(char16_t(single_));
    single_ = -1;
    piece_.push_back(unit);
}

void CaselessKeyBuilder::closePiece() {
    if (single_ >= 0) {
        if (single_ < 0x80) {
            hash_.addLanes(foldAscii(char16_t(single_), folding_), 1);
        } else {
            const CharForm& form = forms_[char16_t(single_)];
            hash_.addUnits(form.units.data(), form.length);
        }
        single_ = -1;
    } else if (!piece_.empty()) {
        const icu::UnicodeString form = icuCanonicalCaselessForm(piece_.data(), qsizetype(piece_.size()), folding_);
        hash_.addUnits(form.getBuffer(), form.length());
        piece_.clear();
    }
}

TextKey CaselessKeyBuilder::finish() {
    closePiece();
    return hash_.finish();
}

}  // namespace platform
