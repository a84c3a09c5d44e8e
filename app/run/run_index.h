#pragma once
// What a comparison run keeps of the folder's files between passes: each name's place
// in the listing order, the pass from which on it is gone, and the key of its text,
// read once per run and again when the file changes.
#include "app/run/file_keys.h"
#include "app/run/prefix_index.h"
#include "app/run/unwatched_folder.h"
#include "platform/files/folder_watch.h"
#include "platform/text/text_equality.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <climits>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
size_t qHash(const TextKey& key, size_t seed = 0);
size_t qHash(const FileIdentity& file, size_t seed = 0);
}

class RunIndex {
public:
    // Starts watching the folder: changes made from outside during the run are seen. A
    // folder that cannot be watched is looked at through its times (unwatched_folder.h).
    RunIndex(QString folder, platform::CaseFolding folding);

    // Takes in what changed in the folder since the last call, this run's own moves
    // aside: names added or removed, and texts changed (their keys are read again). When
    // the names must be listed again, beforeRelisting() runs first: until then the index
    // still tells what the passes so far saw.
    void update(const std::function<void()>& beforeRelisting);
    // Keys the names not read yet (on every core), calling keepGoing() every few
    // milliseconds, until it returns false. Returns whether every name was keyed: false
    // when keepGoing() ended the reading first.
    bool readKeys(const std::function<bool()>& keepGoing);

    // Starts a pass: the names present now are its listing. Returns the pass's number.
    int beginPass() { return ++pass_; }
    // Whether the name was in the folder when that pass began.
    bool presentAt(const QString& name, int pass) const;

    // The name's place in the listing order; -1 for a name never listed.
    int rank(const QString& name) const;
    // Every name ranked, in rank order, gone or not.
    const QStringList& rankedNames() const { return ranked_; }
    // The names in the folder when that pass began, in rank order, but one.
    QStringList namesPresentAt(int pass, const QString& except) const;
    // How many names are in the folder now.
    int presentCount() const { return presentCount_; }

    // The key of the name's text, when it could be read.
    std::optional<platform::TextKey> keyOf(const QString& name) const;
    // Whether the folder's change notices vouch that the name's file is as it was when
    // its key was read.
    bool keyStillHolds(const QString& name) const { return watch_.watching() && keyOf(name); }
    // Whether a pane could take the name's text when its key was read.
    bool fitsPane(const QString& name) const { return entries_.value(name).fitsPane; }

    // The names whose text may equal a text of this key: those with the same key and
    // those whose key is not known (unreadable, or not read yet).
    QStringList namesThatMayMatch(const platform::TextKey& key) const;

    // Right before this run moves one of the folder's files away; then, once it went,
    // forget() takes its name out.
    void beforeMove();
    // A file this run moved away during the current pass: movedFile, which the name led
    // to. The other names that led to that file, or to the one the name led to when
    // keyed, and lead to no file now (links to it) are gone with it; they are returned.
    QStringList forget(const QString& name, const platform::FileIdentity& movedFile);

    // The names present now that begin with upperPrefix once upper-cased, and how many.
    int countWithPrefix(const QString& upperPrefix) const { return prefixes_.count(upperPrefix); }
    QStringList namesWithPrefix(const QString& upperPrefix) const { return prefixes_.names(upperPrefix); }

private:
    // Takes the watch's notices in; returns whether the names must be listed again.
    bool takeNotices();
    bool takeNotice(const platform::FolderWatch::Notice& notice);
    // Whether a listing holds the names present now, and no other.
    bool holdsThePresentNames(const QStringList& listing) const;
    void assignRanks(const QStringList& listing);
    void noteKey(const QString& name, const FileKey& key);

    struct Entry {
        int rank = -1;
        std::optional<platform::TextKey> key;
        std::optional<platform::FileIdentity> file;  // the file it led to when keyed
        bool fitsPane = true;  // as its key was read
        int goneFromPass = INT_MAX;  // the first pass whose listing lacks it
    };
    // The key of a name in the folder is read again before it is next used.
    void dropKey(const QString& name);
    // No key, read or to be read.
    void clearKey(Entry& entry, const QString& name);
    // Gone from the next pass on, as if it had not been listed.
    void markGone(Entry& entry, const QString& name);

    QString folder_;
    platform::CaseFolding folding_;
    platform::FolderWatch watch_;
    // This run's moves whose notices have not come yet: those notices tell nothing new.
    QHash<QString, int> ownRemovals_;
    // What tells of changes when the folder is not watched, and its clock, which a change
    // of this machine's time never moves.
    UnwatchedFolder unwatched_;
    QElapsedTimer clock_;
    bool listed_ = false;
    int pass_ = 0;
    QHash<QString, Entry> entries_;
    QStringList ranked_;
    std::vector<int> goneFromPassByRank_;  // as the entries hold it, for a quick walk
    int presentCount_ = 0;
    PrefixIndex prefixes_;
    QHash<platform::TextKey, QStringList> namesByKey_;
    QHash<platform::FileIdentity, QStringList> namesByFile_;  // of the names keyed
    QSet<QString> notRead_;     // no key tried yet
    QSet<QString> unreadable_;  // could not be read when tried
};
