#pragma once
#include "platform/widgets/message_dialog.h"
#include <QString>

using platform::TMsgDlgType;
using platform::mtWarning;
using platform::mtError;
using platform::mtInformation;
using platform::mtConfirmation;
using platform::mtCustom;

// An information box with one OK button.
void ShowInfo(QString message);
// A box of the given type with OK (the default) and Cancel: true exactly on OK.
bool AskConfirm(QString message, TMsgDlgType type);
