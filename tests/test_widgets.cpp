/*
 * Tests the widgets from platform/widgets. Each test builds a widget, wires a counting Handler
 * into its callback, and drives it either from code or through simulated mouse, key and drag
 * events, then checks the text, index or geometry along with how often the handler ran. Handler
 * failures end up in one of two places: a value set from code lets the exception reach the caller,
 * while a user's action shows it in a message box that a DialogScript answers and records. Widgets
 * are shown and activated before any simulated input, and folder browsers are answered by scripted
 * callbacks that note where they opened.
 */
#include "platform/widgets/action.h"
#include "platform/widgets/bottom_split.h"
#include "platform/widgets/caption_panel.h"
#include "platform/widgets/directory_edit.h"
#include "platform/widgets/gauge.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"
#include "platform/text/local_path.h"
#include "tests/support/active_window.h"
#include "tests/support/byte_names.h"
#include "tests/support/dialog_script.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitterHandle>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform;

namespace {

// A handler that counts its calls and, when asked, fails like a real one can.
struct Handler {
    // Counts every call, including one that throws, since the increment comes before the throw.
    int calls = 0;
    bool fail = false;
    // The returned function reaches this Handler through its pointer, so setting fail after the
    // function was handed out still takes effect, as RadioGroupTest does after SetUp.
    std::function<void()> fn() {
        return [this] {
            ++calls;
            if (fail)
                throw std::runtime_error("panne du gestionnaire");
        };
    }
};

// Simulated input needs a shown, active window. An ASSERT failure here ends only this helper, and
// the calling test carries on.
void showAndActivate(QWidget* widget) {
    widget->show();
    ASSERT_TRUE(makeActive(*widget));
}

// An answer to the folder browser: notes the folder it opened at, then cancels.
std::function<void(QWidget*)> noteStartAndCancel(QStringList& startedAt) {
    // Holds startedAt by reference, so the list must outlive the script's answers. Rejecting the
    // dialog leaves the field's text and handler count unchanged.
    return [&startedAt](QWidget* dialog) {
        auto* browser = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(browser, nullptr);
        startedAt << browser->directory().absolutePath();
        browser->reject();
    };
}

}  // namespace

// ---- MaskEdit

TEST(MaskEdit, TypingOneCharacterRaisesOneChange) {
    // The typed key goes after the starting "*.*", and each key press, Backspace included, is one
    // change.
    MaskEdit edit(QStringLiteral("*.*"));
    Handler handler;
    edit.onChange = handler.fn();
    showAndActivate(&edit);
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.text(), QStringLiteral("*.*a"));
    EXPECT_EQ(handler.calls, 1);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(handler.calls, 2);
}

TEST(MaskEdit, SetTextRaisesOnlyForAnotherText) {
    MaskEdit edit(QStringLiteral("*.*"));
    Handler handler;
    edit.onChange = handler.fn();
    // The text the edit was built with counts as no change, so only the second setText calls the
    // handler.
    edit.setText(QStringLiteral("*.*"));
    EXPECT_EQ(handler.calls, 0);
    edit.setText(QStringLiteral("a*.eml"));
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("a*.eml"));
}

TEST(MaskEdit, FailureFromCodeReachesTheCaller) {
    MaskEdit edit(QStringLiteral("*.*"));
    Handler handler;
    handler.fail = true;
    edit.onChange = handler.fn();
    // The new text is already stored when the handler throws, and the exception is not caught on
    // this path from code.
    EXPECT_THROW(edit.setText(QStringLiteral("b")), std::runtime_error);
    EXPECT_EQ(edit.text(), QStringLiteral("b"));
    EXPECT_EQ(handler.calls, 1);
}

TEST(MaskEdit, FailureFromTypingIsShownAndStops) {
    // An empty start makes the typed key give exactly "x".
    MaskEdit edit(QString{});
    Handler handler;
    handler.fail = true;
    edit.onChange = handler.fn();
    showAndActivate(&edit);
    DialogScript script;
    // Queued before the key press so the error box has an answer. The box shows the exception text
    // followed by a period, with the error icon.
    script.then(QStringLiteral("OK"));
    QTest::keyClick(&edit, Qt::Key_X);
    ASSERT_TRUE(script.waitUntilFinished());
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].message, QStringLiteral("panne du gestionnaire."));
    EXPECT_EQ(script.seen()[0].iconName, QStringLiteral("error"));
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("x"));
}

// ---- RadioGroup

class RadioGroupTest : public ::testing::Test {
protected:
    // SetUp picks choice 0 before wiring onClick, so that starting choice counts no click.
    RadioGroup group{QStringLiteral("Mode Scan"),
                     {QStringLiteral("Rapide (Nom...)"), QStringLiteral("Modéré (ABC...)"),
                      QStringLiteral("Approfondi (...)")}};
    Handler handler;
    void SetUp() override {
        group.setItemIndex(0);
        group.onClick = handler.fn();
    }
    // Counts checked buttons, proving that at most one is ever checked and that none is after
    // index -1.
    int checkedButtons() const {
        int checked = 0;
        for (int i = 0; i < group.count(); ++i)
            checked += group.button(i)->isChecked() ? 1 : 0;
        return checked;
    }
};

TEST_F(RadioGroupTest, SetItemIndexFromCode) {
    struct Case {
        int given;
        int expectedIndex;
        int expectedClicks;
    };
    // The cases share one group and run in order, so clicks add up. -5 and -1 give none, 7 is held
    // to the last index 2 for the first click, 2 again adds nothing, and 1 brings the total to 2.
    const Case cases[] = {
        {-5, -1, 0},  // below the range: no choice, no click
        {-1, -1, 0},  // already none
        {7, 2, 1},    // beyond the range: the last choice, clicked
        {2, 2, 1},    // the current choice does nothing
        {1, 1, 2},
    };
    for (const Case& c : cases) {
        group.setItemIndex(c.given);
        EXPECT_EQ(group.itemIndex(), c.expectedIndex) << "given " << c.given;
        EXPECT_EQ(handler.calls, c.expectedClicks) << "given " << c.given;
        EXPECT_EQ(checkedButtons(), c.expectedIndex < 0 ? 0 : 1) << "given " << c.given;
        if (c.expectedIndex >= 0) {
            EXPECT_TRUE(group.button(c.expectedIndex)->isChecked());
        }
    }
}

TEST_F(RadioGroupTest, FailureFromCodeReachesTheCaller) {
    handler.fail = true;
    // The index is already 2 when the handler's exception comes back.
    EXPECT_THROW(group.setItemIndex(2), std::runtime_error);
    EXPECT_EQ(group.itemIndex(), 2);
}

TEST_F(RadioGroupTest, UserPicksWithTheMouse) {
    showAndActivate(&group);
    QTest::mouseClick(group.button(0), Qt::LeftButton);
    // Clicking the choice already made raises no click.
    EXPECT_EQ(handler.calls, 0);
    QTest::mouseClick(group.button(2), Qt::LeftButton);
    EXPECT_EQ(group.itemIndex(), 2);
    EXPECT_EQ(handler.calls, 1);
}

TEST_F(RadioGroupTest, UserPicksWithTheArrowKeys) {
    showAndActivate(&group);
    group.button(0)->setFocus();
    // The Down arrow moves the check from button 0 to button 1 and counts as one pick, the same as
    // a mouse click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_EQ(handler.calls, 1);
}

TEST_F(RadioGroupTest, UserPickAfterNoChoice) {
    // Starting from no choice, the first click checks exactly one button and raises one click.
    group.setItemIndex(-1);
    showAndActivate(&group);
    QTest::mouseClick(group.button(0), Qt::LeftButton);
    EXPECT_EQ(group.itemIndex(), 0);
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(checkedButtons(), 1);
}

// ---- DirectoryEdit

TEST(DirectoryEdit, SetTextRaisesOnlyForAnotherText) {
    DirectoryEdit field;
    Handler handler;
    field.onChange = handler.fn();
    // Setting empty text on an empty field changes nothing, and the same path set twice calls
    // once. The read-only line edit means typing cannot change the text.
    field.setText(QString{});
    EXPECT_EQ(handler.calls, 0);
    field.setText(QStringLiteral("/tmp"));
    field.setText(QStringLiteral("/tmp"));
    EXPECT_EQ(handler.calls, 1);
    EXPECT_EQ(field.text(), QStringLiteral("/tmp"));
    EXPECT_TRUE(field.lineEdit()->isReadOnly());
}

TEST(DirectoryEdit, UserChoiceIsStoredWithoutTrailingSlash) {
    DirectoryEdit field;
    Handler handler;
    field.onChange = handler.fn();
    // "/tmp/" is stored as "/tmp", so choosing "/tmp" next is no change. The root "/" keeps its
    // only slash and counts as a change.
    field.userChose(QStringLiteral("/tmp/"));
    EXPECT_EQ(field.text(), QStringLiteral("/tmp"));
    EXPECT_EQ(handler.calls, 1);
    field.userChose(QStringLiteral("/tmp"));
    EXPECT_EQ(handler.calls, 1);
    field.userChose(QStringLiteral("/"));
    EXPECT_EQ(field.text(), QStringLiteral("/"));
    EXPECT_EQ(handler.calls, 2);
}

TEST(DirectoryEdit, UserChoiceFailureIsShown) {
    DirectoryEdit field;
    Handler handler;
    handler.fail = true;
    field.onChange = handler.fn();
    DialogScript script;
    script.then(QStringLiteral("OK"));
    // userChose is the user's path, so a handler failure is shown in a box rather than thrown, and
    // the text still holds the choice.
    field.userChose(QStringLiteral("/tmp"));
    ASSERT_TRUE(script.waitUntilFinished());
    EXPECT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(field.text(), QStringLiteral("/tmp"));
}

TEST(DirectoryEdit, DropGivesTheFolder) {
    TempFolder temp;
    const QString file = temp.write(QStringLiteral("boite/message.eml"), "Subject: x\n");
    const QString folder = temp.filePath(QStringLiteral("boite"));
    struct Case {
        QString dropped;
        QString expected;
    };
    // A dropped file gives the folder holding it, while a dropped folder is taken as is. Each case
    // yields a new text, so the handler count rises by one per drop.
    const Case cases[] = {{file, folder}, {temp.path(), temp.path()}};
    DirectoryEdit field;
    Handler handler;
    field.onChange = handler.fn();
    int expectedCalls = 0;
    for (const Case& c : cases) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(c.dropped)});
        // The drag-enter must be accepted before the drop. Both events are sent straight to the
        // field at the same point.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &enter);
        EXPECT_TRUE(enter.isAccepted()) << c.dropped.toStdString();
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &drop);
        EXPECT_EQ(field.text(), c.expected);
        EXPECT_EQ(handler.calls, ++expectedCalls);
    }
}

TEST(DirectoryEdit, DropOfNothingLocalIsRefused) {
    DirectoryEdit field;
    QMimeData data;
    // A URL that is not a local file is refused at drag-enter.
    data.setUrls({QUrl(QStringLiteral("https://example.org/a"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// The browse dialog opens at the field's folder, or for an empty field at the folder
// last chosen in it, else at the root; Cancel changes nothing, OK takes the folder the
// dialog stands in.
TEST(DirectoryEdit, BrowseStartsAtTheFieldAndTakesTheChoice) {
    TempFolder temp;
    temp.write(QStringLiteral("choisi/a.eml"), "a");
    const QString chosen = temp.filePath(QStringLiteral("choisi"));
    DirectoryEdit field;
    Handler handler;
    field.onChange = handler.fn();
    showAndActivate(&field);

    QStringList startedAt;
    const auto cancel = noteStartAndCancel(startedAt);
    auto choose = [&](QWidget* dialog) {
        auto* browser = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(browser, nullptr);
        browser->setDirectory(chosen);
        static_cast<QDialog*>(browser)->accept();
    };
    DialogScript script;
    // Four answers for four browse clicks, in order: cancel, cancel, choose, cancel. Only the
    // cancels note a start, so three folders are recorded.
    script.then(cancel).then(cancel).then(choose).then(cancel);

    QTest::mouseClick(field.browseButton(), Qt::LeftButton);  // empty, nothing chosen yet
    field.setText(temp.path());
    // Reset after setText so that only the browse clicks below are counted.
    handler.calls = 0;
    QTest::mouseClick(field.browseButton(), Qt::LeftButton);  // at the field's folder
    EXPECT_EQ(field.text(), temp.path());
    EXPECT_EQ(handler.calls, 0);

    QTest::mouseClick(field.browseButton(), Qt::LeftButton);
    EXPECT_EQ(field.text(), chosen);
    EXPECT_EQ(handler.calls, 1);

    // Clearing the field keeps the memory of the folder last chosen in the browser, and the next
    // browse starts there.
    field.setText(QString{});
    QTest::mouseClick(field.browseButton(), Qt::LeftButton);  // empty: the last choice
    ASSERT_TRUE(script.waitUntilFinished());
    EXPECT_EQ(startedAt, (QStringList{QStringLiteral("/"), temp.path(), chosen}));
    EXPECT_EQ(script.seen()[0].title, QStringLiteral("Sélectionner un dossier"));
}

// A folder named in Latin-1 and the UTF-8 folders that look like it: "Réunion", and the
// name that the Latin-1 byte becomes when read as UTF-8 text ("R\uFFFDunion").
class DirectoryEditNotUtf8 : public ::testing::Test {
protected:
    TempFolder temp;
    // Members are set up in declaration order, after temp, so each folder is made inside it. The
    // first two names look alike on screen but differ in bytes.
    const QString latin1 = makeByteNamedFolder(temp, "R\xe9union");
    const QString utf8 = makeByteNamedFolder(temp, "R\xc3\xa9union");
    const QString replaced = makeByteNamedFolder(temp, "R\xef\xbf\xbdunion");
};

TEST_F(DirectoryEditNotUtf8, HoldsTheFolderByItsBytesAndShowsItAsTheUserReadsIt) {
    DirectoryEdit field;
    Handler handler;
    field.onChange = handler.fn();
    field.setText(latin1);
    // text() keeps the folder's raw bytes, checked through localPath, while the line edit shows
    // the name in readable form.
    EXPECT_EQ(localPath(field.text()), localPath(temp.path()) + "/R\xe9union");
    EXPECT_EQ(field.directory(), field.text());
    EXPECT_EQ(field.lineEdit()->text(), temp.path() + QStringLiteral("/Réunion"));

    field.setText(utf8);
    // Two calls, because the two paths differ in bytes even though the line edit shows both the
    // same way.
    EXPECT_EQ(handler.calls, 2);
    EXPECT_EQ(localPath(field.text()), localPath(temp.path()) + "/R\xc3\xa9union");
    EXPECT_EQ(field.lineEdit()->text(), temp.path() + QStringLiteral("/Réunion"));
}

// Qt's dialog could only be given a folder of the same look: it starts at the nearest
// folder above.
TEST_F(DirectoryEditNotUtf8, BrowseStartsAboveTheNameThatIsNotUtf8) {
    DirectoryEdit field;
    showAndActivate(&field);
    QStringList startedAt;
    const auto cancel = noteStartAndCancel(startedAt);
    DialogScript script;
    script.then(cancel).then(cancel);
    // The second path lies under the non-UTF-8 folder, and the test never creates it. setText
    // still takes it, and both browses start at temp.path().
    for (const QString& folder : {latin1, latin1 + QStringLiteral("/courrier")}) {
        field.setText(folder);
        QTest::mouseClick(field.browseButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(script.waitUntilFinished());
    EXPECT_EQ(startedAt, (QStringList{temp.path(), temp.path()}));
    EXPECT_EQ(field.text(), latin1 + QStringLiteral("/courrier"));
}

// ---- Gauge

TEST(Gauge, PercentOfEachPass) {
    Gauge gauge;
    gauge.setMaxValue(4);
    // Percent is progress over the maximum: 3 of 4 is 75 and 1 of 4 is 25.
    const std::pair<int, int> passes[] = {{4, 100}, {3, 75}, {2, 50}, {1, 25}};
    for (auto [progress, percent] : passes) {
        gauge.setProgress(progress);
        EXPECT_EQ(gauge.percentDone(), percent) << progress;
    }
}

TEST(Gauge, ProgressHeldWithinRange) {
    Gauge gauge;
    gauge.setMaxValue(3);
    // Progress is held within 0 to the maximum, so 9 becomes 3 and -2 becomes 0. 1 of 3 gives 33,
    // rounded down. With a maximum of 0, both progress and percent read 0.
    gauge.setProgress(9);
    EXPECT_EQ(gauge.progress(), 3);
    gauge.setProgress(-2);
    EXPECT_EQ(gauge.progress(), 0);
    gauge.setProgress(1);
    EXPECT_EQ(gauge.percentDone(), 33);
    gauge.setMaxValue(0);
    EXPECT_EQ(gauge.progress(), 0);
    EXPECT_EQ(gauge.percentDone(), 0);
}

TEST(Gauge, PaintsRedFromTheLeft) {
    Gauge gauge;
    gauge.resize(200, 20);
    gauge.setMaxValue(4);
    gauge.setProgress(1);
    // At 1 of 4 the red fill spans about the left 50 of 200 pixels, so x=10 falls inside it and
    // x=190 stays white.
    const QImage image = gauge.grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 3), QColor(0xFF, 0, 0));
    EXPECT_EQ(image.pixelColor(190, 3), QColor(Qt::white));
}

// ---- BottomSplit

TEST(BottomSplit, ReportsTheHeightSetBeforeShowing) {
    // Before the split is shown, bottomHeight returns whatever was set, without limits, even 5000
    // or -3.
    BottomSplit split(new QWidget, new QWidget, 160);
    EXPECT_EQ(split.bottomHeight(), 160);
    split.setBottomHeight(5000);
    EXPECT_EQ(split.bottomHeight(), 5000);
    split.setBottomHeight(-3);
    EXPECT_EQ(split.bottomHeight(), -3);
}

TEST(BottomSplit, BottomKeepsItsHeightWhenTheWindowResizes) {
    QWidget window;
    auto* bottom = new QWidget;
    auto* split = new BottomSplit(new QWidget, bottom, 160);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    split->setBottomHeight(120);
    window.resize(300, 400);
    showAndActivate(&window);
    // With zero margins the split fills the window. Growing it from 400 to 650 leaves the bottom
    // at 120, so the extra height goes to the top pane. QTRY_COMPARE waits until the resize has
    // been handled.
    EXPECT_EQ(bottom->height(), 120);
    window.resize(300, 650);
    QTRY_COMPARE(split->height(), 650);
    EXPECT_EQ(bottom->height(), 120);
    EXPECT_EQ(split->bottomHeight(), 120);
    EXPECT_EQ(split->handleWidth(), 9);
    EXPECT_EQ(split->handle(1)->cursor().shape(), Qt::SplitVCursor);
}

class BottomSplitDrag : public ::testing::Test {
protected:
    // Kept so the tests can read the bottom pane's own height after a drag.
    QWidget* bottom = new QWidget;
    BottomSplit split{new QWidget, bottom, 160};
    void SetUp() override {
        split.resize(300, 400);
        showAndActivate(&split);
    }
    // Drags the handle by dy pixels.
    void drag(int dy) {
        // Press, two moves through a midpoint, then release on the handle, so the splitter sees a
        // real drag of dy pixels.
        QSplitterHandle* handle = split.handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(handle, grip + QPoint(0, dy / 2));
        QTest::mouseMove(handle, grip + QPoint(0, dy));
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, dy));
    }
};

TEST_F(BottomSplitDrag, DraggingSetsTheHeight) {
    // Dragging up by 40 grows the bottom from 160 to 200.
    drag(-40);
    EXPECT_EQ(split.bottomHeight(), 200);
    EXPECT_EQ(bottom->height(), 200);
}

TEST_F(BottomSplitDrag, BelowTheMinimumTheBottomSnapsShut) {
    // Dragging down by 145 would leave 160 − 145 = 15 pixels, which the splitter snaps shut to 0.
    drag(145);
    EXPECT_EQ(split.bottomHeight(), 0);
    EXPECT_EQ(split.sizes().value(1), 0);
}

// ---- Action

TEST(Action, ExecuteFromCodePassesFailureToTheCaller) {
    Action action(QStringLiteral("COMPARER"));
    Handler handler;
    handler.fail = true;
    action.onExecute = handler.fn();
    // execute() from code lets the handler's exception reach the caller, while trigger() below
    // shows it in a box.
    EXPECT_THROW(action.execute(), std::runtime_error);
    EXPECT_EQ(handler.calls, 1);
}

TEST(Action, TriggerShowsFailure) {
    Action action(QStringLiteral("COMPARER"));
    Handler handler;
    handler.fail = true;
    action.onExecute = handler.fn();
    DialogScript script;
    script.then(QStringLiteral("OK"));
    action.trigger();
    ASSERT_TRUE(script.waitUntilFinished());
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].message, QStringLiteral("panne du gestionnaire."));
    EXPECT_EQ(handler.calls, 1);
}

TEST(Action, AttachedButtonShowsTheCaptionAndRunsTheAction) {
    QPushButton button;
    Action action(QStringLiteral("COMPARER"));
    Handler handler;
    action.onExecute = handler.fn();
    action.attachButton(&button);
    EXPECT_EQ(button.text(), QStringLiteral("COMPARER"));
    showAndActivate(&button);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(handler.calls, 1);
    // Renaming the button does not change the action's text, and the button still runs the action.
    button.setText(QStringLiteral("STOP"));
    EXPECT_EQ(action.text(), QStringLiteral("COMPARER"));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(handler.calls, 2);
}

// ---- TextPane

TEST(TextPane, KeepsTheGivenTextAndShowsNulAsASymbol) {
    TextPane pane;
    // Three CRLF breaks give four blocks, the last one empty. text() returns the exact string,
    // while block 2 shows the NUL as U+2400.
    const QString text = QStringLiteral("De: a\r\nObjet: b\r\n") + QChar(u'\0') + QStringLiteral("x\r\n");
    pane.setText(text);
    EXPECT_EQ(pane.text(), text);
    EXPECT_EQ(pane.document()->blockCount(), 4);
    EXPECT_EQ(pane.document()->findBlockByNumber(2).text(), QStringLiteral("\u2400x"));
    pane.clearText();
    EXPECT_EQ(pane.text(), QString());
    EXPECT_EQ(pane.toPlainText(), QString());
}

TEST(TextPane, LongTextIsKeptWholeWhileShownInSlices) {
    TextPane pane;
    QString text;
    // Builds about a million characters. The document first holds less than the whole, and
    // QTRY_COMPARE waits for the rest to be filled in.
    for (int i = 0; text.size() < 1'000'000; ++i)
        text += QStringLiteral("ligne %1 du message\n").arg(i);
    pane.setText(text);
    EXPECT_EQ(pane.text(), text);
    EXPECT_LT(pane.toPlainText().size(), text.size());
    QTRY_COMPARE(pane.toPlainText().size(), text.size());
    EXPECT_EQ(pane.text(), text);
}

// Very long lines are cut for display only: an edit does not add line breaks.
TEST(TextPane, UserEditKeepsTheRestOfTheText) {
    // One line of 100000 characters and 80000 short lines. Typing q at the start must give exactly
    // "q" plus the text, both right away and after the display has filled in.
    const QString oneLongLine(100'000, QChar(u'z'));
    const QString manyLines = QStringLiteral("a\nb\n").repeated(40'000);
    for (const QString& text : {oneLongLine, manyLines}) {
        TextPane pane;
        pane.setText(text);
        showAndActivate(&pane);
        pane.moveCursor(QTextCursor::Start);
        QTest::keyClick(pane.viewport(), Qt::Key_Q);
        EXPECT_EQ(pane.text(), QStringLiteral("q") + text);
        QTRY_VERIFY(pane.toPlainText().size() >= text.size());
        EXPECT_EQ(pane.text(), QStringLiteral("q") + text);
    }
}

// ---- CaptionPanel, StatusPanels, pictures

TEST(CaptionPanel, ContentStartsTwoPixelsBelowTheBar) {
    CaptionPanel panel(QStringLiteral("Texte"), textPanelIcon());
    auto* child = new QLabel(QStringLiteral("contenu"));
    panel.contentLayout()->addWidget(child);
    panel.resize(200, 150);
    showAndActivate(&panel);
    EXPECT_EQ(panel.caption(), QStringLiteral("Texte"));
    QWidget* bar = panel.findChild<QWidget*>(QStringLiteral("captionBar"));
    ASSERT_NE(bar, nullptr);
    // The bar is as tall as the style's title-bar metric. QRect::bottom is inclusive, so the
    // content starts at bottom+1 plus a 2-pixel gap.
    EXPECT_EQ(bar->height(), panel.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &panel));
    EXPECT_EQ(child->y(), bar->geometry().bottom() + 1 + 2);
}

TEST(StatusPanels, FixedWidthPanelsEmptyAtStart) {
    // Four panels, each 50 pixels wide and empty until text is set.
    StatusPanels panels(4, 50);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(panels.panelText(i), QString());
    panels.setPanelText(3, QStringLiteral("12"));
    EXPECT_EQ(panels.panelText(3), QStringLiteral("12"));
    for (QLabel* label : panels.findChildren<QLabel*>())
        EXPECT_EQ(label->width(), 50);
}

TEST(Pictures, EveryPictureIsDrawnAtBothSizes) {
    QList<QIcon> icons = imageList16();
    // Ten images in the 16-pixel list, plus four separate icons. At each size, more than a tenth
    // of the pixels must be mostly opaque: over 25 at 16 pixels and over 102 at 32.
    EXPECT_EQ(icons.size(), 10);
    icons << applicationIcon() << listPanelIcon() << textPanelIcon() << duplicatesPanelIcon();
    for (const QIcon& icon : icons) {
        for (int size : {16, 32}) {
            const QImage image = icon.pixmap(size, size).toImage();
            EXPECT_EQ(image.size(), QSize(size, size));
            int opaque = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    opaque += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
            EXPECT_GT(opaque, size * size / 10);
        }
    }
}
