#pragma once
// A text pane: word-wrapped, vertical scroll bar, open to editing. Keeps the text it
// was given whole (NUL characters included) and draws it lazily.
#include <QPlainTextEdit>

namespace platform {

class TextPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextPane(QWidget* parent = nullptr);
    void setText(const QString& text);
    // The text as given, or as the user edited it since.
    QString text() const;
    void clearText();
};

}  // namespace platform
