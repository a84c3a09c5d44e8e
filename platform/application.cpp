/*
 * Passes every event straight to QApplication::notify; the constructor only forwards argc and
 * argv.
 */
#include "platform/application.h"
namespace platform {
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}
bool Application::notify(QObject* receiver, QEvent* event) { return QApplication::notify(receiver, event); }
}
