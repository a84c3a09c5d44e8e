#include "platform/widgets/bottom_split.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <functional>

namespace platform {

namespace {

constexpr int kHandleWidth = 9;
constexpr int kBottomMinimum = 30;

// Qt collapses a pane only once it is dragged below half its minimum; this handle
// snaps the lower pane shut as soon as the drop leaves it less than its minimum.
class BottomSplitHandle : public QSplitterHandle {
public:
    BottomSplitHandle(QSplitter* parent, std::function<void()> droppedBelowMinimum)
        : QSplitterHandle(Qt::Vertical, parent), droppedBelowMinimum_(std::move(droppedBelowMinimum)) {
        setCursor(Qt::SplitVCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        grabOffset_ = qRound(event->position().y());
        QSplitterHandle::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        QSplitterHandle::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        const int handleTop = splitter()->mapFromGlobal(event->globalPosition().toPoint()).y() - grabOffset_;
        const int bottom = splitter()->contentsRect().bottom() + 1 - handleTop - splitter()->handleWidth();
        if (bottom < kBottomMinimum)
            droppedBelowMinimum_();
    }

private:
    std::function<void()> droppedBelowMinimum_;
    int grabOffset_ = 0;
};

}  // namespace

BottomSplit::BottomSplit(QWidget* top, QWidget* bottom, int bottomHeight, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), bottomHeight_(bottomHeight) {
    addWidget(top);
    addWidget(bottom);
    setHandleWidth(kHandleWidth);
    // A line follows the mouse while dragging; the panes move when the button is released.
    setOpaqueResize(false);
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
    bottom->setMinimumHeight(kBottomMinimum);
    setCollapsible(0, false);
    setCollapsible(1, true);
    connect(this, &QSplitter::splitterMoved, this, [this] { bottomHeight_ = sizes().value(1); });
    applyHeight();
}

QSplitterHandle* BottomSplit::createHandle() {
    return new BottomSplitHandle(this, [this] { collapseBottom(); });
}

void BottomSplit::setBottomHeight(int height) {
    bottomHeight_ = height;
    applyHeight();
}

void BottomSplit::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    applyHeight();
}

void BottomSplit::applyHeight() {
    const int bottom = std::max(0, bottomHeight_);
    const int available = std::max(0, height() - handleWidth());
    setSizes({std::max(0, available - bottom), bottom});
}

void BottomSplit::collapseBottom() {
    bottomHeight_ = 0;
    applyHeight();
}

}  // namespace platform
