#pragma once
// A panel with a single-line border and a caption bar (icon and bold white text on the
// active-caption colour); its children are laid out 2 pixels below the bar.
#include <QFrame>
#include <QIcon>

class QVBoxLayout;

namespace platform {

class CaptionPanel : public QFrame {
    Q_OBJECT
public:
    CaptionPanel(const QString& caption, const QIcon& icon, QWidget* parent = nullptr);
    QString caption() const;
    // Where the panel's children go, top to bottom.
    QVBoxLayout* contentLayout() const;

private:
    QWidget* captionBar_;
    QVBoxLayout* content_;
};

}  // namespace platform
