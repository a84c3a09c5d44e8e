#include "app/run_index.h"

#include "platform/app_error.h"
#include "platform/file_text.h"

#include <QDir>

RunIndex::RunIndex(QString folder, platform::CaseFolding folding)
    : folder_(std::move(folder)), folding_(folding) {}

size_t platform::qHash(const TextKey& key, size_t seed) {
    return qHashMulti(seed, key.hash, key.length);
}

void RunIndex::cover(const QStringList& listing, const std::function<bool()>& keepGoing) {
    if (!listing.isSharedWith(lastCovered_)) {
        // A listing that only lost the names this run moved keeps every rank; any other
        // change (a name added or removed by someone else) ranks the listing anew.
        if (lastCovered_.isEmpty() || listing.size() != presentCount_)
            assignRanks(listing);
        lastCovered_ = listing;
        presentCount_ = int(listing.size());
    }
    if (notRead_.isEmpty())
        return;
    for (const QString& name : listing) {
        if (notRead_.isEmpty() || !keepGoing())
            return;
        if (notRead_.contains(name))
            keyFile(name);
    }
}

void RunIndex::assignRanks(const QStringList& listing) {
    prefixes_.rebuild(listing);
    for (int i = 0; i < listing.size(); ++i) {
        auto found = entries_.find(listing[i]);
        if (found == entries_.end()) {
            entries_.insert(listing[i], Entry{i, std::nullopt});
            notRead_.insert(listing[i]);
        } else {
            found->rank = i;
            if (found->forgotten) {  // back in the folder: its text is read anew
                found->forgotten = false;
                notRead_.insert(listing[i]);
            }
        }
    }
}

void RunIndex::keyFile(const QString& name) {
    notRead_.remove(name);
    try {
        const QString text = platform::readFileText(QDir(folder_).filePath(name));
        const platform::TextKey key = platform::caselessKey(text, folding_);
        entries_[name].key = key;
        namesByKey_[key].append(name);
    } catch (const platform::AppError&) {
        // A pass reaches it in its turn and meets the same error there.
        unreadable_.insert(name);
    }
}

int RunIndex::rank(const QString& name) const { return entries_.value(name).rank; }

std::optional<platform::TextKey> RunIndex::keyOf(const QString& name) const {
    return entries_.value(name).key;
}

QStringList RunIndex::namesThatMayMatch(const platform::TextKey& key) const {
    QStringList names = namesByKey_.value(key);
    // Walking an emptied set still costs its former size: look only when it holds names.
    if (!notRead_.isEmpty())
        names += QStringList(notRead_.cbegin(), notRead_.cend());
    if (!unreadable_.isEmpty())
        names += QStringList(unreadable_.cbegin(), unreadable_.cend());
    return names;
}

void RunIndex::forget(const QString& name) {
    // The name keeps its rank: the pass under way still holds it in its listing.
    auto entry = entries_.find(name);
    if (entry == entries_.end() || entry->forgotten)
        return;
    entry->forgotten = true;
    --presentCount_;
    prefixes_.remove(name);
    if (entry->key) {
        auto bucket = namesByKey_.find(*entry->key);
        if (bucket != namesByKey_.end()) {
            bucket->removeAll(name);
            if (bucket->isEmpty())
                namesByKey_.erase(bucket);
        }
        entry->key.reset();
    }
    notRead_.remove(name);
    unreadable_.remove(name);
}
