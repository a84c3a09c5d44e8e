#include "app/run/run_index.h"

#include "platform/app_error.h"
#include "platform/files/file_identity.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folder_times.h"
#include "platform/text/local_path.h"
#include "platform/text/name_collation.h"

#include <algorithm>

RunIndex::RunIndex(QString folder, platform::CaseFolding folding)
    : folder_(std::move(folder)), folding_(folding), watch_(folder_) {
    clock_.start();
}

size_t platform::qHash(const TextKey& key, size_t seed) {
    return qHashMulti(seed, key.hash, key.length);
}

size_t platform::qHash(const FileIdentity& file, size_t seed) {
    return qHashMulti(seed, quint64(file.device), quint64(file.inode));
}

void RunIndex::update(const std::function<void()>& beforeRelisting) {
    // Without a watch (a network file system, or none to be had), the folder's times tell
    // whether the names may have changed. A text changed in place then keeps its old key:
    // a duplicate may be missed, while every move still rests on the whole texts.
    const bool watched = watch_.watching();
    bool relist = !listed_;
    if (watched)
        relist = takeNotices() || relist;
    else
        relist = unwatched_.namesMayHaveChanged(platform::readFolderStamp(folder_), clock_.nsecsElapsed()) || relist;
    if (!relist)
        return;
    QStringList listing;
    try {
        listing = platform::readFolderNames(folder_);
    } catch (const platform::AppError&) {
        // The folder went away: nothing is listed.
    }
    if (!watched)
        unwatched_.listed(clock_.nsecsElapsed());
    // Most listings only confirm the names: those are never sorted.
    if (listed_ && holdsThePresentNames(listing))
        return;
    if (listed_)
        beforeRelisting();
    listed_ = true;
    platform::sortFileNames(listing);
    assignRanks(listing);
}

bool RunIndex::takeNotices() {
    bool relist = false;
    const platform::FolderWatch::Notices changes = watch_.take();
    for (const platform::FolderWatch::Notice& notice : changes.notices)
        relist = takeNotice(notice) || relist;
    if (changes.incomplete) {
        // Changes went untold: every name and every text is taken anew.
        ownRemovals_.clear();
        for (const QString& name : std::as_const(ranked_))
            dropKey(name);
        relist = true;
    }
    return relist;
}

bool RunIndex::holdsThePresentNames(const QStringList& listing) const {
    if (listing.size() != presentCount_)
        return false;
    return std::all_of(listing.cbegin(), listing.cend(), [this](const QString& name) {
        const auto entry = entries_.constFind(name);
        return entry != entries_.cend() && entry->rank >= 0 && entry->goneFromPass == INT_MAX;
    });
}

bool RunIndex::takeNotice(const platform::FolderWatch::Notice& notice) {
    using Kind = platform::FolderWatch::Kind;
    if (notice.kind == Kind::Removed) {
        const auto own = ownRemovals_.find(notice.name);
        if (own != ownRemovals_.end()) {
            if (--*own == 0)
                ownRemovals_.erase(own);
            return false;
        }
    }
    // The other names of the file (links to it) give its new text too, and lead to the
    // new file where it was saved anew: they are keyed again with it.
    const auto entry = entries_.constFind(notice.name);
    if (entry != entries_.cend() && entry->file)
        for (const QString& other : namesByFile_.value(*entry->file))
            dropKey(other);
    dropKey(notice.name);
    return notice.kind != Kind::Changed;
}

void RunIndex::dropKey(const QString& name) {
    const auto entry = entries_.find(name);
    if (entry == entries_.end() || entry->rank < 0 || entry->goneFromPass != INT_MAX)
        return;  // not in the folder now: read again if it comes back
    clearKey(*entry, name);
    notRead_.insert(name);
}

namespace {

template <typename Key>
void removeFromBucket(QHash<Key, QStringList>& buckets, const Key& key, const QString& name) {
    auto bucket = buckets.find(key);
    if (bucket == buckets.end())
        return;
    bucket->removeAll(name);
    if (bucket->isEmpty())
        buckets.erase(bucket);
}

}  // namespace

void RunIndex::clearKey(Entry& entry, const QString& name) {
    if (entry.key) {
        removeFromBucket(namesByKey_, *entry.key, name);
        entry.key.reset();
    }
    if (entry.file) {
        removeFromBucket(namesByFile_, *entry.file, name);
        entry.file.reset();
    }
    notRead_.remove(name);
    unreadable_.remove(name);
}

bool RunIndex::readKeys(const std::function<bool()>& keepGoing) {
    if (notRead_.isEmpty())
        return true;
    QStringList names;
    QStringList paths;
    for (const QString& name : std::as_const(ranked_)) {
        if (notRead_.contains(name)) {
            names.append(name);
            paths.append(platform::joinPath(folder_, name));
        }
    }
    const std::vector<FileKey> keys = readFileKeys(paths, folding_, keepGoing);
    for (qsizetype i = 0; i < names.size(); ++i)
        noteKey(names[i], keys[size_t(i)]);
    return notRead_.isEmpty();
}

void RunIndex::assignRanks(const QStringList& listing) {
    for (Entry& entry : entries_)
        entry.rank = -1;
    for (int i = 0; i < listing.size(); ++i) {
        auto entry = entries_.find(listing[i]);
        if (entry == entries_.end()) {
            entry = entries_.insert(listing[i], Entry());
            notRead_.insert(listing[i]);
        } else if (entry->goneFromPass != INT_MAX) {
            // Back in the folder (or after this run moved it away): its text is read anew.
            clearKey(*entry, listing[i]);
            notRead_.insert(listing[i]);
        }
        entry->rank = i;
        entry->goneFromPass = INT_MAX;
    }
    // Names no longer listed are gone from the next pass on.
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->rank < 0 && it->goneFromPass == INT_MAX) {
            it->goneFromPass = pass_ + 1;
            clearKey(*it, it.key());
        }
    }
    // Copies made one after the other lie side by side in memory: the names of a pass are
    // gathered at every repaint, and scattered strings would cost a cache miss each.
    ranked_.clear();
    ranked_.reserve(listing.size());
    for (const QString& name : listing)
        ranked_.append(QString(name.constData(), name.size()));
    goneFromPassByRank_.assign(listing.size(), INT_MAX);
    presentCount_ = int(listing.size());
    prefixes_.rebuild(listing);
}

void RunIndex::noteKey(const QString& name, const FileKey& key) {
    switch (key.state) {
    case FileKey::State::NotRead:
        return;
    case FileKey::State::Read: {
        Entry& entry = entries_[name];
        entry.key = key.key;
        entry.fitsPane = key.fitsPane;
        entry.file = key.file;
        namesByKey_[key.key].append(name);
        namesByFile_[key.file].append(name);
        break;
    }
    case FileKey::State::Unreadable:
        // A pass reaches it in its turn and meets the same error there.
        unreadable_.insert(name);
        break;
    }
    notRead_.remove(name);
}

bool RunIndex::presentAt(const QString& name, int pass) const {
    const auto found = entries_.constFind(name);
    return found != entries_.cend() && found->rank >= 0 && found->goneFromPass > pass;
}

QStringList RunIndex::namesPresentAt(int pass, const QString& except) const {
    QStringList names;
    names.reserve(presentCount_ + 1);
    for (size_t i = 0; i < goneFromPassByRank_.size(); ++i)
        if (goneFromPassByRank_[i] > pass && ranked_[qsizetype(i)] != except)
            names.append(ranked_[qsizetype(i)]);
    return names;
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

QStringList RunIndex::forget(const QString& name, const platform::FileIdentity& movedFile) {
    auto entry = entries_.find(name);
    if (entry == entries_.end() || entry->goneFromPass != INT_MAX)
        return {};
    // The file the name led to when keyed, if it was replaced since.
    const std::optional<platform::FileIdentity> keyedFile = entry->file;
    markGone(*entry, name);
    // The move's own notice, or the times it leaves the folder with, tell nothing new.
    if (watch_.watching())
        ++ownRemovals_[name];
    else
        unwatched_.afterOwnMove(platform::readFolderStamp(folder_));
    // A link to the moved file leads nowhere now, and nothing in the folder changed to
    // tell of it: it leaves with the file. Another name of the file itself stays.
    QStringList alsoGone;
    QStringList sameFile = namesByFile_.value(movedFile);
    if (keyedFile && *keyedFile != movedFile)
        sameFile += namesByFile_.value(*keyedFile);
    for (const QString& other : std::as_const(sameFile)) {
        if (!platform::isRegularFile(platform::joinPath(folder_, other))) {
            markGone(entries_[other], other);
            alsoGone.append(other);
        }
    }
    return alsoGone;
}

void RunIndex::markGone(Entry& entry, const QString& name) {
    // Still in the listing of the pass under way; gone from the next one.
    entry.goneFromPass = pass_ + 1;
    goneFromPassByRank_[size_t(entry.rank)] = entry.goneFromPass;
    --presentCount_;
    prefixes_.remove(name);
    clearKey(entry, name);
}

void RunIndex::beforeMove() {
    if (!watch_.watching())
        unwatched_.beforeOwnMove(platform::readFolderStamp(folder_));
}
