#include "platform/text/name_collation.h"

#include "platform/text/local_path.h"
#include "platform/user_locale.h"

#include <unicode/coll.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

namespace platform {
namespace {

// Making a collator loads the locale's data: keep one per locale. Null when ICU cannot
// make one, and the names then go by code points alone.
const icu::Collator* collatorFor(const QString& localeName) {
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<icu::Collator>> collators;
    const std::lock_guard lock(mutex);
    auto [slot, isNew] = collators.try_emplace(localeName);
    if (isNew) {
        const icu::Locale locale(localeName.toUtf8().constData());
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
        if (U_SUCCESS(status) && collator) {
            collator->setStrength(icu::Collator::SECONDARY);  // letter case ignored, accents not
            slot->second = std::move(collator);
        }
    }
    return slot->second.get();
}

const UChar* utf16(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

// All the names' sort keys in one block, each ending with a zero byte: comparing two
// keys byte by byte gives the collator's order, far cheaper than collating UTF-16 at
// every comparison of the sort.
class SortKeys {
public:
    SortKeys(const icu::Collator* collator, const QStringList& names) {
        starts_.reserve(names.size() + 1);
        bytes_.resize(names.size() * 64 + 1);
        std::size_t used = 0;
        for (const QString& name : names) {
            starts_.push_back(used);
            used += write(collator, name, used);
        }
        starts_.push_back(used);
    }
    const char* key(qsizetype index) const { return reinterpret_cast<const char*>(bytes_.data() + starts_[index]); }

private:
    std::size_t write(const icu::Collator* collator, const QString& name, std::size_t at) {
        if (!collator) {
            bytes_[at] = 0;
            return 1;
        }
        const QString shown = displayPath(name);
        for (;;) {
            const int32_t room = int32_t(std::min<std::size_t>(bytes_.size() - at, INT32_MAX));
            const int32_t length = collator->getSortKey(utf16(shown), int32_t(shown.size()), bytes_.data() + at, room);
            if (length <= room)
                return std::size_t(length);
            bytes_.resize(std::max(bytes_.size() * 2, at + std::size_t(length)));
        }
    }

    std::vector<uint8_t> bytes_;
    std::vector<std::size_t> starts_;
};

}  // namespace

void sortFileNames(QStringList& names, const QString& localeName) {
    const QStringList& unsorted = names;
    const SortKeys keys(collatorFor(localeName), unsorted);
    std::vector<qsizetype> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (const int byCollation = std::strcmp(keys.key(a), keys.key(b)))
            return byCollation < 0;
        // Names that differ only in letter case, or in bytes that show alike: code point
        // order, so that the order never depends on how the folder happened to list them.
        const QString& first = unsorted[a];
        const QString& second = unsorted[b];
        return u_strCompare(utf16(first), int32_t(first.size()), utf16(second), int32_t(second.size()), true) < 0;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype index : order)
        sorted.append(std::move(names[index]));
    names = std::move(sorted);
}

void sortFileNames(QStringList& names) { sortFileNames(names, userLocaleName("LC_COLLATE")); }

int compareFileNames(const QString& a, const QString& b, const QString& localeName) {
    if (const icu::Collator* collator = collatorFor(localeName)) {
        const QString shownA = displayPath(a);
        const QString shownB = displayPath(b);
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult order =
            collator->compare(utf16(shownA), int32_t(shownA.size()), utf16(shownB), int32_t(shownB.size()), status);
        if (U_SUCCESS(status) && order != UCOL_EQUAL)
            return order == UCOL_LESS ? -1 : 1;
    }
    const int byCodePoints = u_strCompare(utf16(a), int32_t(a.size()), utf16(b), int32_t(b.size()), true);
    return (byCodePoints > 0) - (byCodePoints < 0);
}

int compareFileNames(const QString& a, const QString& b) {
    return compareFileNames(a, b, userLocaleName("LC_COLLATE"));
}

}  // namespace platform
