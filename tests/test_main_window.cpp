/*
 * Tests the main window TForm1 as built and in use: its start-up after a missing style, its
 * captions, layout sizes, menus and pop-up menus, its tab order, the absence of tooltips, and the
 * F5 and Ctrl+E keys. Most tests use folderOf to make a temporary folder with the given files and
 * openActive to show the window on it. DialogScript records any message box, and UrlCatcher
 * records the addresses handed to the desktop instead of opening them. Several tests also check
 * what did not happen: no box, no settings written, no text typed.
 */
#include "app/unit1.h"
#include "platform/widgets/action.h"
#include "platform/widgets/bottom_split.h"
#include "platform/widgets/caption_panel.h"
#include "platform/widgets/directory_edit.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/sorted_list_box.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"
#include "platform/widgets/window_style.h"
#include "krel/krel_ini.h"
#include "tests/support/dialog_script.h"
#include "tests/support/file_contents.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_folder.h"
#include "tests/support/url_catcher.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Separators are shown as "-" so a whole menu can be compared with one string list.
QStringList entriesOf(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Runs first, before any style is set, as the program's start-up does.
TEST(StartUp, MissingStyleShowsItsBoxThenTheWindowWorks) {
    DialogScript script;
    script.then(QStringLiteral("Fer&mer"));
    // An unknown style returns false after one "Erreur" box whose only button is the scripted
    // "Fer&mer". The window opened afterwards must work with no style sheet set, and no second box
    // may appear.
    EXPECT_FALSE(platform::TrySetStyle(QStringLiteral("Nope"), true));
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].title, "Erreur");
    EXPECT_EQ(script.seen()[0].message, "Style 'Nope' non trouvé");
    EXPECT_EQ(script.seen()[0].buttons, QStringList{"Fer&mer"});

    const TempFolder folder = folderOf({"a.txt", "ab.txt", "b.txt"});
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    // Memo1 follows the selection in JvFileListBox1: it shows "a.txt" at start and "ab.txt" after
    // Down.
    EXPECT_EQ(form.Memo1->text(), "a.txt");
    QTest::keyClick(form.JvFileListBox1, Qt::Key_Down);
    EXPECT_EQ(form.Memo1->text(), "ab.txt");
    EXPECT_EQ(form.StatusBar1->panelText(0), "3");
    EXPECT_EQ(script.seen().size(), 1u);
}

TEST(WindowAsBuilt, CaptionsPanelsAndStrips) {
    const TempFolder folder = folderOf({"a.txt", "ab.txt"});
    auto window = openActive(folder.path());
    TForm1& form = window->form();

    EXPECT_EQ(form.windowTitle(), "Vantorel : V1 2019 Ostrame ***{:- 19.11 ");
    EXPECT_EQ(form.PANEL_LISTE->caption(), "Liste");
    EXPECT_EQ(form.JvCaptionPanel2->caption(), "Texte");
    EXPECT_EQ(form.JvCaptionPanel1->caption(), "Doublons traités");
    EXPECT_EQ(form.Button1->text(), "COMPARER");
    EXPECT_EQ(form.Button2->text(), "X");
    EXPECT_EQ(form.Edit1->text(), "*.*");
    EXPECT_EQ(form.JvDirectoryEdit1->text(), folder.path());
    EXPECT_TRUE(form.JvDirectoryEdit1->lineEdit()->isReadOnly());
    EXPECT_EQ(form.RadioGroup1->title(), "Mode Scan");
    const QStringList modes = {"Rapide (Nom...)", "Modéré (ABC...)", "Approfondi (...)"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form.RadioGroup1->button(i)->text(), modes[i]);
    EXPECT_EQ(form.RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(form.chk_AUTO->text(), "Mode automatique");
    EXPECT_FALSE(form.chk_AUTO->isChecked());
    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_FALSE(form.Panel_GAUGE->isVisible());

    // Each of the three splitters starts with a 160-pixel bottom part.
    for (const platform::BottomSplit* split : {form.Splitter1, form.Splitter2, form.Splitter3})
        EXPECT_EQ(split->bottomHeight(), 160);

    // Four panels: the two counts of the start-up, the run's two still empty.
    EXPECT_EQ(form.StatusBar1->panelText(0), "2");
    EXPECT_EQ(form.StatusBar1->panelText(1), "2");
    EXPECT_EQ(form.StatusBar1->panelText(2), QString());
    EXPECT_EQ(form.StatusBar1->panelText(3), QString());
    // The folder list holds the focus on start.
    EXPECT_EQ(QApplication::focusWidget(), form.JvFileListBox1);
}

// The size as built, before any saved placement (which keeps the window on the screen).
TEST(WindowAsBuilt, ClientAreaAndColumns) {
    const TempFolder empty;
    const QString previous = QDir::currentPath();
    // The form is built while the working folder is an empty one, and the previous folder is
    // restored right away, so the sizes checked are the built-in ones.
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    TForm1 form;
    QDir::setCurrent(previous);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Worked layout: a 895×486 client area with a 22-pixel bottom Panel2, so each column is 464
    // high. The left column is 297 wide, the right one is 185 wide at x=710, and the middle one
    // fills 895−297−185 = 413.
    EXPECT_EQ(form.centralWidget()->size(), QSize(895, 486));
    EXPECT_EQ(form.PANEL_LISTE->geometry(), QRect(0, 0, 297, 486 - 22));
    EXPECT_EQ(form.JvCaptionPanel1->geometry(), QRect(895 - 185, 0, 185, 486 - 22));
    EXPECT_EQ(form.JvCaptionPanel2->geometry(), QRect(297, 0, 895 - 297 - 185, 486 - 22));
    EXPECT_EQ(form.Panel2->geometry(), QRect(0, 486 - 22, 895, 22));
    EXPECT_EQ(form.StatusBar1->width(), 303);
}

TEST(WindowAsBuilt, MainMenu) {
    const TempFolder folder = folderOf({"a.txt"});
    auto window = openActive(folder.path());
    TForm1& form = window->form();

    QStringList titles;
    for (const QAction* menu : form.menuBar()->actions())
        titles << menu->text();
    // The main menu has only the two menus "Fichier" and "Options".
    EXPECT_EQ(titles, (QStringList{"Fichier", "Options"}));
    EXPECT_EQ(entriesOf(form.Fi1), (QStringList{"COMPARER", "-", "&Quitter"}));
    EXPECT_EQ(entriesOf(form.Options1), (QStringList{"Activer le BIP", "-", "Enregistrer la configuration"}));
    EXPECT_TRUE(form.chk_BEEP->isCheckable());
    EXPECT_TRUE(form.chk_BEEP->isChecked());
    // Quitter1, Quitter2 and the save entry carry pictures, the beep entry has none, and no entry
    // of either menu has a keyboard shortcut.
    for (const QAction* withPicture : {form.Quitter1, form.Quitter2, form.Enregistrerlaconfiguration1})
        EXPECT_FALSE(withPicture->icon().isNull()) << withPicture->text().toStdString();
    EXPECT_TRUE(form.chk_BEEP->icon().isNull());
    for (const QMenu* menu : {form.Fi1, form.Options1})
        for (const QAction* entry : menu->actions())
            EXPECT_TRUE(entry->shortcut().isEmpty()) << entry->text().toStdString();
    // The button's caption may change; the menu entry is the action's.
    form.Button1->setText("STOP");
    // Changing the button's caption must not rename the menu entry, which keeps its own text; the
    // caption is then restored.
    EXPECT_EQ(form.Quitter1->text(), "COMPARER");
    form.Button1->setText("COMPARER");
}

TEST(WindowAsBuilt, BeepEntryTogglesOnlyItsTick) {
    const TempFolder folder = folderOf({"a.txt"});
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    const QByteArray settingsBefore = contentsOf(GetIniPath());
    DialogScript script;
    // Two clicks through the menu bar take the tick off and then on again, and each click closes
    // the menu.
    for (bool tickedAfter : {false, true}) {
        QMenuBar* bar = form.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(form.Options1->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Options1));
        QTest::mouseClick(form.Options1, Qt::LeftButton, {}, form.Options1->actionGeometry(form.chk_BEEP).center());
        EXPECT_EQ(form.chk_BEEP->isChecked(), tickedAfter);
        EXPECT_FALSE(form.Options1->isVisible());
    }
    // Lets queued events run, so a delayed box or settings write would show up in the checks
    // below.
    QTest::qWait(20);
    EXPECT_TRUE(script.seen().empty());
    QFile settings(GetIniPath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // The settings file must hold the same bytes as before, so toggling the beep saves nothing.
    EXPECT_EQ(settings.readAll(), settingsBefore) << "no settings written";
}

TEST(WindowAsBuilt, TabGoesThroughTheControlsInTheirOrder) {
    const TempFolder folder = folderOf({"a.txt", "b.txt"});
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    // Tab moves from the folder list through these controls and back to it. Only the first radio
    // button takes the focus, and the directory edit's inner line edit stands for that control.
    const QList<QWidget*> expected = {form.JvFileListBox2, form.Edit1,  form.Button2,
                                      form.JvDirectoryEdit1->lineEdit(), form.Memo1, form.Memo2,
                                      form.ListBox1, form.Button1, form.chk_AUTO, form.RadioGroup1->button(0),
                                      form.JvFileListBox1};
    ASSERT_EQ(QApplication::focusWidget(), form.JvFileListBox1);
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "expected " << next->objectName().toStdString() << ", focus on "
            << QApplication::focusWidget()->objectName().toStdString();
    }
    EXPECT_EQ(form.Memo1->text(), "a.txt") << "Tab typed no text into a pane";
}

TEST(WindowAsBuilt, NoTooltipAnywhere) {
    const TempFolder folder = folderOf({"a.txt", "ab.txt"});
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    // No widget of the form carries tooltip text.
    for (const QWidget* widget : form.findChildren<QWidget*>())
        EXPECT_TRUE(widget->toolTip().isEmpty()) << widget->objectName().toStdString();
    // Hovering asks each control under the mouse for a tooltip: none shows.
    for (QWidget* hovered : std::initializer_list<QWidget*>{form.JvFileListBox1->viewport(), form.JvFileListBox2->viewport(), form.Memo1->viewport(),
                             form.JvDirectoryEdit1->lineEdit(), form.Button1, form.ListBox1->viewport()}) {
        const QPoint at(5, 5);
        // Sends the same help event the mouse would, to the viewport or field that actually
        // receives it.
        QHelpEvent help(QEvent::ToolTip, at, hovered->mapToGlobal(at));
        QApplication::sendEvent(hovered, &help);
        EXPECT_FALSE(QToolTip::isVisible()) << hovered->parentWidget()->objectName().toStdString();
        // Hides any tooltip before the next probe so that one shown tooltip cannot fail the
        // following checks.
        QToolTip::hideText();
    }
}

TEST(WindowAsBuilt, RightClicksOpenThePopUpMenus) {
    const TempFolder folder = folderOf({"a.txt", "b.txt"});
    auto window = openActive(folder.path());
    TForm1& form = window->form();

    // Right-clicks the folder list and the duplicates list to open their pop-up menus. The folder
    // list's entries carry F5 and Ctrl+E with pictures, and the selection stays on item 0.
    rightClick(form.JvFileListBox1->viewport(), QPoint(20, 8));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.PopupMenu1));
    EXPECT_EQ(entriesOf(form.PopupMenu1), (QStringList{"Raffraichir la liste", "-", "Explorer le dossier"}));
    EXPECT_EQ(form.Raffraichirlaliste2->shortcut().toString(QKeySequence::NativeText), "F5");
    EXPECT_EQ(form.Explorerdossier2->shortcut().toString(QKeySequence::NativeText), "Ctrl+E");
    EXPECT_FALSE(form.Raffraichirlaliste2->icon().isNull());
    EXPECT_FALSE(form.Explorerdossier2->icon().isNull());
    EXPECT_EQ(form.JvFileListBox1->itemIndex(), 0) << "a right click selects nothing";
    QTest::keyClick(form.PopupMenu1, Qt::Key_Escape);
    EXPECT_FALSE(form.PopupMenu1->isVisible());

    rightClick(form.ListBox1->viewport(), QPoint(20, 8));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.PopupMenu2));
    EXPECT_EQ(entriesOf(form.PopupMenu2), QStringList{"Ouvrir la corbeille"});
    EXPECT_FALSE(form.MenuItem5->icon().isNull());
    QTest::keyClick(form.PopupMenu2, Qt::Key_Escape);
    EXPECT_FALSE(form.PopupMenu2->isVisible());
}

TEST(WindowAsBuilt, RefreshKeyActsOnlyOnTheFolderList) {
    TempFolder folder = folderOf({"a.txt", "b.txt"});
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    folder.write("c.txt", "c.txt");
    // From the other list, the text pane or the mask field, F5 must not refresh the list: c.txt is
    // not listed, the selection stays on 0, and panel 2 stays empty.
    for (QWidget* focused : {static_cast<QWidget*>(form.JvFileListBox2), static_cast<QWidget*>(form.Memo1),
                             static_cast<QWidget*>(form.Edit1)}) {
        SCOPED_TRACE(focused->objectName().toStdString());
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F5);
        EXPECT_EQ(form.JvFileListBox1->count(), 2);
        EXPECT_EQ(form.JvFileListBox1->itemIndex(), 0);
        EXPECT_EQ(form.StatusBar1->panelText(2), QString());
    }
    form.JvFileListBox1->setFocus();
    QTest::keyClick(form.JvFileListBox1, Qt::Key_F5);
    // Pressed in the folder list, F5 lists the 3 files, clears the selection (-1), and sets panels
    // 2 and 3 to "0".
    EXPECT_EQ(form.JvFileListBox1->count(), 3);
    EXPECT_EQ(form.JvFileListBox1->itemIndex(), -1);
    EXPECT_EQ(form.StatusBar1->panelText(0), "3");
    EXPECT_EQ(form.StatusBar1->panelText(2), "0");
    EXPECT_EQ(form.StatusBar1->panelText(3), "0");
}

TEST(WindowAsBuilt, ExploreKeyOpensTheFolderOnlyFromTheFolderList) {
    const TempFolder folder = folderOf({"a.txt"});
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    UrlCatcher catcher;
    // Ctrl+E in the other controls opens nothing, and the mask field keeps "*.*", so no 'e' is
    // typed. Only from the folder list does it hand the folder's file address to the desktop.
    for (QWidget* focused : {static_cast<QWidget*>(form.JvFileListBox2), static_cast<QWidget*>(form.Memo1),
                             static_cast<QWidget*>(form.Edit1)}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(catcher.opened.isEmpty()) << focused->objectName().toStdString();
    }
    EXPECT_EQ(form.Edit1->text(), "*.*");
    form.JvFileListBox1->setFocus();
    QTest::keyClick(form.JvFileListBox1, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
}

}  // namespace
