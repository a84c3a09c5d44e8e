#include "platform/widgets/form_geometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace platform {

namespace {

QSize frameThickness(const QWidget* form) { return form->frameGeometry().size() - form->size(); }

bool frameKnown(const QWidget* form) { return !frameThickness(form).isNull(); }

// Before the window manager has framed a window, its outer size is its client size.
// The keeper remembers an outer size asked for then and, as soon as the frame is
// known, takes the frame's thickness off the client once, so that the outer size is
// the one asked for.
class OuterSizeKeeper : public QObject {
public:
    explicit OuterSizeKeeper(QWidget* form) : QObject(form), form_(form) { form->installEventFilter(this); }

    static OuterSizeKeeper* of(QWidget* form) {
        for (QObject* child : form->children()) {
            if (auto* keeper = dynamic_cast<OuterSizeKeeper*>(child))
                return keeper;
        }
        return new OuterSizeKeeper(form);
    }

    void expectWidth(std::optional<int> width) { width_ = width; }
    void expectHeight(std::optional<int> height) { height_ = height; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == form_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
            adjustOnceFramed();
        return false;
    }

private:
    void adjustOnceFramed() {
        if ((!width_ && !height_) || !frameKnown(form_))
            return;
        // A size changed by anyone since it was asked for is left as it is.
        const QSize thickness = frameThickness(form_);
        QSize client = form_->size();
        if (width_ && *width_ == client.width())
            client.rwidth() -= thickness.width();
        if (height_ && *height_ == client.height())
            client.rheight() -= thickness.height();
        width_.reset();
        height_.reset();
        form_->resize(client);
    }

    QWidget* form_;
    std::optional<int> width_;
    std::optional<int> height_;
};

}  // namespace

int formLeft(const QWidget* form) { return form->frameGeometry().x(); }
int formTop(const QWidget* form) { return form->frameGeometry().y(); }
int formWidth(const QWidget* form) { return form->frameGeometry().width(); }
int formHeight(const QWidget* form) { return form->frameGeometry().height(); }

// QWidget::move places a window's outer frame.
void setFormLeft(QWidget* form, int left) { form->move(left, formTop(form)); }
void setFormTop(QWidget* form, int top) { form->move(formLeft(form), top); }

void setFormWidth(QWidget* form, int width) {
    const bool known = frameKnown(form);
    form->resize(width - frameThickness(form).width(), form->height());
    OuterSizeKeeper::of(form)->expectWidth(known ? std::nullopt : std::optional<int>(form->width()));
}

void setFormHeight(QWidget* form, int height) {
    const bool known = frameKnown(form);
    form->resize(form->width(), height - frameThickness(form).height());
    OuterSizeKeeper::of(form)->expectHeight(known ? std::nullopt : std::optional<int>(form->height()));
}

QSize workAreaSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

}  // namespace platform
