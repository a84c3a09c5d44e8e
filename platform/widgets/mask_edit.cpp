#include "platform/widgets/mask_edit.h"

#include "platform/widgets/application.h"

namespace platform {

MaskEdit::MaskEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    // textEdited comes from the user's typing only, never from setText.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (onChange)
            runGuarded(onChange);
    });
}

void MaskEdit::setText(const QString& text) {
    if (text == QLineEdit::text())
        return;
    QLineEdit::setText(text);
    if (onChange)
        onChange();
}

}  // namespace platform
