/*
 * Keeps a folder listing's names sorted by their upper-cased form, each with its place in the
 * listing, so that a prefix's names form one run of slots found by binary search. rebuild() must
 * come first; remove() marks a slot gone rather than erasing it, and a Fenwick tree over the slots
 * counts the names still present, so count() needs only two prefix sums. names() skips gone slots
 * and restores listing order by rank.
 */
#include "app/run/prefix_index.h"

#include <algorithm>

// Starts afresh: earlier removals are forgotten.
void PrefixIndex::rebuild(const QStringList& listing) {
    entries_.clear();
    entries_.reserve(listing.size());
    for (int i = 0; i < listing.size(); ++i)
        entries_.push_back({listing[i].toUpper(), listing[i], i});
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.upper < b.upper; });
    // Every slot present: each tree node covers the slots (i - lowbit(i), i].
    presentTree_.assign(entries_.size() + 1, 0);
    for (size_t i = 1; i <= entries_.size(); ++i)
        presentTree_[i] = int(i & (~i + 1));
}

void PrefixIndex::remove(const QString& name) {
    const QString upper = name.toUpper();
    auto it = std::lower_bound(entries_.begin(), entries_.end(), upper,
                               [](const Entry& entry, const QString& key) { return entry.upper < key; });
    // Names differing only in case share one upper-cased key, so only the exact name not yet gone
    // is marked; removing it again changes nothing.
    for (; it != entries_.end() && it->upper == upper; ++it) {
        if (it->name == name && !it->gone) {
            it->gone = true;
            // Fenwick slots are one-based, hence the +1.
            for (size_t i = size_t(it - entries_.begin()) + 1; i < presentTree_.size(); i += i & (~i + 1))
                --presentTree_[i];
            return;
        }
    }
}

int PrefixIndex::presentBefore(size_t end) const {
    int sum = 0;
    for (size_t i = end; i > 0; i -= i & (~i + 1))
        sum += presentTree_[i];
    return sum;
}

std::pair<size_t, size_t> PrefixIndex::range(const QString& upperPrefix) const {
    // The names that begin with the prefix stand together in code-unit order.
    const auto first = std::lower_bound(entries_.begin(), entries_.end(), upperPrefix,
                                        [](const Entry& entry, const QString& key) { return entry.upper < key; });
    const auto last = std::partition_point(first, entries_.cend(),
                                           [&](const Entry& entry) { return entry.upper.startsWith(upperPrefix); });
    return {size_t(first - entries_.cbegin()), size_t(last - entries_.cbegin())};
}

int PrefixIndex::count(const QString& upperPrefix) const {
    const auto [first, last] = range(upperPrefix);
    return presentBefore(last) - presentBefore(first);
}

QStringList PrefixIndex::names(const QString& upperPrefix) const {
    const auto [first, last] = range(upperPrefix);
    std::vector<const Entry*> found;
    found.reserve(last - first);
    for (size_t i = first; i < last; ++i)
        if (!entries_[i].gone)
            found.push_back(&entries_[i]);
    // The slots follow upper-cased order; sorting by rank gives back the listing's order.
    std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->rank < b->rank; });
    QStringList result;
    result.reserve(qsizetype(found.size()));
    for (const Entry* entry : found)
        result.append(entry->name);
    return result;
}
