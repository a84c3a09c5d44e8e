/*
 * Builds a framed panel whose top is a caption bar and whose remaining space is a vertical layout
 * for callers' children. The bar's height comes from the style's title-bar metric. Its icon and
 * bold Tahoma text sit in a horizontal layout, with the text label stretching to take the spare
 * width. The caption is read back by finding the label by object name, so the names set here must
 * stay.
 */
#include "platform/widgets/caption_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr int kIconSize = 16;
constexpr int kGapBelowBar = 2;

// The bar paints the active-caption colour itself, so that it shows without a style
// sheet; a style sheet rule for #captionBar is drawn over it.
class CaptionBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The active group's Highlight colour serves as the caption colour. PE_Widget is drawn
        // after it so that a style sheet background for the bar covers it.
        painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
};

}  // namespace

CaptionPanel::CaptionPanel(const QString& caption, const QIcon& icon, QWidget* parent)
    : QFrame(parent), captionBar_(new CaptionBar(this)), content_(new QVBoxLayout) {
    setFrameStyle(QFrame::Panel | QFrame::Plain);
    setLineWidth(1);

    captionBar_->setObjectName(QStringLiteral("captionBar"));
    captionBar_->setFixedHeight(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));

    auto* iconLabel = new QLabel(captionBar_);
    iconLabel->setObjectName(QStringLiteral("captionIcon"));
    iconLabel->setPixmap(icon.pixmap(kIconSize, kIconSize));

    auto* textLabel = new QLabel(caption, captionBar_);
    textLabel->setObjectName(QStringLiteral("captionText"));
    QFont captionFont(QStringLiteral("Tahoma"), 10, QFont::Bold);
    textLabel->setFont(captionFont);
    QPalette textPalette = textLabel->palette();
    textPalette.setColor(QPalette::WindowText, Qt::white);
    textLabel->setPalette(textPalette);

    auto* barLayout = new QHBoxLayout(captionBar_);
    barLayout->setContentsMargins(4, 0, 4, 0);
    barLayout->setSpacing(4);
    barLayout->addWidget(iconLabel);
    barLayout->addWidget(textLabel, 1);

    content_->setContentsMargins(0, kGapBelowBar, 0, 0);
    content_->setSpacing(0);

    auto* panelLayout = new QVBoxLayout(this);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(captionBar_);
    // Stretch 1 gives the content layout all the height the fixed-height bar leaves.
    panelLayout->addLayout(content_, 1);
}

QString CaptionPanel::caption() const {
    // Finds the label by the object name set in the constructor; if that name changes, findChild
    // returns null here.
    return captionBar_->findChild<QLabel*>(QStringLiteral("captionText"))->text();
}

QVBoxLayout* CaptionPanel::contentLayout() const { return content_; }

}  // namespace platform
