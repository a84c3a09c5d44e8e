/*
 * Keeps a progress value clamped between 0 and a maximum that is never negative, and paints it as
 * a bar split into a red filled part and a white remainder, with the percentage centred across
 * both. Each setter asks for a repaint. The filled width and the label both come from progress
 * over maximum, rounded down.
 */
#include "platform/widgets/gauge.h"

#include <QPainter>
#include <algorithm>

namespace platform {

Gauge::Gauge(QWidget* parent) : QWidget(parent) {}

void Gauge::setMaxValue(int value) {
    max_ = std::max(0, value);
    // Lowering the maximum pulls the progress down with it, so progress never exceeds max_.
    progress_ = std::min(progress_, max_);
    update();
}

void Gauge::setProgress(int value) {
    progress_ = std::clamp(value, 0, max_);
    update();
}

int Gauge::percentDone() const {
    if (max_ == 0)
        return 0;
    // Widened to 64 bits so that progress times 100 cannot overflow; progress 1 of maximum 3 gives
    // 100 / 3 = 33.
    return static_cast<int>(static_cast<qint64>(progress_) * 100 / max_);
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    const int filledWidth = max_ == 0 ? 0 : static_cast<int>(static_cast<qint64>(area.width()) * progress_ / max_);
    const QRect filled(area.left(), area.top(), filledWidth, area.height());
    const QRect empty(area.left() + filledWidth, area.top(), area.width() - filledWidth, area.height());
    const QString label = QString::number(percentDone()) + QStringLiteral(" %");

    painter.fillRect(empty, Qt::white);
    painter.fillRect(filled, QColor(0xFF, 0x00, 0x00));

    // The text reads on both parts: black over white, white over red.
    painter.setClipRect(empty);
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter, label);
    painter.setClipRect(filled);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, label);

    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

}  // namespace platform
