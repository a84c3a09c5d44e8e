#pragma once
// A comparison run on the real window: the settings that choose how it runs, the click
// that starts it, a run whose boxes are answered in turn, and a fixture with a folder to
// run on and the test trash for its moves.
#include "app/unit1.h"
#include "tests/support/dialog_script.h"
#include "tests/support/temp_folder.h"

#include <QMap>
#include <QString>
#include <gtest/gtest.h>

constexpr int kFirstWord = 0;       // "Rapide (Nom...)": candidates share the first word
constexpr int kFirstCharacter = 1;  // "Modéré (ABC...)": candidates share the first character
constexpr int kEveryFile = 2;       // "Approfondi (...)": every file is a candidate

// The settings of a run, for OpenWindow: scan mode, automatic mode and the folder list's mask.
QMap<QString, QString> runSettings(int scanMode, bool automatic, const QString& mask = QString());

// Clicks the run button, which starts a run or asks to stop the one under way.
void clickRun(TForm1& form);

// A run started with the run button: the start question is answered OK, then each later
// box in turn with answers. Fails when an answer is left unused or a box comes beyond them.
[[nodiscard]] ::testing::AssertionResult runWith(TForm1& form, DialogScript& script, const QList<BoxAnswer>& answers);

// Types Esc in the window, as the user does while the run lets the window work.
void typeEscape(TForm1& form);

// How often a run lets the window handle its events, for the life of this object.
class RunEventInterval {
public:
    explicit RunEventInterval(qint64 milliseconds);
    ~RunEventInterval();
};

// A folder to run on; the test trash is set before the test moves anything.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override;
    TempFolder folder;
};
