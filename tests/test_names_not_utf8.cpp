// Files whose names are not UTF-8 (old archives copied from Windows or a Latin-1 system):
// the lists show them as the user reads them and hold them apart, and a run moves them.
#include "app/run/scan_mode.h"
#include "app/unit1.h"
#include "platform/widgets/file_list_box.h"
#include "platform/text/local_path.h"
#include "platform/widgets/sorted_list_box.h"
#include "platform/widgets/status_panels.h"
#include "tests/support/byte_names.h"
#include "tests/support/dialog_script.h"
#include "tests/support/file_contents.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/qt_printers.h"
#include "tests/support/run_fixture.h"
#include "tests/support/test_trash.h"
#include "tests/support/window_fixture.h"

#include <QIcon>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Judging by the expected rows, kLatin1Acute and kUtf8Acute display the same text but differ in
// bytes, while kLatin1Grave differs from kLatin1Acute in one byte.
const QByteArray kLatin1Acute = "R\xe9union.eml";
const QByteArray kLatin1Grave = "R\xe8union.eml";
const QByteArray kUtf8Acute = "R\xc3\xa9union.eml";

// What a list shows on its rows, top to bottom.
QStringList shownTexts(const QAbstractItemModel* model) {
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data(Qt::DisplayRole).toString();
    return texts;
}

TEST(FileListBoxNames, ShowsNamesAsTheUserReadsThemAndHoldsTheirBytes) {
    // ScopedEnvironment sets a UTF-8 locale for the test, so the non-UTF-8 names cannot be decoded
    // by the locale.
    const ScopedEnvironment french("LC_ALL", "fr_FR.UTF-8");
    TempFolder folder;
    for (const QByteArray& name : {kLatin1Acute, kLatin1Grave, kUtf8Acute})
        writeByteNamed(folder, name, name);
    platform::FileListBox box(true);
    box.setDirectory(folder.path());

    // items() keeps each name in held form, so the two names shown alike stay distinct. The UTF-8
    // one sorts first.
    EXPECT_EQ(box.items(), (QStringList{heldName(kUtf8Acute), heldName(kLatin1Acute), heldName(kLatin1Grave)}));
    EXPECT_EQ(shownTexts(box.model()), (QStringList{"Réunion.eml", "Réunion.eml", "Rèunion.eml"}));
    // Every row still gets an icon despite its odd bytes.
    for (int row = 0; row < box.count(); ++row)
        EXPECT_FALSE(box.model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull()) << row;
    // Each file's content is its own name's bytes, so reading fileName() proves the second row
    // leads to the right file.
    box.setItemIndex(1);
    EXPECT_EQ(contentsOf(box.fileName()), kLatin1Acute);
}

TEST(SortedListBoxNames, ShowsNamesAsTheUserReadsThemInTheirOrder) {
    const ScopedEnvironment french("LC_ALL", "fr_FR.UTF-8");
    platform::SortedListBox list;
    // Names go in scrambled. The expected order sorts by shown text, and the UTF-8 name comes
    // before its Latin-1 twin even though it was added later.
    for (const QString& name : {heldName(kLatin1Grave), QStringLiteral("Zoé.eml"), heldName(kLatin1Acute),
                                heldName(kUtf8Acute), QStringLiteral("Abc.eml")})
        list.addName(name);

    EXPECT_EQ(list.names(), (QStringList{"Abc.eml", heldName(kUtf8Acute), heldName(kLatin1Acute),
                                         heldName(kLatin1Grave), "Zoé.eml"}));
    EXPECT_EQ(shownTexts(list.model()),
              (QStringList{"Abc.eml", "Réunion.eml", "Réunion.eml", "Rèunion.eml", "Zoé.eml"}));
}

TEST(ScanModeNames, FastModeTakesTheFirstWordOfANameThatIsNotUtf8) {
    const struct {
        QByteArray name;
        QString mask;
    } cases[] = {
        {kLatin1Acute, "R*"},
        {"Le \xe9t\xe9.eml", "Le*"},
        {"Facture\xe9t\xe9.eml", "Facture*"},
        {"\xe9t\xe9.eml", heldName("\xe9t\xe9.eml*")},
    };
    // Word breaks come from a blank or from a byte that is not UTF-8, so "Facture..." yields
    // "Facture*". A name that starts with such a byte yields its whole held name plus "*".
    for (const auto& c : cases)
        EXPECT_EQ(candidateMask(heldName(c.name), 0), c.mask) << c.name.toStdString();
}

class NamesNotUtf8Window : public RunTest {
protected:
    // Held as a member, so the locale lasts for each test of the fixture.
    const ScopedEnvironment french{"LC_ALL", "fr_FR.UTF-8"};
};

TEST_F(NamesNotUtf8Window, FolderListHoldsBothLatin1NamesApart) {
    folder.write("A.eml", "autre");
    writeByteNamed(folder, kLatin1Acute, "Objet : R\xe9union\r\n");
    writeByteNamed(folder, kLatin1Grave, "Objet : R\xe8union\r\n");
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));

    EXPECT_EQ(window->JvFileListBox1->items(),
              (QStringList{"A.eml", heldName(kLatin1Acute), heldName(kLatin1Grave)}));
    EXPECT_EQ(shownTexts(window->JvFileListBox1->model()), (QStringList{"A.eml", "Réunion.eml", "Rèunion.eml"}));
    // Panel 0 shows the count of files in the folder, here 3.
    EXPECT_EQ(window->StatusBar1->panelText(0), "3");
    // A.eml is loaded; its candidates are the two others.
    EXPECT_EQ(window->JvFileListBox2->items(), (QStringList{heldName(kLatin1Acute), heldName(kLatin1Grave)}));
    EXPECT_EQ(shownTexts(window->JvFileListBox2->model()), (QStringList{"Réunion.eml", "Rèunion.eml"}));
}

// The two Latin-1 files share content, so the run finds one duplicate. The second box seen is the
// closing "Informations" one. The acute file is moved, the grave one stays, and ListBox1 lists the
// moved name.
TEST_F(NamesNotUtf8Window, DeepAutomaticRunMovesADuplicateWhoseNameIsNotUtf8) {
    folder.write("A.eml", "autre");
    const QString acute = writeByteNamed(folder, kLatin1Acute, "Objet : R\xe9union\r\n");
    const QString grave = writeByteNamed(folder, kLatin1Grave, "Objet : R\xe9union\r\n");
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, {"OK"}));

    ASSERT_EQ(script.seen().size(), 2u);
    EXPECT_EQ(script.seen()[1].title, "Informations");
    EXPECT_FALSE(existsAt(acute));
    EXPECT_TRUE(existsAt(grave));
    EXPECT_EQ(window->ListBox1->names(), QStringList{heldName(kLatin1Acute)});
    EXPECT_EQ(shownTexts(window->ListBox1->model()), QStringList{"Réunion.eml"});
    // The trash info file is named after the held name, and its Path line must carry the original
    // byte percent-encoded rather than re-encoded as UTF-8.
    const QByteArray info = contentsOf(testTrashFolder() + "/info/" + heldName(kLatin1Acute + ".trashinfo"));
    EXPECT_TRUE(info.contains("\nPath=" + QUrl::toPercentEncoding(folder.path(), "/") + "/R%E9union.eml\n"))
        << info.toStdString();
}

}  // namespace
