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
    void remove(const QString& name);

    // How many names, upper-cased, begin with upperPrefix.
    int count(const QString& upperPrefix) const;
    // Those names, in the listing order.
    QStringList names(const QString& upperPrefix) const;

private:
    struct Entry {
        QString upper;
        QString name;
        int rank;
    };
    std::pair<std::vector<Entry>::const_iterator, std::vector<Entry>::const_iterator> range(
        const QString& upperPrefix) const;

    std::vector<Entry> entries_;  // by upper-cased name
};
