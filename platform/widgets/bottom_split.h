#pragma once
// A vertical split whose lower pane keeps the height it is given (the upper one takes
// the rest); the handle between them drags that height, down to a minimum of 30 below
// which the lower pane snaps shut.
#include <QSplitter>

namespace platform {

class BottomSplit : public QSplitter {
    Q_OBJECT
public:
    BottomSplit(QWidget* top, QWidget* bottom, int bottomHeight, QWidget* parent = nullptr);
    // The lower pane's height as last set or dragged, also before the window is shown.
    int bottomHeight() const { return bottomHeight_; }
    // Taken as given (zero, negative or too tall included); the layout shows what fits.
    void setBottomHeight(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QSplitterHandle* createHandle() override;

private:
    void applyHeight();
    void collapseBottom();
    int bottomHeight_;
};

}  // namespace platform
