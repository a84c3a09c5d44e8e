#pragma once
// Answers the program's modal boxes from a test: each box that opens is recorded and
// answered with the next answer of the script.
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QPointer>
#include <functional>
#include <deque>
#include <variant>

class QWidget;

struct SeenDialog {
    QString title;
    QString message;        // the message as given, "&" marks included
    QString iconName;       // "none", "warning", "error", "information", "question"
    QStringList buttons;    // captions, left to right
    QString defaultButton;  // caption of the default button
};

class DialogScript {
public:
    // An answer: a button caption ("&Oui", "OK"...), or "<Esc>", "<Enter>", "<Close>";
    // or a function that does what it likes with the dialog.
    struct Answer {
        QString text;
        std::function<void(QWidget*)> action;
    };

    DialogScript();
    ~DialogScript();

    DialogScript& then(const QString& answer);
    DialogScript& then(std::function<void(QWidget*)> action);

    const std::vector<SeenDialog>& seen() const { return seen_; }
    // Boxes that opened with no answer left (answered with Esc so the test goes on).
    int unexpected() const { return unexpected_; }
    bool finished() const { return answers_.empty(); }

    // Runs the event loop until every answer is used or timeoutMs passes.
    bool waitUntilFinished(int timeoutMs = 10000);

private:
    void poll();

    std::deque<Answer> answers_;
    std::vector<SeenDialog> seen_;
    QPointer<QWidget> handled_;
    QTimer timer_;
    int unexpected_ = 0;
};

// Presses a button of an open box by its caption; false when there is none.
bool clickDialogButton(QWidget* dialog, const QString& caption);
// Reads what a box shows.
SeenDialog describeDialog(QWidget* dialog);

// An answer that presses the button with this caption. A box without it fails the test
// and is closed with Esc, so that a run still comes to its end.
std::function<void(QWidget*)> press(const QString& caption);

// One answer of a list: a caption, pressed as press() does; "<Esc>", "<Enter>" or
// "<Close>", done in the box as the script does them; or an action on the box.
using BoxAnswer = std::variant<QString, std::function<void(QWidget*)>>;
// Adds the answers in turn.
DialogScript& pressInTurn(DialogScript& script, const QList<BoxAnswer>& answers);
