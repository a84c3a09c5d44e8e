/*
 * Moves a file to the trash and, unless told to stay silent, reports a failed move in an error
 * box; the other function only opens the trash window.
 */
#include "krel/krel_win.h"

#include "platform/text/local_path.h"
#include "platform/widgets/message_dialog.h"
#include "platform/files/trash.h"

namespace {

// The message box reads "&" as an accelerator mark; a file name shows it as typed.
QString shownAsTyped(QString text) { return text.replace(QChar('&'), QStringLiteral("&&")); }

}  // namespace

bool SendToRecycleBin(QString path, RecycleBinError error) {
    const platform::TrashResult result = platform::moveToTrash(path);
    if (result.moved)
        return true;
    // Both the shown path and the reason go through shownAsTyped, so an ampersand in either
    // appears as typed.
    if (error == RecycleBinError::Shown)
        platform::MessageDlg(QStringLiteral("Impossible de placer le fichier \"%1\" dans la corbeille :\r\n%2")
                                 .arg(shownAsTyped(platform::displayPath(path)), shownAsTyped(result.reason)),
                             platform::mtError, {platform::mbOK});
    return false;
}

void OpenRecycleBin() { platform::openTrashWindow(); }
