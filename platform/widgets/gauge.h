#pragma once
// A horizontal progress bar: red on white, its percentage written across it.
#include <QWidget>

namespace platform {

class Gauge : public QWidget {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);
    int maxValue() const { return max_; }
    void setMaxValue(int value);
    int progress() const { return progress_; }
    // Held within 0 and the maximum.
    void setProgress(int value);
    // progress / maximum, rounded down, as the bar shows it; 0 when the maximum is 0.
    int percentDone() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int max_ = 100;
    int progress_ = 0;
};

}  // namespace platform
