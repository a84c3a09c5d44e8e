#pragma once
// What a comparison run keeps of the folder's files between passes: each name's place
// in the listing order, and the key of its text, read once per run.
#include "app/prefix_index.h"
#include "platform/text_equality.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
size_t qHash(const TextKey& key, size_t seed = 0);
}

class RunIndex {
public:
    RunIndex(QString folder, platform::CaseFolding folding);

    // Gives every name of listing a rank in the listing's order and, while keepGoing()
    // holds, the key of its text. Cheap when listing is the one covered last, less the
    // names this run forgot.
    void cover(const QStringList& listing, const std::function<bool()>& keepGoing);

    // The name's place in the listing order; names of one listing compare as they stand.
    int rank(const QString& name) const;

    // The key of the name's text, when it could be read.
    std::optional<platform::TextKey> keyOf(const QString& name) const;

    // The names whose text may equal a text of this key: those with the same key and
    // those whose key is not known (unreadable, or not read yet).
    QStringList namesThatMayMatch(const platform::TextKey& key) const;

    // A file this run moved away.
    void forget(const QString& name);

    // The names present now that begin with upperPrefix once upper-cased, and how many.
    int countWithPrefix(const QString& upperPrefix) const { return prefixes_.count(upperPrefix); }
    QStringList namesWithPrefix(const QString& upperPrefix) const { return prefixes_.names(upperPrefix); }

private:
    void assignRanks(const QStringList& listing);
    void keyFile(const QString& name);

    struct Entry {
        int rank = -1;
        std::optional<platform::TextKey> key;
        bool forgotten = false;
    };

    QString folder_;
    platform::CaseFolding folding_;
    QHash<QString, Entry> entries_;
    QHash<platform::TextKey, QStringList> namesByKey_;
    QSet<QString> notRead_;     // no key tried yet
    QSet<QString> unreadable_;  // could not be read when tried
    QStringList lastCovered_;
    int presentCount_ = 0;  // names of the last listing covered, less those forgotten
    PrefixIndex prefixes_;
};
