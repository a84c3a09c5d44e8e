#pragma once
// A one-line text field whose change event runs once per change of its text, typed or
// set from code, and never for an assignment of the same text.
#include <QLineEdit>
#include <functional>

namespace platform {

class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(const QString& text, QWidget* parent = nullptr);
    // From code: onChange runs at once when the text differs, its exceptions passing
    // to the caller. Typing runs it guarded.
    void setText(const QString& text);
    std::function<void()> onChange;
};

}  // namespace platform
