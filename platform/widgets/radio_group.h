#pragma once
// A titled group of radio buttons in one column whose item index may be -1 (no choice).
#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;

namespace platform {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    // Bounded to -1 .. count-1. A new choice of 0 or more runs onClick at once (its
    // exceptions passing to the caller); -1 clears the choice and runs nothing; the
    // current choice does nothing.
    void setItemIndex(int index);
    QRadioButton* button(int index) const;
    int count() const;

    // The user's pick of another choice runs it guarded; picking the current one does not.
    std::function<void()> onClick;

private:
    QButtonGroup* buttons_;
    int index_ = -1;
};

}  // namespace platform
