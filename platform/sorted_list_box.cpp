#include "platform/sorted_list_box.h"

#include "platform/name_collation.h"

namespace platform {

SortedListBox::SortedListBox(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);
}

void SortedListBox::addName(const QString& name) {
    // Binary search: the list may grow by thousands of names in one run.
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (compareFileNames(item(middle)->text(), name) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    insertItem(low, name);
}

QStringList SortedListBox::names() const {
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result << item(i)->text();
    return result;
}

}  // namespace platform
