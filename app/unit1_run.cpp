// The comparison run's action and the window's key handler.
#include "app/run/comparison_run.h"
#include "app/unit1.h"

#include "krel/krel_dialogs.h"
#include "platform/widgets/file_list_box.h"

void TForm1::COMPARERExecute() {
    if (!AskConfirm(QStringLiteral("Comparer %1 fichiers ?").arg(JvFileListBox1->count()), mtConfirmation))
        return;
    if (runActive()) {
        // During a run the action only asks that run to stop.
        StopRequested = true;
        return;
    }
    run_->execute();
}

void TForm1::FormKeyPress(QChar& key) {
    if (key == QChar(27))
        StopRequested = true;
}
