/*
 * Keeps each name of a listing together with its upper-cased form and its position in the listing,
 * sorted by the upper-cased form. The names that begin with an upper-cased prefix then form one
 * contiguous range, found by binary search. count measures that range, and names returns it in
 * listing order. remove deletes a single entry and keeps the order.
 */
#include "app/prefix_index.h"

#include <algorithm>

void PrefixIndex::rebuild(const QStringList& listing) {
    entries_.clear();
    entries_.reserve(listing.size());
    for (int i = 0; i < listing.size(); ++i)
        entries_.push_back({listing[i].toUpper(), listing[i], i});
    // The sort is not stable, so equal upper-cased forms may end up in any order; names() restores
    // listing order by rank.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.upper < b.upper; });
}

// Several names can share one upper-cased form, such as "a.txt" and "A.TXT", so the equal run is
// scanned for the exact name. An absent name leaves the entries unchanged.
void PrefixIndex::remove(const QString& name) {
    const QString upper = name.toUpper();
    auto it = std::lower_bound(entries_.begin(), entries_.end(), upper,
                               [](const Entry& entry, const QString& key) { return entry.upper < key; });
    for (; it != entries_.end() && it->upper == upper; ++it) {
        if (it->name == name) {
            entries_.erase(it);
            return;
        }
    }
}

std::pair<std::vector<PrefixIndex::Entry>::const_iterator, std::vector<PrefixIndex::Entry>::const_iterator>
PrefixIndex::range(const QString& upperPrefix) const {
    // The names that begin with the prefix stand together in code-unit order.
    const auto first = std::lower_bound(entries_.begin(), entries_.end(), upperPrefix,
                                        [](const Entry& entry, const QString& key) { return entry.upper < key; });
    // Valid because every entry from first onward that starts with the prefix comes before any
    // that does not. An empty prefix takes every entry.
    const auto last = std::partition_point(first, entries_.cend(),
                                           [&](const Entry& entry) { return entry.upper.startsWith(upperPrefix); });
    return {first, last};
}

int PrefixIndex::count(const QString& upperPrefix) const {
    const auto [first, last] = range(upperPrefix);
    return int(last - first);
}

QStringList PrefixIndex::names(const QString& upperPrefix) const {
    const auto [first, last] = range(upperPrefix);
    std::vector<const Entry*> found;
    found.reserve(last - first);
    for (auto it = first; it != last; ++it)
        found.push_back(&*it);
    // Sorting by rank returns the listing order.
    std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->rank < b->rank; });
    QStringList result;
    result.reserve(qsizetype(found.size()));
    for (const Entry* entry : found)
        result.append(entry->name);
    return result;
}
