/*
 * Tests how the program picks the files to compare with a reference. candidateMask turns the
 * reference's name and a scan mode (0, 1, 2, or -1 for none) into a wildcard mask; the window
 * tests click the mode buttons and the folder list, then check the candidate list, its mask, the
 * count in status panel 1 and the two text panes. Each file of the fixture holds its own name, so
 * a pane's text tells which file it shows.
 */
#include "app/run/scan_mode.h"
#include "app/unit1.h"
#include "platform/widgets/application.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"
#include "tests/support/active_window.h"
#include "tests/support/dialog_script.h"
#include "tests/support/open_error.h"
#include "tests/support/qt_printers.h"
#include "tests/support/sorted_names.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// ---- The scan mode's mask, worked example by worked example

struct MaskCase {
    QString reference;
    QString fast, moderate, thorough, noChoice;
};

// Mode 0 keeps the name's leading ASCII letters ("Café" gives "Caf", "RE_" gives "RE"), keeps "LE
// MONDE" or "le monde" whole but stops "LE 2019" at "LE", and keeps the whole name when it starts
// otherwise ("Élection", "2019-03", " lettre"). Mode 1 keeps the first character, mode 2 takes
// everything, and -1 the whole name, each with "*" after.
TEST(CandidateMask, WorkedExamplesForEveryChoice) {
    const MaskCase cases[] = {
        {"Facture mars.txt", "Facture*", "F*", "*", "Facture mars.txt*"},
        {"LE MONDE abonnement.eml", "LE MONDE*", "L*", "*", "LE MONDE abonnement.eml*"},
        {"le monde.txt", "le monde*", "l*", "*", "le monde.txt*"},
        {"Lettre.txt", "Lettre*", "L*", "*", "Lettre.txt*"},
        {"LE 2019 bilan.txt", "LE*", "L*", "*", "LE 2019 bilan.txt*"},
        {"LEMONDE.txt", "LEMONDE*", "L*", "*", "LEMONDE.txt*"},
        {"Café noir.txt", "Caf*", "C*", "*", "Café noir.txt*"},
        {"Élection.txt", "Élection.txt*", "É*", "*", "Élection.txt*"},
        {"2019-03 relevé.txt", "2019-03 relevé.txt*", "2*", "*", "2019-03 relevé.txt*"},
        {"RE_ commande.eml", "RE*", "R*", "*", "RE_ commande.eml*"},
        {"x;y.txt", "x*", "x*", "*", "x;y.txt*"},
        {" lettre.txt", " lettre.txt*", " *", "*", " lettre.txt*"},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.reference.toStdString());
        EXPECT_EQ(candidateMask(c.reference, 0), c.fast);
        EXPECT_EQ(candidateMask(c.reference, 1), c.moderate);
        EXPECT_EQ(candidateMask(c.reference, 2), c.thorough);
        EXPECT_EQ(candidateMask(c.reference, -1), c.noChoice);
    }
}

// ---- Through the window

// A folder whose names begin alike in several ways; each file holds its own name.
class CandidateWindow : public ::testing::Test {
protected:
    // The subfolder Factures matches "F*" and "*", and the hidden file matches "*", yet neither is
    // among the expected candidates below, so the list shows only visible files.
    CandidateWindow() { QDir(folder.path()).mkdir("Factures"); }
    TempFolder folder = folderOf({"Facture avril.txt", "Facture mars.txt", "Facture mars.txt.bak", "Fiche.txt",
                                  "LE MONDE abonnement.eml", "le monde.txt", "Lettre.txt", "Zoo.txt",
                                  ".Facture cachée.txt"});
};

TEST_F(CandidateWindow, EachChoiceListsItsCandidatesWithoutTheReference) {
    struct Case {
        int choice;
        QString reference;
        QStringList candidates;
    };
    // "le monde*" also finds "LE MONDE abonnement.eml", so matching ignores letter case; "Zoo*"
    // finds only the reference itself, which is left out.
    const Case cases[] = {
        {0, "Facture mars.txt", {"Facture avril.txt", "Facture mars.txt.bak"}},
        {0, "le monde.txt", {"LE MONDE abonnement.eml"}},
        {0, "Zoo.txt", {}},
        {1, "Facture mars.txt", {"Facture avril.txt", "Facture mars.txt.bak", "Fiche.txt"}},
        {1, "Lettre.txt", {"LE MONDE abonnement.eml", "le monde.txt"}},
        {2, "Lettre.txt",
         {"Facture avril.txt", "Facture mars.txt", "Facture mars.txt.bak", "Fiche.txt", "LE MONDE abonnement.eml",
          "le monde.txt", "Zoo.txt"}},
    };
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.choice).arg(c.reference).toStdString());
        QTest::mouseClick(form.RadioGroup1->button(c.choice), Qt::LeftButton);
        clickItem(form.JvFileListBox1, c.reference);
        EXPECT_EQ(form.JvFileListBox2->mask(), candidateMask(c.reference, c.choice));
        EXPECT_EQ(sorted(form.JvFileListBox2->items()), sorted(c.candidates));
        // The count comes from the refill, the reference still in it.
        EXPECT_EQ(form.StatusBar1->panelText(1), QString::number(c.candidates.size() + 1));
    }
}

TEST_F(CandidateWindow, NoChoiceFromTheSettingsUsesTheWholeName) {
    auto window = openActive(folder.path(), {{"OPTIONS/MODE", "-1"}});
    TForm1& form = window->form();
    EXPECT_EQ(form.RadioGroup1->itemIndex(), -1);
    // The window opens on the first file, whose whole name only it bears.
    EXPECT_EQ(form.JvFileListBox1->item(0), "Facture avril.txt");
    // The whole-name mask matches only the reference, which is left out: the list is empty and the
    // count, reference included, is 1.
    EXPECT_EQ(form.JvFileListBox2->mask(), "Facture avril.txt*");
    EXPECT_EQ(form.JvFileListBox2->items(), QStringList{});
    EXPECT_EQ(form.StatusBar1->panelText(1), "1");

    // "Facture mars.txt*" also matches "Facture mars.txt.bak", so one candidate and a count of 2.
    clickItem(form.JvFileListBox1, "Facture mars.txt");
    EXPECT_EQ(form.JvFileListBox2->items(), QStringList{"Facture mars.txt.bak"});
    EXPECT_EQ(form.StatusBar1->panelText(1), "2");
}

// The refill counts the reference with its candidates, 2 + 1 = 3; the first candidate click sets
// the count to the 2 candidates, and a later click keeps it.
TEST_F(CandidateWindow, CountDropsToTheCandidatesAtTheFirstCandidateClick) {
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    clickItem(form.JvFileListBox1, "Facture mars.txt");
    ASSERT_EQ(form.JvFileListBox2->count(), 2);
    EXPECT_EQ(form.StatusBar1->panelText(1), "3");
    clickItem(form.JvFileListBox2, "Facture mars.txt.bak");
    EXPECT_EQ(form.StatusBar1->panelText(1), "2");
    clickItem(form.JvFileListBox2, "Facture avril.txt");
    EXPECT_EQ(form.StatusBar1->panelText(1), "2");
}

TEST_F(CandidateWindow, CandidateClickLoadsTheReferencePaneOnly) {
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    clickItem(form.JvFileListBox1, "Facture mars.txt");
    const QStringList candidates = form.JvFileListBox2->items();
    ASSERT_EQ(form.Memo1->text(), "Facture mars.txt");

    // The candidate's text goes into the reference pane, while the folder list keeps its selection
    // and the candidate pane stays empty.
    clickItem(form.JvFileListBox2, "Facture avril.txt");
    EXPECT_EQ(form.Memo1->text(), "Facture avril.txt");
    EXPECT_EQ(form.JvFileListBox1->fileName(), folder.filePath("Facture mars.txt"));
    EXPECT_EQ(form.JvFileListBox2->items(), candidates) << "no rebuild";
    EXPECT_EQ(form.Memo2->text(), QString());

    // The arrow keys are the user's clicks too.
    form.JvFileListBox2->setFocus();
    QTest::keyClick(form.JvFileListBox2, Qt::Key_Down);
    EXPECT_EQ(form.Memo1->text(), "Facture mars.txt.bak");
    EXPECT_EQ(form.JvFileListBox1->fileName(), folder.filePath("Facture mars.txt"));
}

TEST_F(CandidateWindow, AnotherScanModeRebuildsAndTheCurrentOneDoesNot) {
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    clickItem(form.JvFileListBox1, "Facture mars.txt");

    QTest::mouseClick(form.RadioGroup1->button(1), Qt::LeftButton);
    EXPECT_EQ(form.RadioGroup1->itemIndex(), 1);
    EXPECT_EQ(form.JvFileListBox2->mask(), "F*");
    EXPECT_EQ(sorted(form.JvFileListBox2->items()),
              sorted({"Facture avril.txt", "Facture mars.txt.bak", "Fiche.txt"}));

    // A file that a rebuild would show.
    folder.write("Fable.txt", "fable");
    // Clicking the mode already checked does not rebuild, so Fable.txt, written after the last
    // rebuild, stays out; mode 2 then rebuilds with "*", listing it and still leaving out the
    // reference.
    QTest::mouseClick(form.RadioGroup1->button(1), Qt::LeftButton);
    EXPECT_FALSE(form.JvFileListBox2->items().contains("Fable.txt")) << "the current mode rebuilt";

    QTest::mouseClick(form.RadioGroup1->button(2), Qt::LeftButton);
    EXPECT_EQ(form.JvFileListBox2->mask(), "*");
    EXPECT_TRUE(form.JvFileListBox2->items().contains("Fable.txt"));
    EXPECT_FALSE(form.JvFileListBox2->items().contains("Facture mars.txt"));
    EXPECT_EQ(form.JvFileListBox1->fileName(), folder.filePath("Facture mars.txt"));
}

TEST_F(CandidateWindow, ScanModeClickWithoutReferenceChangesNothing) {
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    // The refresh command leaves the folder list without a selection.
    form.JvFileListBox1->setFocus();
    QTest::keyClick(form.JvFileListBox1, Qt::Key_F5);
    ASSERT_EQ(form.JvFileListBox1->itemIndex(), -1);
    const QString maskBefore = form.JvFileListBox2->mask();
    const QStringList itemsBefore = form.JvFileListBox2->items();
    const QString countBefore = form.StatusBar1->panelText(1);
    // Without a reference, the new mode is checked but mask, list and count stay as they were.
    QTest::mouseClick(form.RadioGroup1->button(2), Qt::LeftButton);
    EXPECT_EQ(form.RadioGroup1->itemIndex(), 2);
    EXPECT_EQ(form.JvFileListBox2->mask(), maskBefore);
    EXPECT_EQ(form.JvFileListBox2->items(), itemsBefore);
    EXPECT_EQ(form.StatusBar1->panelText(1), countBefore);
}

TEST_F(CandidateWindow, CandidateGoneBeforeItsClickShowsTheOpenError) {
    auto window = openActive(folder.path());
    TForm1& form = window->form();
    clickItem(form.JvFileListBox1, "Facture mars.txt");
    const QString gone = folder.filePath("Facture avril.txt");
    ASSERT_TRUE(QFile::remove(gone));
    // The message for the missing file has no closing full stop, so the one in the box comes from
    // the program adding it.
    const QString raised = openErrorOf(gone);
    ASSERT_TRUE(raised.startsWith("Impossible d'ouvrir le fichier \"" + gone + "\". ")) << raised.toStdString();
    ASSERT_FALSE(raised.endsWith('.'));

    DialogScript script;
    script.then("OK");
    clickItem(form.JvFileListBox2, "Facture avril.txt");
    ASSERT_EQ(script.seen().size(), 1u);
    const SeenDialog& box = script.seen()[0];
    EXPECT_EQ(box.title, platform::applicationTitle());
    EXPECT_EQ(box.iconName, "error");
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_EQ(box.message, raised + ".") << "the system's reason gets its full stop";
    // The failed load leaves the reference pane on the reference's own text.
    EXPECT_EQ(form.Memo1->text(), "Facture mars.txt");
    EXPECT_EQ(form.StatusBar1->panelText(1), "3") << "the change handler did not run";
}

// Under mode 1 the mask of ";point.txt" is ";*", whose first alternative is blank, so the
// candidate search fails with a box.
TEST(CandidateList, NameBeginningWithSemicolonUnderChoiceOneEndsWithBlankSearchString) {
    const TempFolder folder = folderOf({";point.txt", "autre.txt", "dernier.txt"});
    // Punctuation sorts first: the window opens on ";point.txt" and fails to build.
    DialogScript script;
    // One OK for the box at the window's creation, one for the second click on ";point.txt".
    script.then("OK").then("OK");
    OpenWindow window(folder.path(), {{"OPTIONS/MODE", "1"}});
    TForm1& form = window.form();
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].message, "Search string cannot be blank.");
    EXPECT_EQ(form.JvFileListBox1->fileName(), folder.filePath(";point.txt"));
    EXPECT_EQ(form.Memo1->text(), ";point.txt") << "the reference text loads first";
    EXPECT_EQ(form.JvFileListBox2->mask(), ";*");
    EXPECT_EQ(form.JvFileListBox2->count(), 0);

    // OpenWindow, unlike openActive, does not make the window active, so that is done here before
    // the clicks.
    ASSERT_TRUE(makeActive(form));
    clickItem(form.JvFileListBox1, "autre.txt");
    EXPECT_EQ(form.JvFileListBox2->items(), QStringList{});
    EXPECT_EQ(form.StatusBar1->panelText(1), "1");
    EXPECT_EQ(form.StatusBar1->panelText(0), "3");
    // Cleared so that, after the second failed build, an empty panel 0 shows that the handler
    // stopped before setting it.
    form.StatusBar1->setPanelText(0, QString());

    clickItem(form.JvFileListBox1, ";point.txt");
    ASSERT_EQ(script.seen().size(), 2u);
    EXPECT_EQ(script.seen()[1].message, "Search string cannot be blank.");
    EXPECT_EQ(form.Memo1->text(), ";point.txt");
    EXPECT_EQ(form.JvFileListBox2->count(), 0);
    EXPECT_EQ(form.StatusBar1->panelText(0), QString()) << "the failed build ends the handler";
}

}  // namespace
