/*
 * Builds a horizontal row of panelCount sunken labels of equal fixed width, followed by a stretch
 * that takes any spare width so the panels stay at the left. Texts are read and set by index into
 * panels_, in creation order.
 */
#include "platform/widgets/status_panels.h"

#include <QHBoxLayout>
#include <QLabel>

namespace platform {

StatusPanels::StatusPanels(int panelCount, int panelWidth, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(2);
    for (int i = 0; i < panelCount; ++i) {
        auto* panel = new QLabel(this);
        // The shared object name lets a style sheet select every panel.
        panel->setObjectName(QStringLiteral("statusPanel"));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setFixedWidth(panelWidth);
        panel->setContentsMargins(2, 0, 2, 0);
        layout->addWidget(panel);
        panels_.append(panel);
    }
    layout->addStretch(1);
}

// index must lie in 0 .. panelCount-1.
QString StatusPanels::panelText(int index) const { return panels_.at(index)->text(); }

void StatusPanels::setPanelText(int index, const QString& text) { panels_.at(index)->setText(text); }

}  // namespace platform
