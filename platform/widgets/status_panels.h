#pragma once
// A status bar of fixed-width panels holding short texts.
#include <QWidget>
#include <QList>

class QLabel;

namespace platform {

class StatusPanels : public QWidget {
    Q_OBJECT
public:
    StatusPanels(int panelCount, int panelWidth, QWidget* parent = nullptr);
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);

private:
    QList<QLabel*> panels_;
};

}  // namespace platform
