#pragma once
// The one message box of the program: title and icon by type, French buttons in a
// fixed order, default button, Esc and close results, "&" as an accelerator mark.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbClose };
using TMsgDlgButtons = QList<TMsgDlgBtn>;

// Results, as the buttons give them.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7, mrClose = 8 };

enum class DialogIcon { None, Warning, Error, Information, Question };

// The box itself: modal, centred on the screen, buttons shown in the order
// Yes, No, OK, Cancel, Close whatever the order given. Without a default button, OK
// when present, else Yes. Esc presses Cancel when present, else No, else OK; closing
// the box by its title bar gives mrCancel. Returns the pressed button's result.
int showMessageBox(const QString& title, DialogIcon icon, const QString& message,
                   const TMsgDlgButtons& buttons,
                   std::optional<TMsgDlgBtn> defaultButton = std::nullopt);

// The box by dialog type: "Avertissement", "Erreur", "Informations", "Confirmer", and
// the application's title for mtCustom (no icon).
int MessageDlg(const QString& message, TMsgDlgType type, const TMsgDlgButtons& buttons,
               std::optional<TMsgDlgBtn> defaultButton = std::nullopt);

// Runs hook right before every box opens (nullptr: none), so that what the window
// shows behind the box is up to date.
void setBeforeMessageBoxHook(std::function<void()> hook);

}  // namespace platform
