#pragma once
// A list of file names kept in the user's collation order, case ignored. Each name is held
// as local_path.h says and shown as the user reads it.
#include <QListWidget>

namespace platform {

class SortedListBox : public QListWidget {
    Q_OBJECT
public:
    explicit SortedListBox(QWidget* parent = nullptr);
    // Inserts name at its place in the order.
    void addName(const QString& name);
    // The names as held, in the list's order.
    QStringList names() const;

private:
    QString nameAt(int row) const;
};

}  // namespace platform
