/*
 * Wraps the platform message dialog to show an OK-only notice, or to ask an OK/Cancel question and
 * report the answer as a bool.
 */
#include "krel/krel_dialogs.h"

using namespace platform;

void ShowInfo(QString message) { MessageDlg(message, mtInformation, {mbOK}); }

bool AskConfirm(QString message, TMsgDlgType type) {
    return MessageDlg(message, type, {mbOK, mbCancel}, mbOK) == mrOk;
}
