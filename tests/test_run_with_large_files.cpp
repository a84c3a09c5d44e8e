// A comparison run on the real window over a folder holding files of several gigabytes:
// a stop typed while they are being read ends the run without reading them through.
#include "app/unit1.h"
#include "platform/text/file_text.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/sorted_list_box.h"
#include "tests/support/dialog_script.h"
#include "tests/support/process_reads.h"
#include "tests/support/run_boxes.h"
#include "tests/support/run_fixture.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_fixture.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using LargeFilesRunTest = RunTest;

TEST_F(LargeFilesRunTest, AStopWhileLargeFilesAreKeyedEndsTheRunWithItsReport) {
    // The worst order: c's pass comes first, and the very next files its walk meets are
    // the large ones, which the stop leaves without keys. a1 and a2 are duplicates that a
    // whole run would find.
    const struct {
        const char* how;
        std::function<void(TForm1&)> stop;
    } stops[] = {
        {"Esc", [](TForm1& form) { typeEscape(form); }},
        {"a close request", [](TForm1& form) { EXPECT_FALSE(form.close()) << "a run refuses to close"; }},
    };
    for (const auto& s : stops) {
        SCOPED_TRACE(s.how);
        const TempFolder folder = folderWith({{"a1.eml", "Bonjour"}, {"a2.eml", "BONJOUR"}, {"c.eml", "Autre chose"}});
        // Far more than is read before the stop below.
        constexpr qint64 kSize = qint64(4) << 30;
        const QStringList large = {makeSparseFile(folder, "big1.eml", kSize), makeSparseFile(folder, "big2.eml", kSize)};
        OpenWindow window(folder.path(), runSettings(kEveryFile, true));

        // The window's turns during the run: the stop comes at the first one that finds
        // both large files being read.
        bool stopped = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!stopped && readOffsetIn(large[0]) > 0 && readOffsetIn(large[1]) > 0) {
                stopped = true;
                s.stop(window.form());
            }
        });
        watcher.start(1);
        const qint64 readBefore = bytesReadSoFar();
        DialogScript script;
        ASSERT_TRUE(runWith(window.form(), script, {"OK"}));
        watcher.stop();

        ASSERT_TRUE(stopped) << "the window had no turn while the large files were read";
        EXPECT_LT(bytesReadSoFar() - readBefore, kSize) << "a large file was read whole";
        // The report follows the first pass: no large file was loaded, no error shown.
        ASSERT_EQ(script.seen().size(), 2u) << script.seen().back().message.toStdString();
        const QStringList report = reportLines(script.seen()[1]);
        EXPECT_TRUE(report[0].startsWith("5 fichiers analysés en ")) << report[0].toStdString();
        EXPECT_EQ(report.value(2), duplicatesLine(0));
        EXPECT_TRUE(window->ListBox1->names().isEmpty());
        EXPECT_EQ(filesIn(folder), (QStringList{"a1.eml", "a2.eml", "big1.eml", "big2.eml", "c.eml"}));
    }
}

TEST_F(LargeFilesRunTest, AStopAfterTheKeyingLoadsNoLargeCandidate) {
    // Esc comes once c's candidates are listed, keys read: the walk's last step meets b,
    // too large for a pane and of another text, which is then never loaded.
    folder.writeFiles({{"a.eml", "Autre chose"}, {"c.eml", "AUTRE CHOSE"}});
    makeSparseFile(folder, "b.eml", platform::kTextCapacityBytes + 1);
    const RunEventInterval everyPoint(0);
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    bool typed = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!typed && listItems(window->JvFileListBox2) == QStringList{"a.eml", "b.eml"}) {
            typed = true;
            typeEscape(window.form());
        }
    });
    watcher.start(0);
    DialogScript script;
    ASSERT_TRUE(runWith(window.form(), script, {"OK"}));
    watcher.stop();

    ASSERT_TRUE(typed);
    ASSERT_EQ(script.seen().size(), 2u) << script.seen().back().message.toStdString();
    EXPECT_EQ(reportLines(script.seen()[1]).value(2), duplicatesLine(0));
    EXPECT_EQ(filesIn(folder), (QStringList{"a.eml", "b.eml", "c.eml"}));
}

}  // namespace
