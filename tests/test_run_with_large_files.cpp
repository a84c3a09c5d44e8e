// A comparison run on the real window over a folder holding files of several gigabytes:
// a stop typed while they are being read ends the run without reading them through.
#include "app/unit1.h"
#include "platform/widgets/sorted_list_box.h"
#include "tests/support/dialog_script.h"
#include "tests/support/process_reads.h"
#include "tests/support/run_boxes.h"
#include "tests/support/run_fixture.h"
#include "tests/support/special_files.h"
#include "tests/support/window_fixture.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

using LargeFilesRunTest = RunTest;

TEST_F(LargeFilesRunTest, EscWhileLargeFilesAreReadEndsTheRunWithItsReport) {
    // c's pass comes first; a and b are duplicates that a whole run would find.
    folder.writeFiles({{"a.eml", "Bonjour"}, {"b.eml", "BONJOUR"}, {"c.eml", "Autre chose"}});
    // Far more than is read before the Esc below.
    constexpr qint64 kSize = qint64(4) << 30;
    const QStringList large = {makeSparseFile(folder, "archive-1.mbox", kSize),
                               makeSparseFile(folder, "archive-2.mbox", kSize)};
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));

    // The window's turns during the run: Esc is typed at the first one that finds both
    // large files being read.
    bool typed = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!typed && readOffsetIn(large[0]) > 0 && readOffsetIn(large[1]) > 0) {
            typed = true;
            typeEscape(window.form());
        }
    });
    watcher.start(1);
    const qint64 readBefore = bytesReadSoFar();
    DialogScript script;
    ASSERT_TRUE(runWith(window.form(), script, {"OK"}));
    watcher.stop();

    ASSERT_TRUE(typed) << "the window had no turn while the large files were read";
    EXPECT_LT(bytesReadSoFar() - readBefore, kSize) << "a large file was read whole";
    // The report follows the first pass: no pass of a large file showed its load error.
    ASSERT_EQ(script.seen().size(), 2u);
    const QStringList report = reportLines(script.seen()[1]);
    EXPECT_TRUE(report[0].startsWith("5 fichiers analysés en ")) << report[0].toStdString();
    EXPECT_EQ(report.value(2), duplicatesLine(0));
    EXPECT_TRUE(window->ListBox1->names().isEmpty());
    EXPECT_EQ(filesIn(folder), (QStringList{"a.eml", "archive-1.mbox", "archive-2.mbox", "b.eml", "c.eml"}));
}

}  // namespace
