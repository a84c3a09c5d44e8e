// A run over a folder that no watch covers, as on a network or FUSE file system: the
// files added and removed from outside between passes are still seen by the later passes.
#include "app/unit1.h"
#include "platform/widgets/sorted_list_box.h"
#include "tests/support/dialog_script.h"
#include "tests/support/qt_printers.h"
#include "tests/support/run_boxes.h"
#include "tests/support/run_fixture.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using UnwatchedRunTest = RunTest;

TEST_F(UnwatchedRunTest, FilesAddedAndRemovedFromOutsideAreSeenByLaterPasses) {
    const ScopedEnvironment noWatch("VANTOREL_NO_FOLDER_WATCH", "1");
    // d's pass finds c. Meanwhile a goes and e comes, then c is moved or kept; b's pass
    // finds e, and no longer a.
    const struct {
        const char* what;
        QString answerAfterTheChange;
        QList<BoxAnswer> laterAnswers;
        QStringList pairs, left, moved;
    } cases[] = {
        {"c moved right after the change", "&Oui", {"&Oui", "OK"}, {"d.eml & c.eml", "b.eml & e.eml"},
         {"b.eml", "d.eml"}, {"c.eml", "e.eml"}},
        {"c kept", "&Non", {"&Non", "&Oui", "OK"}, {"d.eml & c.eml", "c.eml & d.eml", "b.eml & e.eml"},
         {"b.eml", "c.eml", "d.eml"}, {"e.eml"}},
    };
    for (const auto& c : cases) {
        const TempFolder mail = folderWith({{"a.eml", "B"}, {"b.eml", "B"}, {"c.eml", "K"}, {"d.eml", "K"}});
        OpenWindow window(mail.path(), runSettings(kEveryFile, false));
        const auto changeFolderThenAnswer = [&](QWidget* box) {
            ASSERT_TRUE(QFile::remove(mail.filePath("a.eml")));
            mail.write("e.eml", "B");
            press(c.answerAfterTheChange)(box);
        };
        DialogScript script;
        ASSERT_TRUE(runWith(window.form(), script, QList<BoxAnswer>{changeFolderThenAnswer} + c.laterAnswers)) << c.what;

        EXPECT_EQ(askedPairs(script), c.pairs) << c.what;
        EXPECT_EQ(filesIn(mail), c.left) << c.what;
        EXPECT_EQ(window->ListBox1->names(), c.moved) << c.what;
        EXPECT_EQ(reportLines(script.seen().back()).value(2), duplicatesLine(int(c.pairs.size()))) << c.what;
    }
}

}  // namespace
