#pragma once
// A folder's names upper-cased and sorted, so that the names a prefix mask ("PREFIX*")
// matches are found without testing every name of the folder.
#include <QString>
#include <QStringList>
#include <vector>

class PrefixIndex {
public:
    // The names of a listing; their places in it give the order of names().
    void rebuild(const QStringList& listing);
    // A name gone from the folder; its slot stays, marked, so that removing costs little.
    void remove(const QString& name);

    // How many names present, upper-cased, begin with upperPrefix.
    int count(const QString& upperPrefix) const;
    // Those names, in the listing order.
    QStringList names(const QString& upperPrefix) const;

private:
    struct Entry {
        QString upper;
        QString name;
        int rank;
        bool gone = false;
    };
    // The slots [first, last) of the names that begin with upperPrefix.
    std::pair<size_t, size_t> range(const QString& upperPrefix) const;
    // Present names in the slots before end (a Fenwick tree over the slots).
    int presentBefore(size_t end) const;

    std::vector<Entry> entries_;  // by upper-cased name
    std::vector<int> presentTree_;
};
