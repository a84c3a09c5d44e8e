/*
 * Drives the main window through user actions (clicks, typed keys, folder choices and menu
 * commands) and checks how the file list, candidate list, reference pane and status bar react.
 * JvFileListBox1 follows the chosen folder and the mask field, whose text it takes with a '*'
 * appended. Clicking a file loads its text into Memo1 and fills JvFileListBox2 with candidates
 * under candidateMask. DialogScript answers message boxes and records them, so tests can count
 * errors. Status panel 0 holds the number of listed files.
 */
#include "app/run/scan_mode.h"
#include "app/unit1.h"
#include "platform/widgets/directory_edit.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"
#include "tests/support/dialog_script.h"
#include "tests/support/open_error.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/sorted_names.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What the user does to put a text into the mask field: "X", then typing.
void typeMask(TForm1& form, const QString& text) {
    // Button2 empties the field first, so the typing starts from nothing. Each typed key is a
    // separate change, which is why ";a" raises two boxes in
    // BlankAlternativeShowsTheErrorAtEachChange.
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::keyClicks(form.Edit1, text);
}

// ---- Start-up

TEST(FolderListStartUp, OpensOnTheFirstFileLoadedWithItsCandidates) {
    TempFolder folder;
    folder.write("beta.txt", "Objet: beta\n");
    folder.write("alpha.txt", "Objet: alpha\n");
    folder.write("alphabet.eml", "Objet: alphabet\n");
    folder.write("README", "pas de point");
    // README has no dot, so the default mask "*.**" leaves it out. alpha.txt sorts first and is
    // loaded, and its candidates are only alphabet.eml.
    OpenWindow window(folder.path());
    TForm1& form = window.form();

    EXPECT_EQ(form.JvFileListBox1->mask(), "*.**");
    EXPECT_EQ(form.JvFileListBox1->items(), (QStringList{"alpha.txt", "alphabet.eml", "beta.txt"}));
    EXPECT_EQ(form.JvFileListBox1->itemIndex(), 0);
    EXPECT_EQ(form.Memo1->text(), "Objet: alpha\r\n");
    EXPECT_EQ(form.JvFileListBox2->mask(), candidateMask("alpha.txt", 0));
    EXPECT_EQ(form.JvFileListBox2->items(), QStringList{"alphabet.eml"});
    EXPECT_EQ(form.StatusBar1->panelText(0), "3");
    EXPECT_EQ(form.StatusBar1->panelText(1), "2");
}

TEST(FolderListStartUp, OpensOnAFolderWithoutListableFiles) {
    TempFolder folder;
    folder.write(".cache", "cachée");
    folder.write("dossier/lettre.txt", "dans un sous-dossier");
    OpenWindow window(folder.path());
    TForm1& form = window.form();

    // .cache starts with a dot and lettre.txt sits in a subfolder, so nothing is listed and
    // nothing is selected.
    EXPECT_EQ(form.JvFileListBox1->count(), 0);
    EXPECT_EQ(form.JvFileListBox1->itemIndex(), -1);
    EXPECT_EQ(form.Memo1->text(), QString());
    EXPECT_EQ(form.StatusBar1->panelText(0), "0");
    EXPECT_EQ(form.JvFileListBox2->mask(), "a*.*") << "no candidates built";
}

// ---- The mask field

class MaskField : public ::testing::Test {
protected:
    // dossier.d has a dot in its name yet must never appear, since the list holds files only.
    MaskField() { QDir(folder.path()).mkdir("dossier.d"); }
    // The mixed case checks that matching ignores case: "abc" also lists ABCD.eml, while "ABC."
    // lists only abc.txt.
    TempFolder folder =
        folderOf({"README", "abc.txt", "ABCD.eml", "xabc.txt", "x", "xy.txt", "y.txt", "Yes", ".cache.txt"});
};

TEST_F(MaskField, ListsTheNamesThatTheFieldAllows) {
    struct Case {
        QString field;
        QStringList listed;
    };
    // With '*' appended, a field works as a prefix: ';' separates alternatives, '?' matches one
    // character, and an empty field lists every name except .cache.txt, which starts with a dot.
    const Case cases[] = {
        {"", {"README", "abc.txt", "ABCD.eml", "xabc.txt", "x", "xy.txt", "y.txt", "Yes"}},
        {"abc", {"abc.txt", "ABCD.eml"}},
        {"ABC.", {"abc.txt"}},
        {"x;y", {"x", "y.txt", "Yes"}},
        {"*.eml;README", {"ABCD.eml", "README"}},
        {"?.txt", {"y.txt"}},
    };
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    EXPECT_EQ(form.Edit1->text(), "*.*");
    // sorted() makes the check ignore the order in which the list shows the names.
    EXPECT_EQ(sorted(form.JvFileListBox1->items()), sorted({"abc.txt", "ABCD.eml", "xabc.txt", "xy.txt", "y.txt"}))
        << "the default lists only names holding a dot";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        typeMask(form, c.field);
        EXPECT_EQ(form.JvFileListBox1->mask(), c.field + "*");
        EXPECT_EQ(sorted(form.JvFileListBox1->items()), sorted(c.listed));
        EXPECT_EQ(form.StatusBar1->panelText(0), QString::number(c.listed.size()));
    }
}

TEST_F(MaskField, BlankAlternativeShowsTheErrorAtEachChange) {
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    typeMask(form, "abc");
    ASSERT_EQ(form.StatusBar1->panelText(0), "2");

    DialogScript script;
    script.then("OK").then("OK");
    // Typing ';' then 'a' gives ";" and ";a". Each holds an empty alternative, so one box appears
    // per keystroke.
    typeMask(form, ";a");
    ASSERT_EQ(script.seen().size(), 2u) << "one box for \";\", one for \";a\"";
    for (const SeenDialog& box : script.seen()) {
        EXPECT_EQ(box.message, "Search string cannot be blank.");
        EXPECT_EQ(box.iconName, "error");
    }
    // Under the bad mask the list stays empty, while panel 0 keeps the count of eight from the
    // clear that came before.
    EXPECT_EQ(form.JvFileListBox1->mask(), ";a*");
    EXPECT_EQ(form.JvFileListBox1->count(), 0);
    EXPECT_EQ(form.StatusBar1->panelText(0), "8") << "the count of the refill by \"X\"";
}

TEST_F(MaskField, ClearButtonOnAnEmptyFieldDoesNothing) {
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    ASSERT_EQ(form.Edit1->text(), QString());
    ASSERT_EQ(form.JvFileListBox1->count(), 8);
    // Selecting x creates a selection that a refill would lose, and the new zz.txt would raise the
    // count to nine if the second click refilled.
    clickItem(form.JvFileListBox1, "x");

    folder.write("zz.txt", "a refill would list it");
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    EXPECT_EQ(form.JvFileListBox1->count(), 8);
    EXPECT_EQ(form.JvFileListBox1->item(form.JvFileListBox1->itemIndex()), "x");
}

// ---- Refills and the change event

class FolderChanges : public ::testing::Test {
protected:
    FolderChanges() {
        // Each file's content names its folder and its file, so Memo1 shows which file was loaded
        // last.
        for (const QString name : {"a.txt", "b.txt", "c.txt"})
            first.write(name, "first " + name.toUtf8());
        for (const QString name : {"d.txt", "e.txt"})
            second.write(name, "second " + name.toUtf8());
    }

    // The window open on the first folder, with b.txt clicked in its list.
    TForm1& openOnB() {
        window = openActive(first.path());
        clickItem(window->form().JvFileListBox1, "b.txt");
        return window->form();
    }

    TempFolder first, second;
    std::unique_ptr<OpenWindow> window;
};

TEST_F(FolderChanges, ChangeOfMaskOrFolderLeavesNoSelectionAndKeepsTheText) {
    TForm1& form = openOnB();
    ASSERT_EQ(form.Memo1->text(), "first b.txt");

    QTest::keyClick(form.Edit1, Qt::Key_Z);  // "*.*z" lists no file here
    EXPECT_EQ(form.JvFileListBox1->itemIndex(), -1);
    EXPECT_EQ(form.Memo1->text(), "first b.txt");
    EXPECT_EQ(form.StatusBar1->panelText(0), "0");

    // Clearing the field lists the whole first folder again, so c.txt can be clicked.
    typeMask(form, "");
    clickItem(form.JvFileListBox1, "c.txt");
    // userChose stands for the user picking a folder. Both lists move to it and the selection
    // clears, but Memo1 keeps c.txt's text until a file of the new folder is clicked.
    form.JvDirectoryEdit1->userChose(second.path());
    EXPECT_EQ(form.JvFileListBox1->directory(), second.path());
    EXPECT_EQ(form.JvFileListBox2->directory(), second.path());
    EXPECT_EQ(form.JvFileListBox1->items(), (QStringList{"d.txt", "e.txt"}));
    EXPECT_EQ(form.JvFileListBox1->itemIndex(), -1);
    EXPECT_EQ(form.Memo1->text(), "first c.txt");
    EXPECT_EQ(form.StatusBar1->panelText(0), "2");

    clickItem(form.JvFileListBox1, "e.txt");
    EXPECT_EQ(form.Memo1->text(), "second e.txt");
}

TEST_F(FolderChanges, FolderThatDoesNotExistIsShownAndListsNothing) {
    TForm1& form = openOnB();
    ASSERT_EQ(form.StatusBar1->panelText(0), "3");
    const QString missing = second.filePath("absent");
    DialogScript script;
    script.then("OK");
    form.JvDirectoryEdit1->userChose(missing);
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].iconName, "error");
    // The box quotes the missing path, and the field keeps showing it rather than going back to
    // the former folder.
    EXPECT_EQ(script.seen()[0].message, "Le dossier \"" + missing + "\" est introuvable ou illisible.");
    EXPECT_EQ(form.JvDirectoryEdit1->text(), missing);
    // Neither list goes on showing the former folder.
    EXPECT_EQ(form.JvFileListBox1->directory(), missing);
    EXPECT_EQ(form.JvFileListBox2->directory(), missing);
    EXPECT_EQ(form.JvFileListBox1->count(), 0);
    EXPECT_EQ(form.JvFileListBox1->itemIndex(), -1);
    EXPECT_EQ(form.JvFileListBox2->count(), 0);
    EXPECT_EQ(form.StatusBar1->panelText(0), "0");

    // The refresh command lists nothing either, until the folder is there.
    form.Raffraichirlaliste2->trigger();
    EXPECT_EQ(form.JvFileListBox1->count(), 0);
    // Once the folder exists with a file, the next refresh lists f.txt without a second box, so
    // the count of boxes stays at one.
    ASSERT_TRUE(QDir().mkdir(missing));
    QFile::copy(second.filePath("d.txt"), missing + "/f.txt");
    form.Raffraichirlaliste2->trigger();
    EXPECT_EQ(form.JvFileListBox1->items(), QStringList{"f.txt"});
    EXPECT_EQ(script.seen().size(), 1u);
}

TEST_F(FolderChanges, ClickingTheSelectedFileAgainDoesNothing) {
    TForm1& form = openOnB();
    ASSERT_EQ(form.Memo1->text(), "first b.txt");

    // Rewriting b.txt and adding b-bis.txt would expose any reload or candidate rebuild caused by
    // clicking the item that is already selected.
    first.write("b.txt", "rewritten");
    first.write("b-bis.txt", "a rebuild would list it");
    clickItem(form.JvFileListBox1, "b.txt");
    EXPECT_EQ(form.Memo1->text(), "first b.txt");
    EXPECT_FALSE(form.JvFileListBox2->items().contains("b-bis.txt"));

    clickItem(form.JvFileListBox1, "a.txt");
    // Moving away and back does reload, so the new content shows.
    clickItem(form.JvFileListBox1, "b.txt");
    EXPECT_EQ(form.Memo1->text(), "rewritten");
}

TEST_F(FolderChanges, RefreshShowsTheFolderAsItIsNow) {
    TForm1& form = openOnB();
    const QStringList candidates = form.JvFileListBox2->items();
    ASSERT_EQ(form.StatusBar1->panelText(2), QString());

    ASSERT_TRUE(QFile::remove(first.filePath("a.txt")));
    first.write("f.txt", "new");
    first.write("g.txt", "new");
    form.JvFileListBox1->setFocus();
    // F5 on the focused list refreshes it: a.txt vanishes, f.txt and g.txt appear, the selection
    // is lost, and panels 2 and 3 go from blank to 0.
    QTest::keyClick(form.JvFileListBox1, Qt::Key_F5);
    EXPECT_EQ(form.JvFileListBox1->items(), (QStringList{"b.txt", "c.txt", "f.txt", "g.txt"}));
    EXPECT_EQ(form.JvFileListBox1->itemIndex(), -1);
    EXPECT_EQ(form.StatusBar1->panelText(0), "4");
    EXPECT_EQ(form.StatusBar1->panelText(2), "0");
    EXPECT_EQ(form.StatusBar1->panelText(3), "0");
    EXPECT_EQ(form.Memo1->text(), "first b.txt");
    EXPECT_EQ(form.JvFileListBox2->items(), candidates) << "the candidate list is not refilled";
}

// ---- The file text in the reference pane

TEST(ReferencePane, ShowsTheFileTextOfEachKindOfFile) {
    // The locale fixes the code page that latin-1.txt, which is not valid UTF-8, is read in.
    ScopedEnvironment locale("LC_ALL", "fr_FR.UTF-8");
    struct Case {
        QString name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"bom-utf8.txt", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", u"été"_s},
        {"bom-utf16le.txt", QByteArray("\xFF\xFE\xE9\x00t\x00", 6), u"ét"_s},
        {"bom-utf16be.txt", QByteArray("\xFE\xFF\x00\xE9\x00t", 6), u"ét"_s},
        {"no-bom.txt", "d\xC3\xA9j\xC3\xA0", u"déjà"_s},
        {"latin-1.txt", "Caf\xE9 cr\xE8me", u"Café crème"_s},  // not UTF-8: Windows-1252
        {"cr.txt", "a\rb", u"a\r\nb"_s},
        {"lf.txt", "a\nb\n", u"a\r\nb\r\n"_s},
        {"crlf.txt", "a\r\nb", u"a\r\nb"_s},
        {"lfcr.txt", "a\n\rb", u"a\r\n\r\nb"_s},
        {"nul.txt", QByteArray("a\0b\0c", 5), QStringView(u"a\0b\0c", 5).toString()},
    };
    TempFolder folder;
    for (const Case& c : cases)
        folder.write(c.name, c.bytes);
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        clickItem(form.JvFileListBox1, c.name);
        EXPECT_EQ(form.Memo1->text(), c.text);
    }
    EXPECT_NE(form.Memo1->toPlainText().indexOf(u"b"_s), -1) << "the text after a NUL is shown";
}

TEST(ReferencePane, FileGoneSinceTheListingKeepsTheText) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> spoil;
    };
    const Case cases[] = {
        {"removed", [](const QString& path) { QFile::remove(path); }},
        {"replaced by a folder",
         [](const QString& path) {
             QFile::remove(path);
             QDir().mkdir(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pane starts on a.txt, whose content is its own name.
        const TempFolder folder = folderOf({"a.txt", "b.txt", "b2.txt"});
        auto window = openActive(folder.path());
        TForm1& form = window->form();
        ASSERT_EQ(form.Memo1->text(), "a.txt");
        // b.txt breaks after the listing. The click then finds no file, or a folder, yet raises no
        // box, keeps a.txt's text and still builds b's candidates.
        c.spoil(folder.filePath("b.txt"));
        DialogScript script;
        clickItem(form.JvFileListBox1, "b.txt");
        EXPECT_TRUE(script.seen().empty());
        EXPECT_EQ(form.Memo1->text(), "a.txt");
        EXPECT_EQ(form.JvFileListBox2->mask(), "b*") << "the candidates are still built";
        EXPECT_EQ(form.JvFileListBox2->items(), QStringList{"b2.txt"});
    }
}

TEST(ReferencePane, FileThatCannotBeReadShowsTheOpenError) {
    TempFolder folder;
    folder.write("a.txt", "a.txt");
    // A regular file whose reading fails whoever reads it.
    const QString unreadable = folder.filePath("b.txt");
    // The link opens as a regular file whose reading then fails.
    ASSERT_TRUE(QFile::link("/proc/self/mem", unreadable));
    // openErrorOf gives the message such a read raises, so it need not be written out here. It
    // must not end in '.', because the box adds one.
    const QString raised = openErrorOf(unreadable);
    ASSERT_TRUE(raised.startsWith("Impossible d'ouvrir le fichier \"" + unreadable + "\". ")) << raised.toStdString();
    ASSERT_FALSE(raised.endsWith('.'));

    auto window = openActive(folder.path());
    TForm1& form = window->form();
    const QString candidateMaskBefore = form.JvFileListBox2->mask();
    DialogScript script;
    script.then("OK");
    clickItem(form.JvFileListBox1, "b.txt");
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].message, raised + ".");
    EXPECT_EQ(form.Memo1->text(), "a.txt");
    EXPECT_EQ(form.JvFileListBox2->mask(), candidateMaskBefore) << "the failed load ends the handler";
}

}  // namespace
