/*
 * Answers modal boxes from a test: a 5 ms timer polls for the active modal widget, records each
 * new one with describeDialog and hands it the front answer of the queue, or Esc when the queue is
 * empty. then() appends answers, pressInTurn() turns a list into them, and waitUntilFinished()
 * spins the event loop until the queue drains. handled_ keeps the last box answered, so a box
 * still open on the next tick is not answered twice; being a QPointer, it clears when that box is
 * deleted.
 */
#include "tests/support/dialog_script.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

DialogScript::DialogScript() {
    // poll runs on every timeout for as long as the script lives; the destructor stops the timer.
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(5);
}

DialogScript::~DialogScript() { timer_.stop(); }

DialogScript& DialogScript::then(const QString& answer) {
    answers_.push_back({answer, {}});
    return *this;
}

DialogScript& DialogScript::then(std::function<void(QWidget*)> action) {
    answers_.push_back({QString(), std::move(action)});
    return *this;
}

// True only when every queued answer was used; qWait keeps events and the poll timer running
// between checks.
bool DialogScript::waitUntilFinished(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!answers_.empty() && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return answers_.empty();
}

// Message and icon come from the dynamic properties "message" and "iconName", which give empty
// strings when a box does not set them.
SeenDialog describeDialog(QWidget* dialog) {
    SeenDialog d;
    d.title = dialog->windowTitle();
    d.message = dialog->property("message").toString();
    d.iconName = dialog->property("iconName").toString();
    QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    // Sorted by global x, so captions read left to right whatever the child order; with two
    // visible default buttons the rightmost one is kept.
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    for (QPushButton* b : buttons) {
        if (!b->isVisible())
            continue;
        d.buttons << b->text();
        if (b->isDefault())
            d.defaultButton = b->text();
    }
    return d;
}

bool clickDialogButton(QWidget* dialog, const QString& caption) {
    // The first button whose caption matches exactly, "&" marks included, is clicked, hidden ones
    // too.
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == caption) {
            b->click();
            return true;
        }
    }
    return false;
}

std::function<void(QWidget*)> press(const QString& caption) {
    return [caption](QWidget* box) {
        if (!clickDialogButton(box, caption)) {
            // The failure is recorded, and Esc still closes the box so the run can end.
            ADD_FAILURE() << "no button " << caption.toStdString() << " in the box: "
                          << box->property("message").toString().toStdString();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    };
}

DialogScript& pressInTurn(DialogScript& script, const QList<BoxAnswer>& answers) {
    for (const BoxAnswer& answer : answers) {
        // Captions starting with '<' are queued as text for poll to turn into keys; any other
        // caption goes through press, so a missing button fails the test.
        if (const QString* caption = std::get_if<QString>(&answer))
            caption->startsWith('<') ? script.then(*caption) : script.then(press(*caption));
        else
            script.then(std::get<std::function<void(QWidget*)>>(answer));
    }
    return script;
}

void DialogScript::poll() {
    QWidget* dialog = QApplication::activeModalWidget();
    // Skips when no box is up, when it is the box already answered and still closing, or when it
    // is not yet shown.
    if (!dialog || dialog == handled_ || !dialog->isVisible())
        return;
    handled_ = dialog;
    seen_.push_back(describeDialog(dialog));
    // A box beyond the script is counted and escaped.
    if (answers_.empty()) {
        ++unexpected_;
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    }
    Answer answer = answers_.front();
    answers_.pop_front();
    // Answer from the event loop, not from inside this timer's slot.
    QTimer::singleShot(0, dialog, [dialog, answer] {
        // An action wins over text; then the three key names; any other text is clicked as a
        // caption, and a missing one passes silently here, unlike press().
        if (answer.action)
            answer.action(dialog);
        else if (answer.text == "<Esc>")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (answer.text == "<Enter>")
            QTest::keyClick(dialog, Qt::Key_Return);
        else if (answer.text == "<Close>")
            dialog->close();
        else
            clickDialogButton(dialog, answer.text);
    });
}
