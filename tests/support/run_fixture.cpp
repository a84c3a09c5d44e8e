#include "tests/support/run_fixture.h"

#include "tests/support/test_trash.h"

#include <QPushButton>
#include <QTest>

QMap<QString, QString> runSettings(int scanMode, bool automatic, const QString& mask) {
    return {{"OPTIONS/MASQUE", mask},
            {"OPTIONS/MODE", QString::number(scanMode)},
            {"OPTIONS/AUTO", automatic ? "1" : "0"}};
}

void clickRun(TForm1& form) { QTest::mouseClick(form.Button1, Qt::LeftButton); }

void RunTest::SetUp() { testTrashFolder(); }
