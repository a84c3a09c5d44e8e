#pragma once
// The application object: catches every exception before it can cross Qt's event
// loop and shows it in the application's exception box.
#include "platform/widgets/application_title.h"

#include <QApplication>
#include <functional>

namespace platform {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The message as the exception box shows it: a full stop is appended when the last
// character's code is above that of the full stop.
QString withClosingFullStop(const QString& message);

// The exception box: the application's title, the error icon, one OK button.
void showExceptionBox(const QString& message);

// The message of the exception currently being handled (call from a catch block).
QString currentExceptionMessage();

// Shows the exception currently being handled (call from a catch block).
void showCurrentException();

// Runs fn; an exception that leaves it is shown in the exception box and goes no further.
// Every handler started by the user (a click, a key, a menu entry) runs through this.
void runGuarded(const std::function<void()>& fn);

// Dispatches every pending event and returns without waiting: the platform's
// ProcessMessages.
void processMessages();

}  // namespace platform
