#include "platform/widgets/action.h"

#include "platform/widgets/application.h"

#include <QAbstractButton>

namespace platform {

Action::Action(const QString& caption, QObject* parent) : QAction(caption, parent) {
    connect(this, &QAction::triggered, this, [this] { runGuarded([this] { execute(); }); });
}

void Action::execute() {
    if (onExecute)
        onExecute();
}

void Action::attachButton(QAbstractButton* button) {
    button->setText(text());
    button->setEnabled(isEnabled());
    connect(button, &QAbstractButton::clicked, this, [this] { runGuarded([this] { execute(); }); });
    // A new caption of the action reaches the button; a caption given to the button
    // alone stays until then.
    connect(this, &QAction::changed, button, [this, button, caption = text()]() mutable {
        if (text() != caption) {
            caption = text();
            button->setText(caption);
        }
        button->setEnabled(isEnabled());
    });
}

}  // namespace platform
