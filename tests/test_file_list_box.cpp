/*
 * Drives FileListBox, a list of the file names in one folder that match a mask, through its public
 * calls and simulated mouse and keyboard input. setDirectory, setMask and refill rebuild the list.
 * onClick and onChange report user selections, and ShownList records them in a log that take
 * drains. The tests pin down when change events fire, how masks and errors behave, and how
 * read-only mode, keys and row layout work.
 */
#include "platform/app_error.h"
#include "platform/widgets/file_list_box.h"
#include "platform/files/folder_listing.h"
#include "tests/support/active_window.h"
#include "tests/support/dialog_script.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A folder list on screen whose events are written into a log.
class ShownList {
public:
    // Each handler appends to the log, and the change entry records the index at the moment it
    // fires. makeActive must succeed so that simulated clicks and keys reach the box.
    explicit ShownList(const QString& folder, bool showIcons = false) : box(showIcons) {
        box.resize(240, 300);
        box.setDirectory(folder);
        box.onClick = [this] { log << "click"; };
        box.onChange = [this] { log << QStringLiteral("change %1").arg(box.itemIndex()); };
        box.show();
        EXPECT_TRUE(makeActive(box));
    }

    // Returns the log and empties it, so each check sees only the events since the previous take.
    QStringList take() { return std::exchange(log, {}); }

    // Clicks the centre of the row's rectangle in the viewport, where the view takes mouse input.
    void click(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(box.viewport(), Qt::LeftButton, modifiers,
                          box.visualRect(box.model()->index(row, 0)).center());
    }

    FileListBox box;
    QStringList log;
};

// The working folder is set to a full folder while the box is built. The box must still start with
// no directory, so it does not default to the current folder.
TEST(FileListBox, StartsOnNoFolderAndListsNothingUntilGivenOne) {
    const TempFolder folder = folderOf({"b.txt", "README", ".hidden"});
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    FileListBox box(false);
    QDir::setCurrent(previous);
    EXPECT_EQ(box.directory(), QString());
    EXPECT_EQ(box.mask(), "*");
    EXPECT_EQ(box.items(), QStringList());
    // A refill with no folder set still lists nothing rather than reading the working folder.
    box.refill();
    EXPECT_EQ(box.items(), QStringList());

    box.setDirectory(folder.path());
    // The hidden file is left out, and names sort without regard to case, so b.txt comes before
    // README.
    EXPECT_EQ(box.items(), (QStringList{"b.txt", "README"}));
}

// Masks are semicolon-separated wildcard alternatives matched without regard to case. For example,
// x;y* keeps x, y.txt and Yes. *.** keeps only names holding a dot, so x, Yes and README drop out.
// * still hides the dot file .y.
TEST(FileListBox, FiltersByTheMaskInNameOrder) {
    const TempFolder folder = folderOf({"x", "xy.txt", "y.txt", "Yes", "README", "Abc.eml", "abd.txt", ".y"});
    const struct {
        const char* mask;
        QStringList items;
    } cases[] = {
        {"*", {"Abc.eml", "abd.txt", "README", "x", "xy.txt", "y.txt", "Yes"}},
        {"*.**", {"Abc.eml", "abd.txt", "xy.txt", "y.txt"}},
        {"x;y*", {"x", "y.txt", "Yes"}},
        {"ab*", {"Abc.eml", "abd.txt"}},
        {"?", {"x"}},
        {"none*", {}},
    };
    FileListBox box(false);
    box.setDirectory(folder.path());
    for (const auto& c : cases) {
        box.setMask(QString::fromUtf8(c.mask));
        EXPECT_EQ(box.items(), c.items) << c.mask;
        EXPECT_EQ(box.count(), c.items.size()) << c.mask;
        // Every new mask clears the selection.
        EXPECT_EQ(box.itemIndex(), -1) << c.mask;
    }
}

TEST(FileListBox, RaisesTheChangeEventOncePerRefill) {
    const TempFolder folder = folderOf({"a.txt", "b.txt"});
    FileListBox box(false);
    int changes = 0;
    box.onChange = [&] { ++changes; };
    const auto changesOf = [&](const std::function<void()>& step) {
        changes = 0;
        step();
        return changes;
    };

    // Moving to another folder raises two change events, while reloading the same folder raises
    // one.
    EXPECT_EQ(changesOf([&] { box.setDirectory(folder.path()); }), 2) << "another folder";
    EXPECT_EQ(changesOf([&] { box.setDirectory(folder.path()); }), 1) << "the same folder";
    // An empty path is ignored: no event, and the previous folder stays set.
    EXPECT_EQ(changesOf([&] { box.setDirectory(QString()); }), 0) << "an empty path";
    EXPECT_EQ(box.directory(), folder.path());
    EXPECT_EQ(changesOf([&] { box.setMask("a*"); }), 1) << "another mask";
    EXPECT_EQ(changesOf([&] { box.setMask("a*"); }), 0) << "the same mask";
    // The same mask again refills nothing, but a mask differing only in letter case counts as new.
    EXPECT_EQ(changesOf([&] { box.setMask("A*"); }), 1) << "a mask differing in case only";

    folder.write("a2.txt", "x");
    // refill rereads the folder, so a file written after setDirectory appears.
    EXPECT_EQ(changesOf([&] { box.refill(); }), 1);
    EXPECT_EQ(box.items(), (QStringList{"a.txt", "a2.txt"}));
}

TEST(FileListBox, ABlankAlternativeLeavesTheListEmptyWithoutChangeEvent) {
    const TempFolder folder = folderOf({"a.txt", "b.txt"});
    FileListBox box(false);
    box.setDirectory(folder.path());
    int changes = 0;
    box.onChange = [&] { ++changes; };

    // A leading semicolon and a doubled semicolon both leave an empty alternative.
    for (const char* mask : {";a*", "a;;b*"}) {
        try {
            box.setMask(mask);
            ADD_FAILURE() << "no error for " << mask;
        } catch (const EListError& error) {
            // The blank alternative is rejected by a throw from setMask. The mask is still stored
            // and the list is emptied, but no change event fires, and each later refill throws
            // again.
            EXPECT_EQ(error.message(), "Search string cannot be blank");
        }
        EXPECT_EQ(box.mask(), mask);
        EXPECT_EQ(box.count(), 0) << mask;
    }
    EXPECT_THROW(box.refill(), EListError);
    EXPECT_EQ(changes, 0);

    // With no listable file nothing is tested.
    const TempFolder empty = folderOf({".hidden"});
    // The empty alternative is only an error once a name is tested, so a folder with nothing
    // listable refills without a throw and raises the usual two events.
    EXPECT_NO_THROW(box.setDirectory(empty.path()));
    EXPECT_EQ(changes, 2);
}

TEST(FileListBox, BusyCursorEndsWithAFailedRefill) {
    QStringList names;
    for (int i = 0; i < 101; ++i)
        names << QStringLiteral("f%1.txt").arg(i);
    const TempFolder folder = folderOf(names);
    FileListBox box(false);
    box.setDirectory(folder.path());
    EXPECT_EQ(box.count(), 101);
    // Even when a refill of many files fails by throwing, it must leave no application override
    // cursor behind.
    EXPECT_THROW(box.setMask(";x"), EListError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FileListBox, AMissingFolderIsTakenAndListsNothing) {
    const TempFolder folder = folderOf({"a.txt", "b.txt"});
    // Both a path that does not exist and a path naming a plain file are accepted as the
    // directory.
    for (const QString& path : {folder.filePath("missing"), folder.filePath("a.txt")}) {
        FileListBox box(false);
        box.setDirectory(folder.path());
        box.setItemIndex(0);
        int changes = 0;
        box.onChange = [&] { ++changes; };

        EXPECT_NO_THROW(box.setDirectory(path)) << path.toStdString();
        EXPECT_EQ(box.directory(), path);
        EXPECT_EQ(box.items(), QStringList()) << path.toStdString();
        EXPECT_EQ(box.itemIndex(), -1);
        EXPECT_EQ(box.fileName(), QString());
        // Such a path clears the list and the selection, and raises the same two events as any new
        // folder.
        EXPECT_EQ(changes, 2);
    }
}

TEST(FileListBox, AFolderGoneSinceItWasSetRefillsEmpty) {
    const TempFolder folder = folderOf({"sub/a.txt"});
    FileListBox box(false);
    box.setDirectory(folder.filePath("sub"));
    EXPECT_EQ(box.count(), 1);
    ASSERT_TRUE(QDir(folder.filePath("sub")).removeRecursively());
    int changes = 0;
    box.onChange = [&] { ++changes; };
    // A folder removed after it was set refills to an empty list with one change event instead of
    // an error.
    EXPECT_NO_THROW(box.refill());
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(changes, 1);
}

// Every user selection raises click. change follows only when the row differs from the one the
// last change event reported. Selection by code raises nothing and does not update that remembered
// row.
TEST(FileListBox, UserSelectionRaisesClickThenChangeOnlyForANewSelection) {
    const TempFolder folder = folderOf({"a.txt", "b.txt", "c.txt", "d.txt"});
    ShownList list(folder.path());

    list.click(1);
    EXPECT_EQ(list.take(), (QStringList{"click", "change 1"}));
    list.click(1);
    EXPECT_EQ(list.take(), QStringList{"click"}) << "the same item again";
    QTest::keyClick(&list.box, Qt::Key_Down);
    EXPECT_EQ(list.take(), (QStringList{"click", "change 2"}));
    QTest::keyClick(&list.box, Qt::Key_Up);
    EXPECT_EQ(list.take(), (QStringList{"click", "change 1"}));

    // Code selects item 3: no event, and item 1 stays the selection of the last change.
    list.box.setItemIndex(3);
    EXPECT_EQ(list.box.itemIndex(), 3);
    list.click(1);
    // Row 1 was the last row reported, so clicking it after code moved to 3 gives no change.
    EXPECT_EQ(list.take(), QStringList{"click"});
    list.box.setItemIndex(3);
    list.click(3);
    EXPECT_EQ(list.take(), (QStringList{"click", "change 3"})) << "the item that code selected";
    list.box.setItemIndex(0);
    list.click(2);
    EXPECT_EQ(list.take(), (QStringList{"click", "change 2"}));

    // After a refill nothing counts as selected.
    list.box.refill();
    // A refill reports -1 and forgets the remembered row, so clicking row 2 again is a new
    // selection.
    EXPECT_EQ(list.take(), QStringList{"change -1"});
    list.click(2);
    EXPECT_EQ(list.take(), (QStringList{"click", "change 2"}));
}

TEST(FileListBox, KeyboardStartsFromTheFirstItemAndFindsTypedNames) {
    const TempFolder folder = folderOf({"alpha.txt", "beta.txt", "gamma.txt"});
    ShownList list(folder.path());
    list.box.setFocus();
    // With nothing current, Down selects the first row, and Up from there does nothing.
    QTest::keyClick(&list.box, Qt::Key_Down);
    EXPECT_EQ(list.take(), (QStringList{"click", "change 0"}));
    QTest::keyClick(&list.box, Qt::Key_Up);
    EXPECT_EQ(list.take(), QStringList{}) << "no item above the first";
    // Typed letters search names by prefix, so ga lands on gamma.txt.
    QTest::keyClicks(&list.box, "ga");
    EXPECT_EQ(list.take(), (QStringList{"click", "change 2"}));
    EXPECT_EQ(list.box.itemIndex(), 2);
}

TEST(FileListBox, BehavesAsAListForKeysFocusAndRows) {
    const TempFolder folder = folderOf({"a.txt", "b.txt", "c.txt"});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new FileListBox(true);
    auto* next = new QLineEdit;
    layout->addWidget(box);
    layout->addWidget(next);
    box->setDirectory(folder.path());
    window.show();
    ASSERT_TRUE(makeActive(window));
    box->setFocus();
    box->setItemIndex(1);

    // Home and End jump to the ends; Right does not move; Tab leaves for the next widget instead
    // of moving within the list.
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(box->itemIndex(), 2);
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(box->itemIndex(), 0);
    QTest::keyClick(box, Qt::Key_Right);
    EXPECT_EQ(box->itemIndex(), 0);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus()) << "Tab leaves the list";
    EXPECT_EQ(box->itemIndex(), 0);

    // One row a name, the whole width, a line of text (and the icon) high.
    const QRect first = box->visualRect(box->model()->index(0, 0));
    const QRect second = box->visualRect(box->model()->index(1, 0));
    EXPECT_EQ(box->model()->columnCount(), 1);
    // Rows are at least one text line high and at least 16 pixels for the icon. They follow with
    // no gap and fill the viewport width in a single column.
    EXPECT_GE(first.height(), std::max(box->fontMetrics().height(), 16));
    EXPECT_EQ(second.top(), first.bottom() + 1);
    EXPECT_EQ(first.width(), box->viewport()->width());
}

TEST(FileListBox, NothingDeselectsTheSelectedItem) {
    const TempFolder folder = folderOf({"a.txt", "b.txt"});
    ShownList list(folder.path());
    list.click(0);
    list.take();
    // A control-click on the selected row keeps it selected and logs only a click, since the row
    // is unchanged.
    list.click(0, Qt::ControlModifier);
    EXPECT_EQ(list.box.itemIndex(), 0);
    // A click in the empty space below the rows, a right-click on another row, and control-space
    // all leave the selection as it was.
    QTest::mouseClick(list.box.viewport(), Qt::LeftButton, {}, QPoint(10, list.box.viewport()->height() - 5));
    QTest::mouseClick(list.box.viewport(), Qt::RightButton, {}, list.box.visualRect(list.box.model()->index(1, 0)).center());
    QTest::keyClick(&list.box, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list.box.itemIndex(), 0);
    EXPECT_EQ(list.take(), QStringList{"click"}) << "only the control-click on the item";
}

TEST(FileListBox, ReadOnlyTakesNoSelectionFromTheUserYetFromCode) {
    const TempFolder folder = folderOf({"alpha.txt", "beta.txt", "gamma.txt", "delta.txt"});
    ShownList list(folder.path());
    QWidget* const viewport = list.box.viewport();
    const auto centreOf = [&](int row) { return list.box.visualRect(list.box.model()->index(row, 0)).center(); };
    list.click(1);
    list.take();
    list.box.setReadOnly(true);
    EXPECT_TRUE(list.box.isReadOnly());

    // In read-only mode, clicks, a double-click, a drag, navigation keys and typed or searched
    // text move neither the item index nor the current index, and no events fire.
    list.click(1);
    list.click(3);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, centreOf(2));
    QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(0));
    QTest::mouseMove(viewport, centreOf(3));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(3));
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown})
        QTest::keyClick(&list.box, key);
    QTest::keyClicks(&list.box, "ga");
    list.box.keyboardSearch("ga");  // as an input method gives it
    EXPECT_EQ(list.box.itemIndex(), 1);
    EXPECT_EQ(list.box.currentIndex().row(), 1);
    EXPECT_EQ(list.take(), QStringList{});

    // Code still selects while read-only. Once editing is restored, Up from row 3 behaves
    // normally.
    list.box.setItemIndex(3);
    EXPECT_EQ(list.box.itemIndex(), 3) << "code still selects";
    list.box.setReadOnly(false);
    QTest::keyClick(&list.box, Qt::Key_Up);
    EXPECT_EQ(list.take(), (QStringList{"click", "change 2"}));
}

TEST(FileListBox, AnErrorInAHandlerIsShownAndGoesNoFurther) {
    const TempFolder folder = folderOf({"a.txt", "b.txt"});
    ShownList list(folder.path());
    list.box.onClick = [] { throw EFOpenError("Impossible d'ouvrir le fichier"); };
    DialogScript script;
    // DialogScript answers the dialog the handler error raises, and seen records what was shown.
    script.then("OK");
    list.click(1);
    ASSERT_EQ(script.seen().size(), 1u);
    // The shown message gains a trailing full stop. onChange is skipped, yet the clicked row stays
    // selected.
    EXPECT_EQ(script.seen().front().message, "Impossible d'ouvrir le fichier.");
    EXPECT_EQ(list.take(), QStringList{}) << "the change handler does not run";
    EXPECT_EQ(list.box.itemIndex(), 1);
}

TEST(FileListBox, FileNameJoinsFolderAndSelectedItem) {
    const TempFolder folder = folderOf({"a b.txt", "c.eml"});
    FileListBox box(false);
    // With or without a trailing slash on the folder, fileName joins folder and item with exactly
    // one slash.
    for (const QString& directory : {folder.path(), folder.path() + "/"}) {
        box.setDirectory(directory);
        EXPECT_EQ(box.fileName(), QString());
        box.setItemIndex(1);
        EXPECT_EQ(box.fileName(), folder.path() + "/c.eml");
        box.setItemIndex(0);
        EXPECT_EQ(box.fileName(), folder.path() + "/a b.txt");
    }
    // An index past the end clears the selection instead of failing. item() throws EListError for
    // any row outside 0 to count - 1.
    box.setItemIndex(5);
    EXPECT_EQ(box.itemIndex(), -1);
    EXPECT_EQ(box.fileName(), QString());
    EXPECT_EQ(box.item(1), "c.eml");
    EXPECT_THROW(box.item(2), EListError);
    EXPECT_THROW(box.item(-1), EListError);
}

TEST(FileListBox, DeleteSelectedRemovesTheItemQuietly) {
    const TempFolder folder = folderOf({"a.txt", "b.txt", "c.txt"});
    ShownList list(folder.path());
    // With nothing selected, deleteSelected does nothing.
    list.box.deleteSelected();
    EXPECT_EQ(list.box.count(), 3) << "nothing selected";
    list.box.setItemIndex(1);
    list.box.deleteSelected();
    EXPECT_EQ(list.box.items(), (QStringList{"a.txt", "c.txt"}));
    EXPECT_EQ(list.box.itemIndex(), -1);
    EXPECT_EQ(list.box.fileName(), QString());
    // The row goes from the list only, the selection clears, no event fires, and the file stays on
    // disk.
    EXPECT_EQ(list.take(), QStringList{});
    EXPECT_EQ(listFolderFiles(folder.path()).size(), 3) << "the files stay";
}

TEST(FileListBox, OnlyTheFolderListShowsIcons) {
    const TempFolder folder = folderOf({"a.txt", "b.eml", "README"});
    for (const bool showIcons : {true, false}) {
        FileListBox box(showIcons);
        box.setDirectory(folder.path());
        for (int row = 0; row < box.count(); ++row) {
            const QVariant icon = box.model()->index(row, 0).data(Qt::DecorationRole);
            // A row carries an icon exactly when the box was built with showIcons true.
            EXPECT_EQ(!icon.value<QIcon>().isNull(), showIcons) << row;
        }
    }
}

}  // namespace
