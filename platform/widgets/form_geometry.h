#pragma once
// A top-level window's placement as the settings keep it: the outer frame's left, top,
// width and height, and the primary screen's work area.
#include <QSize>

class QWidget;

namespace platform {

int formLeft(const QWidget* form);
int formTop(const QWidget* form);
int formWidth(const QWidget* form);
int formHeight(const QWidget* form);

// Each setter changes one value and keeps the other three. Sizes are outer sizes: on a
// window not shown yet, the frame's thickness is taken off once the frame is known, so
// that a saved window comes back at the same size.
void setFormLeft(QWidget* form, int left);
void setFormTop(QWidget* form, int top);
void setFormWidth(QWidget* form, int width);
void setFormHeight(QWidget* form, int height);

// Width and height of the primary screen's available area (without panels and docks).
QSize workAreaSize();

}  // namespace platform
