#pragma once
// An action whose handler can be run from code (its exceptions passing to the caller)
// or triggered by the user from a menu entry or a button (run guarded).
#include <QAction>
#include <functional>

class QAbstractButton;

namespace platform {

class Action : public QAction {
    Q_OBJECT
public:
    Action(const QString& caption, QObject* parent = nullptr);
    void execute();
    // The button shows the action's caption (until set otherwise) and triggers it.
    void attachButton(QAbstractButton* button);
    std::function<void()> onExecute;
};

}  // namespace platform
