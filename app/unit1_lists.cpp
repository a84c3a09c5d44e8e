// Folder list, reference text, candidate list and scan modes.
#include "app/run/scan_mode.h"
#include "app/unit1.h"

#include "platform/widgets/action.h"
#include "platform/widgets/directory_edit.h"
#include "platform/files/file_identity.h"
#include "platform/widgets/file_list_box.h"
#include "platform/text/file_text.h"
#include "platform/files/folder_listing.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"

void TForm1::JvDirectoryEdit1Change() {
    // Both lists take the field's folder even when it is missing: they then list nothing,
    // rather than go on showing another folder, which a run would take for this one.
    const QString folder = JvDirectoryEdit1->directory();
    JvFileListBox1->setDirectory(folder);
    JvFileListBox2->setDirectory(folder);
    if (!folder.isEmpty())
        platform::requireFolder(folder);
}

// The folder list's mask is the field's text followed by '*', so typing "Fac" gives the mask
// "Fac*".
void TForm1::Edit1Change() { JvFileListBox1->setMask(Edit1->text() + QLatin1Char('*')); }

void TForm1::Button2Click() { Edit1->setText(QString()); }

// The text pane is loaded before the candidate list is rebuilt for the new selection. Panel 0 then
// shows how many files the folder list holds.
void TForm1::JvFileListBox1Change() {
    CHARGE1->execute();
    CHARGE2->execute();
    StatusBar1->setPanelText(0, QString::number(JvFileListBox1->count()));
}

void TForm1::Raffraichirlaliste2Click() {
    JvFileListBox1->refill();
    StatusBar1->setPanelText(2, QStringLiteral("0"));
    StatusBar1->setPanelText(3, QStringLiteral("0"));
}

void TForm1::FormShow() {
    JvFileListBox1->setMask(Edit1->text() + QLatin1Char('*'));
    // With an empty list nothing is selected, so the text pane and the candidate list keep what
    // they showed before.
    if (JvFileListBox1->count() == 0)
        return;
    JvFileListBox1->setItemIndex(0);
    CHARGE1->execute();
    CHARGE2->execute();
}

void TForm1::CHARGE1Execute() {
    const QString path = JvFileListBox1->fileName();
    // A path that is not a regular file, such as a folder or a missing file, leaves the pane's
    // text as it was.
    if (!platform::isRegularFile(path))
        return;
    Memo1->setText(platform::readFileText(path));
}

// Returns the part after the last '/': "/m/Facture 12.eml" gives "Facture 12.eml". A path with no
// '/' gives lastIndexOf -1, so mid(0) returns the whole path.
QString TForm1::referenceName() const {
    const QString path = JvFileListBox1->fileName();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void TForm1::CHARGE2Execute() {
    const QString reference = referenceName();
    // With no reference name, the candidate list keeps its current mask and entries.
    if (reference.isEmpty())
        return;
    JvFileListBox2->setMask(candidateMask(reference, RadioGroup1->itemIndex()));
    JvFileListBox2->refill();
    // Walking from the end keeps the rows still to be checked in place when one is deleted. Every
    // entry equal to the reference goes, so a file is never listed as its own candidate.
    for (int i = JvFileListBox2->count() - 1; i >= 0; --i) {
        if (JvFileListBox2->item(i) == reference) {
            JvFileListBox2->setItemIndex(i);
            JvFileListBox2->deleteSelected();
        }
    }
}

void TForm1::RadioGroup1Click() { CHARGE2->execute(); }

void TForm1::JvFileListBox2Change() {
    StatusBar1->setPanelText(1, QString::number(JvFileListBox2->count()));
}

// The clicked candidate's text replaces the reference's text in the same pane.
void TForm1::JvFileListBox2Click() { Memo1->setText(platform::readFileText(JvFileListBox2->fileName())); }
