/*
 * Builds and runs a modal message box: an optional standard icon beside the message, then a
 * right-aligned row of buttons in the fixed order of buttonKinds. The message's CRLF, CR or LF
 * breaks become lines, and its "&" marks become underlines. Its widest line sets the label's
 * minimum width, up to half of the primary screen's available width. MessageDlg maps a message
 * type to a title and an icon. showMessageBox runs an optional hook before each box, then returns
 * the clicked button's result, or mrCancel when the title bar closes the box.
 */
#include "platform/widgets/message_dialog.h"

#include "platform/widgets/application_title.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

namespace {

// Ties a button kind to its caption and to the value exec returns when that button is clicked.
struct ButtonKind {
    TMsgDlgBtn button;
    const char* caption;
    int result;
};

// The order the buttons always take, left to right.
constexpr ButtonKind buttonKinds[] = {
    {mbYes, "&Oui", mrYes},
    {mbNo, "&Non", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Annuler", mrCancel},
    {mbClose, "Fer&mer", mrClose},
};

// The name is stored in the dialog's iconName property next to its message; None gives "none".
QString iconName(DialogIcon icon) {
    switch (icon) {
    case DialogIcon::Warning: return QStringLiteral("warning");
    case DialogIcon::Error: return QStringLiteral("error");
    case DialogIcon::Information: return QStringLiteral("information");
    case DialogIcon::Question: return QStringLiteral("question");
    case DialogIcon::None: break;
    }
    return QStringLiteral("none");
}

// None yields a null icon, but the constructor skips the icon label for None and never asks for
// it.
QIcon standardIcon(DialogIcon icon, QStyle* style) {
    switch (icon) {
    case DialogIcon::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case DialogIcon::Error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case DialogIcon::Information: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case DialogIcon::Question: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case DialogIcon::None: break;
    }
    return {};
}

// CRLF is replaced first so that it makes one break, not two: "a\r\nb" becomes "a\nb", while a
// lone CR still ends a line.
QStringList messageLines(const QString& message) {
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text.split(QChar('\n'));
}

// One line with its "&" marks applied: "&&" shows one "&", "&x" underlines x.
QString lineAsHtml(const QString& line) {
    QString html;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QChar('&')) {
            html += QString(line[i]).toHtmlEscaped();
        } else if (i + 1 < line.size()) {
            ++i;
            const QString next = QString(line[i]).toHtmlEscaped();
            html += line[i] == QChar('&') ? next : QStringLiteral("<u>") + next + QStringLiteral("</u>");
        }
    }
    return html;
}

// Follows the same "&" rules as lineAsHtml, without markup, so the width measured is that of the
// text shown: "&&x" gives "&x", and a trailing "&" vanishes.
QString lineAsPlainText(const QString& line) {
    QString text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QChar('&'))
            ++i;
        if (i < line.size())
            text += line[i];
    }
    return text;
}

QString messageAsHtml(const QString& message) {
    QStringList lines;
    for (const QString& line : messageLines(message))
        lines << lineAsHtml(line);
    // pre-wrap keeps runs of spaces as typed while still wrapping long lines.
    return QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">") + lines.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

// The widest line in pixels, measured without its "&" marks; 0 for an empty message.
int widestLine(const QString& message, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& line : messageLines(message))
        widest = std::max(widest, metrics.horizontalAdvance(lineAsPlainText(line)));
    return widest;
}

TMsgDlgBtn chosenDefault(const TMsgDlgButtons& buttons, std::optional<TMsgDlgBtn> asked) {
    if (asked && buttons.contains(*asked))
        return *asked;
    if (buttons.contains(mbOK))
        return mbOK;
    if (buttons.contains(mbYes))
        return mbYes;
    // Neither: the leftmost button, the first to take the focus.
    for (const ButtonKind& kind : buttonKinds)
        if (buttons.contains(kind.button))
            return kind.button;
    // Reached only with no buttons at all: mbOK is returned, but no button is created, so none
    // becomes the default.
    return mbOK;
}

// The first of Cancel, No and OK present among the buttons is the one Escape clicks; with none of
// them, Escape does nothing.
std::optional<TMsgDlgBtn> escapeButtonOf(const TMsgDlgButtons& buttons) {
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (buttons.contains(b))
            return b;
    return std::nullopt;
}

class MessageBoxDialog : public QDialog {
public:
    MessageBoxDialog(QWidget* owner, const QString& title, DialogIcon icon, const QString& message,
                     const TMsgDlgButtons& buttons, std::optional<TMsgDlgBtn> defaultButton)
        : QDialog(owner) {
        setWindowTitle(title);
        setModal(true);
        setProperty("message", message);
        setProperty("iconName", iconName(icon));

        auto* body = new QHBoxLayout;
        if (icon != DialogIcon::None) {
            auto* iconLabel = new QLabel(this);
            const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            iconLabel->setPixmap(standardIcon(icon, style()).pixmap(size, size));
            iconLabel->setAlignment(Qt::AlignTop);
            body->addWidget(iconLabel);
        }
        auto* text = new QLabel(this);
        text->setObjectName(QStringLiteral("messageLabel"));
        text->setTextFormat(Qt::RichText);
        text->setText(messageAsHtml(message));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::NoTextInteraction);
        // On a work area 1920 pixels wide, the text wraps past 960 pixels; a message whose widest
        // line is 400 pixels gets a minimum of 401, so short lines never wrap.
        const int halfScreen = screenGeometry().width() / 2;
        text->setMaximumWidth(halfScreen);
        text->setMinimumWidth(std::min(widestLine(message, text->fontMetrics()) + 1, halfScreen));
        body->addWidget(text, 1);

        auto* row = new QHBoxLayout;
        row->addStretch(1);
        const TMsgDlgBtn defaultKind = chosenDefault(buttons, defaultButton);
        const std::optional<TMsgDlgBtn> escapeKind = escapeButtonOf(buttons);
        for (const ButtonKind& kind : buttonKinds) {
            if (!buttons.contains(kind.button))
                continue;
            auto* button = new QPushButton(QString::fromUtf8(kind.caption), this);
            const int result = kind.result;
            // done ends exec with this kind's result, for example mrNo for "&Non".
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
            row->addWidget(button);
            if (kind.button == defaultKind) {
                button->setDefault(true);
                // The default button also takes the focus, so both Enter and Space act on it.
                button->setFocus();
            }
            if (escapeKind && kind.button == *escapeKind)
                escapeButton_ = button;
        }

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(body);
        layout->addLayout(row);
        // A fixed-size constraint holds the box at its size hint, so the user cannot resize it.
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    // adjustSize runs first so that rect() holds the final size; the box is centred on the primary
    // screen's work area, not on its owner.
    void centreOnScreen() {
        adjustSize();
        const QRect screen = screenGeometry();
        move(screen.center() - rect().center());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Only a bare Escape is taken here; passed on, QDialog would call reject and answer Cancel
        // even when no Cancel button is shown.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            if (escapeButton_)
                escapeButton_->click();
            return;
        }
        QDialog::keyPressEvent(event);
    }

    // Reached by the title bar's close button: the box answers Cancel.
    void reject() override { done(mrCancel); }

private:
    static QRect screenGeometry() {
        QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen, a 1024×768 area is assumed so that the width limits and the
        // centring still have values.
        return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }

    QPushButton* escapeButton_ = nullptr;
};

// A function-local static that holds the hook; it is empty until setBeforeMessageBoxHook assigns
// one.
std::function<void()>& beforeMessageBoxHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void setBeforeMessageBoxHook(std::function<void()> hook) { beforeMessageBoxHook() = std::move(hook); }

int showMessageBox(const QString& title, DialogIcon icon, const QString& message,
                   const TMsgDlgButtons& buttons, std::optional<TMsgDlgBtn> defaultButton) {
    // The hook runs on every call, before the box is built.
    if (beforeMessageBoxHook())
        beforeMessageBoxHook()();
    // Owned by the active window so that it stays above it; on the heap, since a
    // handler run inside the box may close that window and take the box with it.
    QPointer<MessageBoxDialog> dialog =
        new MessageBoxDialog(QApplication::activeWindow(), title, icon, message, buttons, defaultButton);
    dialog->centreOnScreen();
    const int result = dialog->exec();
    // Deleting through data() gives null if the box was destroyed along with its owner during
    // exec, and deleting null does nothing.
    delete dialog.data();
    return result;
}

// mtCustom, or any type not listed, gets the application title and no icon.
int MessageDlg(const QString& message, TMsgDlgType type, const TMsgDlgButtons& buttons,
               std::optional<TMsgDlgBtn> defaultButton) {
    switch (type) {
    case mtWarning:
        return showMessageBox(QStringLiteral("Avertissement"), DialogIcon::Warning, message, buttons, defaultButton);
    case mtError:
        return showMessageBox(QStringLiteral("Erreur"), DialogIcon::Error, message, buttons, defaultButton);
    case mtInformation:
        return showMessageBox(QStringLiteral("Informations"), DialogIcon::Information, message, buttons,
                              defaultButton);
    case mtConfirmation:
        return showMessageBox(QStringLiteral("Confirmer"), DialogIcon::Question, message, buttons, defaultButton);
    case mtCustom:
        break;
    }
    return showMessageBox(applicationTitle(), DialogIcon::None, message, buttons, defaultButton);
}

}  // namespace platform
