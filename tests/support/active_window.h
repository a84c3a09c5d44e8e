#pragma once
class QWidget;

// Makes a shown window the active one, so that keys reach its focused control; false
// when it does not become active.
bool makeActive(QWidget& window);
