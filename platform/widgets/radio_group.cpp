#include "platform/widgets/radio_group.h"

#include "platform/widgets/application.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    // Compact, so that three choices fit a short group.
    layout->setContentsMargins(8, 4, 8, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], this);
        buttons_->addButton(radio, i);
        layout->addWidget(radio);
    }
    // clicked comes from the user (mouse, Space, arrow keys), never from setChecked.
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == index_)
            return;
        index_ = id;
        if (onClick)
            runGuarded(onClick);
    });
}

int RadioGroup::itemIndex() const { return index_; }

int RadioGroup::count() const { return static_cast<int>(buttons_->buttons().size()); }

QRadioButton* RadioGroup::button(int index) const {
    return static_cast<QRadioButton*>(buttons_->button(index));
}

void RadioGroup::setItemIndex(int index) {
    index = std::clamp(index, -1, count() - 1);
    if (index == index_)
        return;
    index_ = index;
    if (index < 0) {
        // An exclusive group keeps one button checked; lift that for a moment to clear it.
        buttons_->setExclusive(false);
        for (QAbstractButton* radio : buttons_->buttons())
            radio->setChecked(false);
        buttons_->setExclusive(true);
        return;
    }
    button(index)->setChecked(true);
    if (onClick)
        onClick();
}

}  // namespace platform
