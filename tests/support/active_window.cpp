/*
 * Asks for the window to be activated, then waits until it is.
 */
#include "tests/support/active_window.h"

#include <QTest>
#include <QWidget>

bool makeActive(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
