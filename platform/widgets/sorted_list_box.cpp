#include "platform/widgets/sorted_list_box.h"

#include "platform/text/local_path.h"
#include "platform/text/name_collation.h"

namespace platform {

namespace {

// The item's data under this role is the name as held; its text is what the user reads.
constexpr int kHeldNameRole = Qt::UserRole;

}  // namespace

SortedListBox::SortedListBox(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);
}

void SortedListBox::addName(const QString& name) {
    // Binary search: the list may grow by thousands of names in one run.
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (compareFileNames(nameAt(middle), name) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    auto* item = new QListWidgetItem(displayPath(name));
    item->setData(kHeldNameRole, name);
    insertItem(low, item);
}

QStringList SortedListBox::names() const {
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result << nameAt(i);
    return result;
}

QString SortedListBox::nameAt(int row) const { return item(row)->data(kHeldNameRole).toString(); }

}  // namespace platform
