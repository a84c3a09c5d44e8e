#pragma once
// A read-only folder field with a browse button; takes a dropped file (for its folder)
// or folder. Every change of its text raises onChange once. The text is the folder held
// as local_path.h holds names, so that a name that is not UTF-8 keeps its bytes; the
// field shows it as the user reads it (displayPath).
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace platform {

class DirectoryEdit : public QWidget {
    Q_OBJECT
public:
    explicit DirectoryEdit(QWidget* parent = nullptr);

    QString text() const { return folder_; }
    // From code: a different text is stored and onChange runs at once, its exceptions
    // passing to the caller. The same text does nothing.
    void setText(const QString& text);
    QString directory() const { return folder_; }

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* browseButton() const { return button_; }

    // A choice in the browse dialog or a drop, as the user's change: onChange runs
    // guarded (an exception is shown in the exception box).
    void userChose(const QString& folder);

    std::function<void()> onChange;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void browse();
    void store(const QString& folder);

    QString folder_;
    QLineEdit* edit_;
    QToolButton* button_;
    QString lastBrowsed_;
};

}  // namespace platform
