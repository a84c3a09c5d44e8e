#pragma once
// A text pane: word-wrapped, vertical scroll bar, open to editing. Keeps the text it
// was given whole (NUL characters included) and draws it lazily.
#include <QPlainTextEdit>
#include <QTimer>

namespace platform {

class TextPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextPane(QWidget* parent = nullptr);
    void setText(const QString& text);
    // The text as given, or as the user edited it since.
    QString text() const;
    void clearText();

private:
    // A long text is shown a slice at a time, one slice per turn of the event loop.
    void showNextSlice();
    QString shownText() const;

    QString text_;
    qsizetype shownUpTo_ = 0;  // text_ before this index is in the document
    bool editedByUser_ = false;
    bool filling_ = false;
    QTimer sliceTimer_;
};

}  // namespace platform
