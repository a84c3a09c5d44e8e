/*
 * Tests the message-box helpers MessageDlg, ShowInfo and AskConfirm. Each test arms a DialogScript
 * with the answer before making the call that shows the box. It then checks the recorded title,
 * icon, message, button order and default button, along with the returned result. answerBox covers
 * the common case of one box and one answer. Tests that must inspect the live widget pass a
 * callback instead, which reads the widget and then clicks a button itself. shownText parses the
 * label's HTML so the ampersand-mark cases can be checked as drawn.
 */
#include "krel/krel_dialogs.h"
#include "platform/widgets/application.h"
#include "platform/widgets/message_dialog.h"
#include "tests/support/dialog_script.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Shows one box answered with one answer; returns its result and what it showed.
struct Answered {
    int result;
    SeenDialog seen;
};

// The answer is queued before show() runs because the box is modal and show() only returns once it
// closes. The two checks catch a box that never appeared and any extra box. When nothing was seen,
// an empty SeenDialog is returned, so the caller's checks fail instead of reading front() of an
// empty list.
Answered answerBox(const std::function<int()>& show, const QString& answer) {
    DialogScript script;
    script.then(answer);
    const int result = show();
    EXPECT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.unexpected(), 0);
    return {result, script.seen().empty() ? SeenDialog{} : script.seen().front()};
}

struct TypeCase {
    TMsgDlgType type;
    QString title;
    QString icon;
};

TEST(MessageDlg, TitleAndIconFollowTheType) {
    // Only the mtCustom row differs in kind: it takes the application's own title and the icon
    // name "none", while the four typed boxes have fixed French titles.
    const TypeCase cases[] = {
        {mtWarning, "Avertissement", "warning"},    {mtError, "Erreur", "error"},
        {mtInformation, "Informations", "information"}, {mtConfirmation, "Confirmer", "question"},
        {mtCustom, applicationTitle(), "none"},
    };
    for (const TypeCase& c : cases) {
        const Answered box = answerBox([&] { return MessageDlg("Bonjour", c.type, {mbOK}); }, "OK");
        EXPECT_EQ(box.seen.title, c.title);
        EXPECT_EQ(box.seen.iconName, c.icon) << c.title.toStdString();
        EXPECT_EQ(box.seen.message, "Bonjour");
    }
}

TEST(MessageDlg, ButtonsTakeTheFixedOrderAndGiveTheirResults) {
    // The buttons are passed below in reverse, yet they are expected in this order, so the box
    // fixes the order rather than the set. Each pass clicks a different label; for example i = 3
    // clicks "Annuler" and expects mrCancel.
    const QStringList order = {"&Oui", "&Non", "OK", "Annuler", "Fer&mer"};
    const int results[] = {mrYes, mrNo, mrOk, mrCancel, mrClose};
    for (int i = 0; i < order.size(); ++i) {
        const Answered box = answerBox(
            [] { return MessageDlg("Choisir", mtConfirmation, {mbClose, mbCancel, mbOK, mbNo, mbYes}); },
            order[i]);
        EXPECT_EQ(box.seen.buttons, order);
        EXPECT_EQ(box.result, results[i]) << order[i].toStdString();
    }
}

// named is the button asked to be default, and nullopt leaves the choice to MessageDlg. answer is
// either a button label or one of the key or close tokens.
struct KeyCase {
    const char* name;
    TMsgDlgButtons buttons;
    std::optional<TMsgDlgBtn> named;
    QString expectedDefault;
    QString answer;
    int result;
};

TEST(MessageDlg, DefaultButtonEscAndCloseGiveTheAgreedResults) {
    // Rules the table pins down: without a named button, OK is default whenever present, otherwise
    // Yes. Esc gives Cancel if present, else No, else OK. Closing the window gives mrCancel even
    // when there is no Cancel button.
    const KeyCase cases[] = {
        {"yes/no/cancel: Yes is default", {mbYes, mbNo, mbCancel}, std::nullopt, "&Oui", "<Enter>", mrYes},
        {"yes/no/cancel: Esc is Cancel", {mbYes, mbNo, mbCancel}, std::nullopt, "&Oui", "<Esc>", mrCancel},
        {"yes/no: Esc is No", {mbYes, mbNo}, std::nullopt, "&Oui", "<Esc>", mrNo},
        {"yes/no: close is Cancel", {mbYes, mbNo}, std::nullopt, "&Oui", "<Close>", mrCancel},
        {"yes/no: named No", {mbYes, mbNo}, mbNo, "&Non", "<Enter>", mrNo},
        {"OK before Yes", {mbYes, mbNo, mbOK}, std::nullopt, "OK", "<Enter>", mrOk},
        {"OK alone: Esc is OK", {mbOK}, std::nullopt, "OK", "<Esc>", mrOk},
        {"OK alone: close is Cancel", {mbOK}, std::nullopt, "OK", "<Close>", mrCancel},
        {"OK/cancel: named Cancel", {mbOK, mbCancel}, mbCancel, "Annuler", "<Enter>", mrCancel},
        {"OK/close: Esc is OK", {mbOK, mbClose}, std::nullopt, "OK", "<Esc>", mrOk},
    };
    for (const KeyCase& c : cases) {
        const Answered box =
            answerBox([&] { return MessageDlg("Question", mtConfirmation, c.buttons, c.named); }, c.answer);
        EXPECT_EQ(box.seen.defaultButton, c.expectedDefault) << c.name;
        EXPECT_EQ(box.result, c.result) << c.name;
    }
}

TEST(MessageDlg, DefaultButtonHasTheFocusAndTheBoxIsModal) {
    // Focus and modality are read inside the callback because they only hold while the box is up.
    // The empty and NonModal starting values make a callback that never ran fail the checks.
    QString focused;
    Qt::WindowModality modality = Qt::NonModal;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        if (QWidget* focus = dialog->focusWidget())
            focused = focus->property("text").toString();
        modality = dialog->windowModality();
        clickDialogButton(dialog, "&Non");
    });
    EXPECT_EQ(MessageDlg("Question", mtWarning, {mbYes, mbNo}, mbNo), mrNo);
    EXPECT_EQ(focused, "&Non");
    EXPECT_EQ(modality, Qt::ApplicationModal);
}

// What the box's label shows: its text as drawn and the underlined characters.
struct ShownText {
    QString plain;
    QString underlined;
};

// Finds the label by its object name and returns an empty ShownText if it is absent. Loading the
// label's text as HTML lets the checks see rendered characters, not markup. Underlined fragments
// are joined in order, so "&Fichier" gives plain "Fichier" and underlined "F".
ShownText shownText(QWidget* dialog) {
    auto* label = dialog->findChild<QLabel*>("messageLabel");
    if (!label)
        return {};
    QTextDocument document;
    document.setHtml(label->text());
    ShownText shown{document.toPlainText(), {}};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontUnderline())
                shown.underlined += it.fragment().text();
    return shown;
}

struct MarkCase {
    QString message;
    QString plain;
    QString underlined;
};

TEST(MessageDlg, AmpersandMarksUnderlineAndDoubleAmpersandShowsOne) {
    const MarkCase cases[] = {
        {"Tom && Jerry", "Tom & Jerry", ""},
        {"&Fichier", "Fichier", "F"},
        {"a &<b> && c", "a <b> & c", "<"},
        {"Ligne 1\r\nLigne 2\nLigne 3", "Ligne 1\nLigne 2\nLigne 3", ""},
        {"  deux  espaces", "  deux  espaces", ""},
    };
    for (const MarkCase& c : cases) {
        ShownText shown;
        DialogScript script;
        script.then([&](QWidget* dialog) {
            shown = shownText(dialog);
            clickDialogButton(dialog, "OK");
        });
        MessageDlg(c.message, mtInformation, {mbOK});
        // The recorded message is the raw input with its marks, unlike the rendered text checked
        // next.
        EXPECT_EQ(script.seen().at(0).message, c.message);
        // Line breaks within a block come back as QChar::LineSeparator; mapping them to '\n' lets
        // the table state them plainly.
        EXPECT_EQ(shown.plain.replace(QChar::LineSeparator, '\n'), c.plain) << c.message.toStdString();
        EXPECT_EQ(shown.underlined, c.underlined) << c.message.toStdString();
    }
}

TEST(MessageDlg, LongMessageWrapsWithinHalfTheScreenAndTheBoxIsCentred) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    int labelWidth = 0;
    int labelLines = 0;
    QPoint centre;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        auto* label = dialog->findChild<QLabel*>("messageLabel");
        labelWidth = label->width();
        labelLines = label->height() / label->fontMetrics().lineSpacing();
        centre = dialog->geometry().center();
        clickDialogButton(dialog, "OK");
    });
    // 400 repetitions of "mot " make 1600 characters, far more than half a screen can hold on one
    // line. A line count above one, from height divided by line spacing, shows the text wrapped.
    // The 4-pixel tolerance on the centre allows for rounding.
    MessageDlg(QString("mot ").repeated(400), mtInformation, {mbOK});
    EXPECT_LE(labelWidth, screen.width() / 2);
    EXPECT_GT(labelLines, 1);
    EXPECT_LE((centre - screen.center()).manhattanLength(), 4);
}

TEST(ShowInfo, ShowsAnInformationBoxThatEveryWayOfClosingCloses) {
    // After each return, the absence of an active modal widget shows the box was closed and not
    // just hidden.
    for (const QString answer : {"OK", "<Enter>", "<Esc>", "<Close>"}) {
        DialogScript script;
        script.then(answer);
        ShowInfo("Terminé");
        ASSERT_EQ(script.seen().size(), 1u);
        const SeenDialog& seen = script.seen().front();
        EXPECT_EQ(seen.title, "Informations");
        EXPECT_EQ(seen.iconName, "information");
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
        EXPECT_EQ(seen.message, "Terminé");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << answer.toStdString();
    }
}

TEST(AskConfirm, TrueExactlyOnOk) {
    // Enter counts as OK because OK is the default button, as the loop also checks.
    const std::pair<QString, bool> cases[] = {
        {"OK", true}, {"<Enter>", true}, {"Annuler", false}, {"<Esc>", false}, {"<Close>", false},
    };
    for (const auto& [answer, expected] : cases) {
        DialogScript script;
        script.then(answer);
        EXPECT_EQ(AskConfirm("Comparer 3 fichiers ?", mtConfirmation), expected) << answer.toStdString();
        ASSERT_EQ(script.seen().size(), 1u);
        const SeenDialog& seen = script.seen().front();
        EXPECT_EQ(seen.title, "Confirmer");
        EXPECT_EQ(seen.iconName, "question");
        EXPECT_EQ(seen.buttons, (QStringList{"OK", "Annuler"}));
        EXPECT_EQ(seen.defaultButton, "OK");
    }
}

TEST(AskConfirm, UsesTheTypeGiven) {
    // The bool becomes 1 or 0 to fit answerBox's int result.
    const Answered box = answerBox([] { return AskConfirm("Attention", mtWarning) ? 1 : 0; }, "OK");
    EXPECT_EQ(box.result, 1);
    EXPECT_EQ(box.seen.title, "Avertissement");
    EXPECT_EQ(box.seen.iconName, "warning");
}

}  // namespace
