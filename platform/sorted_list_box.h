#pragma once
// A list of file names kept in the user's collation order, case ignored.
#include <QListWidget>

namespace platform {

class SortedListBox : public QListWidget {
    Q_OBJECT
public:
    explicit SortedListBox(QWidget* parent = nullptr);
    // Inserts name at its place in the order.
    void addName(const QString& name);
    QStringList names() const;
};

}  // namespace platform
