// Window settings kept in the settings file, the close request, and the folder and
// trash commands.
#include "app/unit1.h"

#include "krel/krel_dialogs.h"
#include "krel/krel_ini.h"
#include "krel/krel_win.h"
#include "platform/widgets/action.h"
#include "platform/app_error.h"
#include "platform/text/local_file_url.h"
#include "platform/widgets/application.h"
#include "platform/widgets/bottom_split.h"
#include "platform/widgets/directory_edit.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/radio_group.h"

#include <QCheckBox>
#include <QDesktopServices>

namespace {
const QString kOptions = QStringLiteral("OPTIONS");
const QString kHeights = QStringLiteral("HAUTEUR");
}  // namespace

void TForm1::FormCreate() {
    // Each value is read right before its assignment; an assignment that changes a
    // control runs that control's handler at once, and a failure skips the later steps.
    LoadFormPlacement(this);
    JvDirectoryEdit1->setText(IniReadString(kOptions, QStringLiteral("DOSSIER"), GetAppFolder()));
    Edit1->setText(IniReadString(kOptions, QStringLiteral("MASQUE"), Edit1->text()));
    Edit1Change();  // the folder list's mask follows the field from here on
    chk_AUTO->setChecked(IniReadBool(kOptions, QStringLiteral("AUTO"), false));
    RadioGroup1->setItemIndex(IniReadInteger(kOptions, QStringLiteral("MODE"), RadioGroup1->itemIndex()));
    Splitter1->setBottomHeight(IniReadInteger(kHeights, QStringLiteral("LISTE"), Splitter1->bottomHeight()));
    Splitter2->setBottomHeight(IniReadInteger(kHeights, QStringLiteral("MEMO"), Splitter2->bottomHeight()));
    Splitter3->setBottomHeight(IniReadInteger(kHeights, QStringLiteral("DOUBLON"), Splitter3->bottomHeight()));
}

void TForm1::INI_SAVEExecute() {
    SaveFormPlacement(this);
    IniWriteString(kOptions, QStringLiteral("DOSSIER"), JvDirectoryEdit1->text());
    IniWriteString(kOptions, QStringLiteral("MASQUE"), Edit1->text());
    IniWriteBool(kOptions, QStringLiteral("AUTO"), chk_AUTO->isChecked());
    IniWriteInteger(kOptions, QStringLiteral("MODE"), RadioGroup1->itemIndex());
    IniWriteInteger(kHeights, QStringLiteral("LISTE"), Splitter1->bottomHeight());
    IniWriteInteger(kHeights, QStringLiteral("MEMO"), Splitter2->bottomHeight());
    IniWriteInteger(kHeights, QStringLiteral("DOUBLON"), Splitter3->bottomHeight());
}

void TForm1::FormClose(bool& closeAccepted) {
    if (runActive()) {
        closeAccepted = false;
        StopRequested = true;
        return;
    }
    try {
        INI_SAVE->execute();
    } catch (const platform::EIniFileException&) {
        // Settings that cannot be written (a folder the user may not write) must not keep
        // the program from ever closing: the user says whether to close without them.
        platform::showCurrentException();
        closeAccepted = AskConfirm(QStringLiteral("La configuration n'a pas pu être enregistrée. Fermer quand même ?"),
                                   mtConfirmation);
    }
}

void TForm1::Explorerdossier2Click() {
    QDesktopServices::openUrl(platform::localFileUrl(JvDirectoryEdit1->directory()));
}

void TForm1::OuvrirlacorbeilleClick() { OpenRecycleBin(); }
