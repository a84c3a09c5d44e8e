/*
 * Runs a comparison on the real TForm1: runSettings builds the OPTIONS/ settings, runWith queues
 * OK for the start question ahead of the test's answers, clicks Button1, then checks that the
 * script was used up exactly. RunEventInterval sets ComparisonRun's event interval and puts back
 * the default when destroyed; RunTest calls testTrashFolder() in SetUp, before the test body.
 */
#include "tests/support/run_fixture.h"

#include "app/run/comparison_run.h"
#include "platform/widgets/text_pane.h"
#include "tests/support/active_window.h"
#include "tests/support/test_trash.h"

#include <QPushButton>
#include <QTest>

QMap<QString, QString> runSettings(int scanMode, bool automatic, const QString& mask) {
    // Mode as a decimal number, automatic as "1" or "0".
    return {{"OPTIONS/MASQUE", mask},
            {"OPTIONS/MODE", QString::number(scanMode)},
            {"OPTIONS/AUTO", automatic ? "1" : "0"}};
}

void clickRun(TForm1& form) { QTest::mouseClick(form.Button1, Qt::LeftButton); }

::testing::AssertionResult runWith(TForm1& form, DialogScript& script, const QList<BoxAnswer>& answers) {
    pressInTurn(script, QList<BoxAnswer>{QStringLiteral("OK")} + answers);
    clickRun(form);
    // Checked as soon as the click returns, with no wait, so every answer must have been used
    // during the click.
    if (!script.finished())
        return ::testing::AssertionFailure() << "boxes left unanswered";
    // Boxes past the answers were escaped by the script and count as a failure here.
    if (script.unexpected() != 0)
        return ::testing::AssertionFailure() << script.unexpected() << " boxes beyond the answers";
    return ::testing::AssertionSuccess();
}

void typeEscape(TForm1& form) {
    // Memo2 gets the focus in the active window, so the key reaches the form.
    ASSERT_TRUE(makeActive(form));
    form.Memo2->setFocus();
    QTest::keyClick(form.Memo2, Qt::Key_Escape);
}

RunEventInterval::RunEventInterval(qint64 milliseconds) { ComparisonRun::setEventInterval(milliseconds); }

// Puts back kDefaultEventInterval, not the value in force before, so nested objects do not restore
// one another.
RunEventInterval::~RunEventInterval() { ComparisonRun::setEventInterval(ComparisonRun::kDefaultEventInterval); }

void RunTest::SetUp() { testTrashFolder(); }
