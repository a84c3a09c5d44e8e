// The window's settings kept from one use to the next, the close request, and the folder
// and recycle-bin commands, on the real window.
#include "app/unit1.h"
#include "krel/krel_ini.h"
#include "platform/widgets/action.h"
#include "platform/widgets/application.h"
#include "platform/widgets/bottom_split.h"
#include "platform/widgets/directory_edit.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/form_geometry.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/sorted_list_box.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"
#include "platform/text/local_path.h"
#include "tests/support/active_window.h"
#include "tests/support/byte_names.h"
#include "tests/support/dialog_script.h"
#include "tests/support/qt_printers.h"
#include "tests/support/run_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_trash.h"
#include "tests/support/url_catcher.h"
#include "tests/support/window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Key of the stored window placement in the "SECTION/KEY" form that readSettingsFile,
// writeSettings and Saved all use: the section is the program's base name and the key is Form1.
QString placementKey() { return GetAppBaseName(false) + QStringLiteral("/Form1"); }

// Joins left, top, width and height with colons, the form the placement value takes in the file. A
// window at left 37, top 45, width 700 and height 450 gives "37:45:700:450".
QString placementOf(const TForm1& window) {
    return QStringLiteral("%1:%2:%3:%4")
        .arg(platform::formLeft(&window))
        .arg(platform::formTop(&window))
        .arg(platform::formWidth(&window))
        .arg(platform::formHeight(&window));
}

// The settings file as it lies on disk: its sections in file order, its values by
// "SECTION/KEY".
struct SettingsFile {
    // Section names as their headers appear, in file order; a header that appears twice is listed
    // twice.
    QStringList sections;
    // Keyed by "SECTION/KEY", e.g. "OPTIONS/MODE". A key repeated in one section keeps its last
    // value, since QMap::insert replaces.
    QMap<QString, QString> values;
};

// Parses the file by hand rather than through the program's Ini readers, so a test sees the
// literal text: no blanks are trimmed and no quotes are removed. A file that cannot be opened
// gives an empty result, which then fails any comparison with expected values.
SettingsFile readSettingsFile() {
    SettingsFile file;
    QFile ini(GetIniPath());
    if (!ini.open(QIODevice::ReadOnly))
        return file;
    QString section;
    // Lines are split on LF only, so a file whose lines end in CR alone reads as one line. The
    // hand-edited-file test checks such files through IniReadString and the raw bytes.
    for (QString line : QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n'))) {
        // Dropping a trailing CR lets CRLF files parse like LF ones.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A line in brackets opens a section: "[OPTIONS]" gives "OPTIONS". "[]" gives an empty
        // section, and every line under it is then reported as a failure.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            file.sections << section;
            continue;
        }
        // Only the first '=' splits. "A=b=c" gives key "A" and value "b=c", and "DOSSIER = x"
        // gives key "DOSSIER " with value " x".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without '=', or one before any header, records a test failure, but parsing goes
        // on so the remaining lines are still read.
        if (equals < 0 || section.isEmpty()) {
            ADD_FAILURE() << "not a settings line: " << line.toStdString();
            continue;
        }
        file.values.insert(section + QLatin1Char('/') + line.left(equals), line.mid(equals + 1));
    }
    return file;
}

// The settings file as an editor saves it, byte for byte.
void writeSettingsFile(const QByteArray& bytes) {
    // Writes the bytes unchanged, so a byte-order mark, CR line ends or a path that is not UTF-8
    // reach the program exactly as given. The ASSERT_TRUE returns only from this helper; the
    // calling test goes on.
    QFile ini(GetIniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(bytes);
}

// Raw bytes of the file, for byte-level checks. A file that cannot be opened gives the text
// "<missing>", which then shows in the failure messages of those checks.
QByteArray settingsFileBytes() {
    QFile ini(GetIniPath());
    return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray("<missing>");
}

// Stores each entry through the program's own IniWriteString, splitting the key at its first '/':
// "OPTIONS/DOSSIER" gives section OPTIONS and key DOSSIER. QMap iterates in key order, so the
// writes happen sorted by key, not in the order the literal lists them.
void writeSettings(const QMap<QString, QString>& settings) {
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        IniWriteString(it.key().section('/', 0, 0), it.key().section('/', 1), it.value());
}

// The eight values of one save, as the file holds them.
struct Saved {
    // The aggregate order matters, since tests build Saved{placement, folder, mask, automatic,
    // mode, list, pane, duplicates}. The round-trip test sets list, pane and duplicates as the
    // bottom heights of Splitter1, Splitter2 and Splitter3.
    QString placement, folder, mask, automatic, mode, list, pane, duplicates;
    // Maps each value to its file key. Compared with readSettingsFile().values, it requires the
    // file to hold exactly these eight keys and no others.
    QMap<QString, QString> asFile() const {
        return {{placementKey(), placement},       {"OPTIONS/DOSSIER", folder}, {"OPTIONS/MASQUE", mask},
                {"OPTIONS/AUTO", automatic},       {"OPTIONS/MODE", mode},      {"HAUTEUR/LISTE", list},
                {"HAUTEUR/MEMO", pane},            {"HAUTEUR/DOUBLON", duplicates}};
    }
};

// Creates and shows the main window as the program does, on the settings file as it
// stands. prepare runs on the window as built, before its creation handler.
std::unique_ptr<TForm1> startWindow(const std::function<void(TForm1&)>& prepare = {}) {
    // The window is built before prepare runs, so hooks installed there wrap the handlers that
    // FormCreate fires. FormCreate runs inside platform::runGuarded; the bad-placement test
    // expects its failure as one error dialog while the window still comes up.
    auto window = std::make_unique<TForm1>();
    if (prepare)
        prepare(*window);
    platform::runGuarded([&window] { window->FormCreate(); });
    window->show();
    // EXPECT rather than ASSERT, so the window is returned even if it is never exposed and the
    // test's own checks still run.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// The process works in another folder for the life of this object.
class WorkingFolder {
public:
    // Saves the current folder and switches to the given one; the destructor switches back.
    // Declared after the TempFolder it names, it is destroyed first, so the process leaves that
    // folder before the folder is removed.
    explicit WorkingFolder(const QString& folder) : previous_(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(folder));
    }
    ~WorkingFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

// Each test starts with no settings file and with StopRequested cleared; the close-during-run test
// leaves StopRequested set.
class WindowSettings : public ::testing::Test {
protected:
    void SetUp() override {
        removeSettingsFile();
        StopRequested = false;
    }
    // rmdir comes first because UnwritableSettings leaves an empty folder at the settings path.
    // Where a file lies there instead, rmdir fails and removeSettingsFile deletes it.
    void TearDown() override {
        QDir().rmdir(GetIniPath());
        removeSettingsFile();
    }
};

// A first start uses the program folder, mask "*.*", automatic off, mode 0 and bottom heights of
// 160, and creates no file. The first close writes three sections, in the order base name,
// OPTIONS, HAUTEUR.
TEST_F(WindowSettings, FirstStartShowsTheDefaultsAndWritesNothingUntilTheFirstSave) {
    auto window = startWindow();

    // No placement is stored, so code never moves the window.
    EXPECT_FALSE(window->testAttribute(Qt::WA_Moved)) << "placed by the window manager";
    EXPECT_EQ(window->JvDirectoryEdit1->text(), GetAppFolder());
    EXPECT_EQ(window->JvFileListBox1->directory(), GetAppFolder());
    EXPECT_EQ(window->JvFileListBox2->directory(), GetAppFolder());
    EXPECT_EQ(window->Edit1->text(), "*.*");
    EXPECT_FALSE(window->chk_AUTO->isChecked());
    EXPECT_EQ(window->RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(window->Splitter1->bottomHeight(), 160);
    EXPECT_EQ(window->Splitter2->bottomHeight(), 160);
    EXPECT_EQ(window->Splitter3->bottomHeight(), 160);
    EXPECT_FALSE(QFile::exists(GetIniPath()));

    // Taken while the window is shown; the value saved on close must match it.
    const QString placement = placementOf(*window);
    EXPECT_TRUE(window->close());

    EXPECT_FALSE(window->isVisible());
    const SettingsFile file = readSettingsFile();
    EXPECT_EQ(file.sections, (QStringList{GetAppBaseName(false), "OPTIONS", "HAUTEUR"}));
    EXPECT_EQ(file.values, (Saved{placement, GetAppFolder(), "*.*", "0", "0", "160", "160", "160"}.asFile()));
}

// Each of the eight values is changed from its default, saved on close, read from disk, then
// checked on a new window. One click on chk_AUTO saves "1", and the third mode button saves "2".
TEST_F(WindowSettings, EverySettingComesBackThroughACloseAndANewWindow) {
    const TempFolder first = folderWith({{"a.eml", "A"}});
    const TempFolder second = folderWith({{"b.eml", "B"}, {"c.txt", "C"}});
    writeSettings({{"OPTIONS/DOSSIER", first.path()}});
    auto window = startWindow();

    window->JvDirectoryEdit1->userChose(second.path());
    // selectAll makes the typed text replace "*.*" instead of being added to it.
    window->Edit1->selectAll();
    QTest::keyClicks(window->Edit1, "*.eml");
    QTest::mouseClick(window->chk_AUTO, Qt::LeftButton);
    QTest::mouseClick(window->RadioGroup1->button(2), Qt::LeftButton);
    window->Splitter1->setBottomHeight(120);
    window->Splitter2->setBottomHeight(90);
    window->Splitter3->setBottomHeight(70);
    window->move(37, 45);
    window->resize(700, 450);
    // Lets the move and resize be processed before the placement is read.
    QTest::qWait(0);
    const QString placement = placementOf(*window);
    ASSERT_TRUE(window->close());
    // The first window is destroyed before the second is made, so the second window reads only
    // what the file holds.
    window.reset();

    EXPECT_EQ(readSettingsFile().values,
              (Saved{placement, second.path(), "*.eml", "1", "2", "120", "90", "70"}.asFile()));

    window = startWindow();
    EXPECT_EQ(placementOf(*window), placement);
    EXPECT_EQ(window->JvDirectoryEdit1->text(), second.path());
    // The mask "*.eml" keeps c.txt out of the new window's list.
    EXPECT_EQ(window->JvFileListBox1->items(), QStringList{"b.eml"});
    EXPECT_EQ(window->Edit1->text(), "*.eml");
    EXPECT_TRUE(window->chk_AUTO->isChecked());
    EXPECT_TRUE(window->RadioGroup1->button(2)->isChecked());
    // The three heights come back as the heights of JvFileListBox2, Memo2 and ListBox1.
    EXPECT_EQ(window->JvFileListBox2->height(), 120);
    EXPECT_EQ(window->Memo2->height(), 90);
    EXPECT_EQ(window->ListBox1->height(), 70);
}

TEST_F(WindowSettings, StoredScanModeIsBoundedAndClicksOnlyForANewChoice) {
    // stored is the MODE text written (or nullptr for none), index is the mode expected after
    // start, clicks is the number of onClick calls during start, and saved is the MODE text
    // written on close.
    struct Case {
        const char* stored;  // nullptr: no value stored
        int index;
        int clicks;
        const char* saved;
    };
    // Traced cases: "7" is brought down to the last index, 2, and clicks once. "-5" becomes -1
    // with no button checked and no click, and is saved back as "-1". "0" and no value both leave
    // the default 0 and click nothing.
    const Case cases[] = {{"1", 1, 1, "1"}, {"7", 2, 1, "2"}, {"-5", -1, 0, "-1"}, {"0", 0, 0, "0"}, {nullptr, 0, 0, "0"}};
    const TempFolder folder = folderWith({{"a.eml", "A"}, {"ab.eml", "B"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        // Each case starts from an empty file, so one case's save on close cannot feed the next.
        removeSettingsFile();
        writeSettings({{"OPTIONS/DOSSIER", folder.path()}});
        if (c.stored)
            writeSettings({{"OPTIONS/MODE", c.stored}});
        // The scan-mode click, and the candidate list builds it runs.
        int clicks = 0;
        // Counts CHARGE2 runs made while the click handler is on the stack. When this equals
        // clicks, each click ran exactly one list build.
        int buildsInClick = 0;
        bool inClick = false;
        auto window = startWindow([&](TForm1& form) {
            // The handler already in place is copied into the lambda before it is replaced, then
            // called, so the window behaves as before while being counted.
            form.RadioGroup1->onClick = [&, click = form.RadioGroup1->onClick] {
                ++clicks;
                inClick = true;
                click();
                inClick = false;
            };
            form.CHARGE2->onExecute = [&, build = form.CHARGE2->onExecute] {
                buildsInClick += inClick ? 1 : 0;
                build();
            };
        });

        EXPECT_EQ(window->RadioGroup1->itemIndex(), c.index);
        // Exactly the button at the expected index is checked; for -1, none is.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(window->RadioGroup1->button(i)->isChecked(), i == c.index) << i;
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(buildsInClick, c.clicks);
        ASSERT_TRUE(window->close());
        // value() gives an empty string for a missing key, which matches no case's saved text.
        EXPECT_EQ(readSettingsFile().values.value("OPTIONS/MODE"), c.saved);
    }
}

// Each case stores one option beside the folder. It then checks the controls, the list, how many
// change handlers fired at start, and the values written back.
TEST_F(WindowSettings, StoredOptionsReachTheirControlsAndComeBackAsTheyWere) {
    const TempFolder folder = folderWith({{"a.eml", "A"}, {"b.txt", "B"}, {"LISEZMOI", "C"}});
    const TempFolder working = folderWith({{"autre.eml", "D"}, {"NOTES", "E"}});
    // The working folder holds other files, so an empty folder field that listed the working
    // folder would show autre.eml or NOTES.
    const WorkingFolder inWorking(working.path());
    struct Case {
        QMap<QString, QString> stored;
        QString folderField;
        QString mask;
        bool automatic;
        QString listMask;
        QStringList listed;
        int folderChanges;
        int maskChanges;
    };
    // The names with a dot, which are the files expected under the list mask "*.**"; LISEZMOI has
    // no dot.
    const QStringList dotted{"a.eml", "b.txt"};
    // The field mask "*.*" becomes the list mask "*.**", while an empty field becomes "*", which
    // lists LISEZMOI too. Only the empty mask fires Edit1's change, since "*.*" is already its
    // text. The folder change fires once unless the stored folder is empty.
    const Case cases[] = {
        {{{"OPTIONS/AUTO", "1"}}, folder.path(), "*.*", true, "*.**", dotted, 1, 0},
        {{{"OPTIONS/AUTO", "0"}}, folder.path(), "*.*", false, "*.**", dotted, 1, 0},
        {{{"OPTIONS/MASQUE", "*.*"}}, folder.path(), "*.*", false, "*.**", dotted, 1, 0},
        {{{"OPTIONS/MASQUE", ""}}, folder.path(), "", false, "*", {"a.eml", "b.txt", "LISEZMOI"}, 1, 1},
        // An empty field names no folder: nothing is listed, the working folder's files neither.
        {{{"OPTIONS/DOSSIER", ""}}, "", "*.*", false, "*.**", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringList(c.stored.keys()).join(' ').toStdString() + " = " +
                     QStringList(c.stored.values()).join(' ').toStdString());
        removeSettingsFile();
        writeSettings({{"OPTIONS/DOSSIER", folder.path()}});
        // Written after DOSSIER, so a case that stores DOSSIER replaces it.
        writeSettings(c.stored);
        int folderChanges = 0;
        int maskChanges = 0;
        auto window = startWindow([&](TForm1& form) {
            // Wrapped the same way as in the scan-mode test: counted, then passed to the handler
            // already set.
            form.JvDirectoryEdit1->onChange = [&, change = form.JvDirectoryEdit1->onChange] {
                ++folderChanges;
                change();
            };
            form.Edit1->onChange = [&, change = form.Edit1->onChange] {
                ++maskChanges;
                change();
            };
        });

        EXPECT_EQ(window->JvDirectoryEdit1->text(), c.folderField);
        EXPECT_EQ(window->Edit1->text(), c.mask);
        EXPECT_EQ(window->chk_AUTO->isChecked(), c.automatic);
        EXPECT_EQ(window->JvFileListBox1->mask(), c.listMask);
        EXPECT_EQ(window->JvFileListBox1->items(), c.listed);
        EXPECT_EQ(folderChanges, c.folderChanges);
        EXPECT_EQ(maskChanges, c.maskChanges);

        ASSERT_TRUE(window->close());
        const QMap<QString, QString> saved = readSettingsFile().values;
        // Both keys are written even when empty, so an empty folder or mask comes back empty
        // rather than missing.
        EXPECT_TRUE(saved.contains("OPTIONS/DOSSIER") && saved.contains("OPTIONS/MASQUE"));
        EXPECT_EQ(saved.value("OPTIONS/DOSSIER"), c.folderField);
        EXPECT_EQ(saved.value("OPTIONS/MASQUE"), c.mask);
        EXPECT_EQ(saved.value("OPTIONS/AUTO"), c.automatic ? "1" : "0");
    }
}

// Four hand-edited forms of one file, each naming a non-ASCII folder with MODE 2. Each must open
// that folder with no dialog. After close it must hold one OPTIONS section and keep its byte-order
// mark and line ends.
TEST_F(WindowSettings, HandEditedSettingsFilesOpenOnTheirFolderAndModeAndAreKeptOnClose) {
    const TempFolder mail;
    const QString folder = mail.filePath("Boîte reçue");
    mail.write("Boîte reçue/a.eml", "A");
    mail.write("Boîte reçue/b.eml", "B");
    // The folder's UTF-8 bytes, as an editor would save them.
    const QByteArray path = folder.toUtf8();
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"blanks around \"=\"", "[OPTIONS]\nDOSSIER = " + path + "\nMODE = 2\n"},
        {"quoted values", "[OPTIONS]\nDOSSIER=\"" + path + "\"\nMODE=\"2\"\n"},
        {"CR line ends", "[OPTIONS]\rDOSSIER=" + path + "\rMODE=2\r"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[OPTIONS]\nDOSSIER=" + path + "\nMODE=2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeSettingsFile();
        writeSettingsFile(c.file);
        DialogScript script;
        auto window = startWindow();

        EXPECT_TRUE(script.seen().empty());
        EXPECT_EQ(window->JvDirectoryEdit1->text(), folder);
        EXPECT_EQ(window->JvFileListBox1->directory(), folder);
        EXPECT_EQ(window->JvFileListBox1->items(), (QStringList{"a.eml", "b.eml"}));
        EXPECT_EQ(window->RadioGroup1->itemIndex(), 2);

        ASSERT_TRUE(window->close());
        EXPECT_TRUE(script.seen().empty());
        // The default -9 tells a missing MODE apart from a stored 0.
        EXPECT_EQ(IniReadString("OPTIONS", "DOSSIER", ""), folder);
        EXPECT_EQ(IniReadInteger("OPTIONS", "MODE", -9), 2);
        const QByteArray saved = settingsFileBytes();
        // One header means the save updated the existing section instead of adding a second one.
        EXPECT_EQ(saved.count("[OPTIONS]"), 1) << saved.constData();
        EXPECT_EQ(saved.startsWith("\xEF\xBB\xBF"), c.file.startsWith("\xEF\xBB\xBF")) << "the mark is kept";
        if (c.file.contains('\r')) {
            EXPECT_FALSE(saved.contains('\n')) << "a CR-only file keeps its line ends";
        }
    }
}

// A folder named on a Latin-1 system: the settings file holds its bytes, and the window
// keeps them from its start to its close.
TEST_F(WindowSettings, StoredFolderThatIsNotUtf8IsOpenedListedAndWrittenBackByteForByte) {
    const TempFolder mail;
    const QString folder = makeByteNamedFolder(mail, "R\xe9union");
    writeByteNamed(mail, "R\xe9union/a.eml", "A");
    writeByteNamed(mail, "R\xe9union/b.eml", "B");
    // DOSSIER holds the folder's bytes as platform::localPath gives them, not UTF-8 text.
    const QByteArray stored = "DOSSIER=" + platform::localPath(folder) + "\n";
    writeSettingsFile("[OPTIONS]\n" + stored + "MODE=2\n");
    DialogScript script;
    auto window = startWindow();

    EXPECT_TRUE(script.seen().empty());
    EXPECT_EQ(window->JvDirectoryEdit1->text(), folder);
    // text() must equal the stored folder while the line edit shows a readable name, so the stored
    // value and the display are checked separately.
    EXPECT_EQ(window->JvDirectoryEdit1->lineEdit()->text(), mail.path() + "/Réunion");
    EXPECT_EQ(window->JvFileListBox1->directory(), folder);
    EXPECT_EQ(window->JvFileListBox1->items(), (QStringList{"a.eml", "b.eml"}));
    // Memo1 shows a.eml's text, so reading a file inside the byte-named folder worked too.
    EXPECT_EQ(window->Memo1->text(), "A");

    ASSERT_TRUE(window->close());
    const QByteArray saved = settingsFileBytes();
    // The saved file must start with the same header and DOSSIER line, byte for byte. The failure
    // message percent-encodes everything but "/[]=\n" so the raw bytes are readable.
    EXPECT_TRUE(saved.startsWith("[OPTIONS]\n" + stored)) << saved.toPercentEncoding("/[]=\n").constData();
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character.
    EXPECT_FALSE(saved.contains("\xEF\xBF\xBD")) << "no byte was replaced";
}

// The UTF-8 folders that look like a Latin-1 one ("Réunion", and "R\uFFFDunion" that its
// byte becomes when read as UTF-8 text) are other folders: a run never works there.
TEST_F(WindowSettings, StoredFolderThatIsNotUtf8IsNotTakenForAFolderOfTheSameLook) {
    // The byte-named folder holds a pair of equal texts and a third file; each lookalike holds the
    // same pair plus reunion-4.eml. A run with AUTO=1 and MODE=2 must count only the byte-named
    // folder's three files, move one of its pair, and leave every lookalike's files in place.
    const TempFolder mail;
    const QString folder = makeByteNamedFolder(mail, "R\xe9union");
    for (const char* name : {"reunion-1.eml", "reunion-2.eml"})
        writeByteNamed(mail, "R\xe9union/" + QByteArray(name), "Même texte");
    writeByteNamed(mail, "R\xe9union/reunion-3.eml", "Autre texte");
    const QStringList lookalikes{"Réunion", "R\uFFFDunion"};
    for (const QString& lookalike : lookalikes)
        mail.writeFiles({{lookalike + "/reunion-1.eml", "Même texte"},
                         {lookalike + "/reunion-2.eml", "Même texte"},
                         {lookalike + "/reunion-4.eml", "Encore un autre"}});
    writeSettingsFile("[OPTIONS]\nDOSSIER=" + platform::localPath(folder) + "\nAUTO=1\nMODE=2\n");
    DialogScript script;
    auto window = startWindow();
    EXPECT_EQ(window->JvFileListBox1->items(), (QStringList{"reunion-1.eml", "reunion-2.eml", "reunion-3.eml"}));

    ASSERT_TRUE(makeActive(*window));
    ASSERT_TRUE(runWith(*window, script, {"OK"}));
    ASSERT_EQ(script.seen().size(), 2u);
    // Three files: the lookalikes' reunion-4.eml is not counted.
    EXPECT_EQ(script.seen()[0].message, "Comparer 3 fichiers ?");
    EXPECT_NE(existsAt(folder + "/reunion-1.eml"), existsAt(folder + "/reunion-2.eml")) << "one of the pair moved";
    EXPECT_TRUE(existsAt(folder + "/reunion-3.eml"));
    // One duplicate name is listed.
    EXPECT_EQ(window->ListBox1->names().size(), 1);
    for (const QString& lookalike : lookalikes)
        EXPECT_EQ(QDir(mail.filePath(lookalike)).entryList(QDir::Files),
                  (QStringList{"reunion-1.eml", "reunion-2.eml", "reunion-4.eml"}))
            << lookalike.toStdString();
}

// A placement whose second field is not an integer stops the reading there. The first field is
// applied, but the rest of the placement and every later setting are not, and on close the file is
// rewritten from the defaults.
TEST_F(WindowSettings, BadStoredPlacementIsShownAndTheLaterSettingsAreNotRead) {
    const TempFolder folder = folderWith({{"a.eml", "A"}});
    writeSettings({{placementKey(), "10:abc:300:200"},
                   {"OPTIONS/DOSSIER", folder.path()},
                   {"OPTIONS/MASQUE", "*.eml"},
                   {"OPTIONS/AUTO", "1"},
                   {"OPTIONS/MODE", "2"},
                   {"HAUTEUR/LISTE", "100"},
                   {"HAUTEUR/MEMO", "90"},
                   {"HAUTEUR/DOUBLON", "80"}});
    DialogScript script;
    // The answer to the error box is queued before the window starts, since the box appears during
    // startWindow.
    script.then("OK");
    auto window = startWindow();

    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].title, platform::applicationTitle());
    EXPECT_EQ(script.seen()[0].iconName, "error");
    EXPECT_EQ(script.seen()[0].message, "''abc'' n'est pas une valeur entière valide.");
    EXPECT_EQ(platform::formLeft(window.get()), 10);
    EXPECT_NE(platform::formWidth(window.get()), 300);
    EXPECT_NE(platform::formHeight(window.get()), 200);
    // Unlike a first start, the folder field stays empty rather than showing the program folder.
    EXPECT_EQ(window->JvDirectoryEdit1->text(), "");
    EXPECT_EQ(window->Edit1->text(), "*.*");
    EXPECT_FALSE(window->chk_AUTO->isChecked());
    EXPECT_EQ(window->RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(window->Splitter1->bottomHeight(), 160);

    const QString placement = placementOf(*window);
    ASSERT_TRUE(window->close());
    // The bad placement and the stored options are replaced, and the folder is saved as "".
    EXPECT_EQ(readSettingsFile().values, (Saved{placement, "", "*.*", "0", "0", "160", "160", "160"}.asFile()));
}

// A stored folder that no longer exists gives one error naming it, but stays in the field and in
// both lists, which list nothing. The working folder holds a duplicate pair and LISEZMOI, so any
// fallback to it would show.
TEST_F(WindowSettings, StoredFolderThatIsGoneIsShownListsNothingAndARunOverItMovesNothing) {
    const TempFolder working = folderWith({{"courrier.eml", "A"}, {"copie.eml", "A"}, {"LISEZMOI", "C"}});
    const WorkingFolder inWorking(working.path());
    const QString gone = working.filePath("parti");
    writeSettings({{"OPTIONS/DOSSIER", gone}, {"OPTIONS/MASQUE", "*.eml"}, {"OPTIONS/AUTO", "1"}, {"OPTIONS/MODE", "2"}});
    DialogScript script;
    script.then("OK");
    auto window = startWindow();

    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].iconName, "error");
    EXPECT_EQ(script.seen()[0].message, "Le dossier \"" + gone + "\" est introuvable ou illisible.");
    EXPECT_EQ(window->JvDirectoryEdit1->text(), gone);
    EXPECT_EQ(window->JvFileListBox1->directory(), gone);
    EXPECT_EQ(window->JvFileListBox2->directory(), gone);
    EXPECT_EQ(window->JvFileListBox1->items(), QStringList());
    EXPECT_EQ(window->JvFileListBox1->itemIndex(), -1);
    EXPECT_EQ(window->JvFileListBox2->items(), QStringList());
    EXPECT_EQ(window->StatusBar1->panelText(0), "0");
    EXPECT_EQ(window->Memo1->text(), QString());
    // Edit1 keeps "*.*" although "*.eml" is stored.
    EXPECT_EQ(window->Edit1->text(), "*.*");

    // The working folder holds two duplicates: a deep automatic run over the field's
    // folder must not touch them.
    window->chk_AUTO->setChecked(true);
    window->RadioGroup1->setItemIndex(2);
    ASSERT_TRUE(makeActive(*window));
    ASSERT_TRUE(runWith(*window, script, {"OK"}));
    // Three dialogs: the startup error, then the run's question and its report, both over zero
    // files.
    ASSERT_EQ(script.seen().size(), 3u);
    EXPECT_EQ(script.seen()[1].message, "Comparer 0 fichiers ?");
    EXPECT_TRUE(script.seen()[2].message.startsWith("0 fichiers analysés en ")) << script.seen()[2].message.toStdString();
    // Every working-folder file is still there, and neither message appears in the test trash.
    EXPECT_EQ(filesIn(working), (QStringList{"LISEZMOI", "copie.eml", "courrier.eml"}));
    EXPECT_TRUE(window->ListBox1->names().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(testTrashFolder() + "/files/copie.eml"));
    EXPECT_FALSE(QFileInfo::exists(testTrashFolder() + "/files/courrier.eml"));
}

// Two ways of asking the window to close: its close button and "Fichier" > "&Quitter".
struct CloseRequest {
    // Label for SCOPED_TRACE.
    const char* name;
    std::function<bool(TForm1&)> ask;  // whether the window closed
};

// The close-button request returns QWidget::close's answer. trigger returns nothing, so the
// exit-entry request reads closing from visibility, after checking that Fi1's actions hold the
// entry with the label "&Quitter".
const CloseRequest closeRequests[] = {
    {"close button", [](TForm1& window) { return window.close(); }},
    {"exit entry",
     [](TForm1& window) {
         EXPECT_TRUE(window.Fi1->actions().contains(window.Quitter2));
         EXPECT_EQ(window.Quitter2->text(), "&Quitter");
         window.Quitter2->trigger();
         return !window.isVisible();
     }},
};

// Five messages; the last two hold one text, so a run asks about them in its first pass
// (z2.eml against z1.eml) and again in its second (z1.eml against z2.eml).
TempFolder folderWithOneDuplicate() {
    return folderWith({{"a.eml", "Premier"}, {"b.eml", "Deuxième"}, {"c.eml", "Troisième"},
                       {"z1.eml", "Même texte"}, {"z2.eml", "Même texte"}});
}

// A duration follows "en ", so only the prefix is compared; the count 5 ties the report to
// folderWithOneDuplicate.
bool isReport(const SeenDialog& seen) {
    return seen.title == "Informations" && seen.message.startsWith("5 fichiers analysés en ");
}

// For either request, the close saves every control, including the Splitter2 height of 111, which
// reaches HAUTEUR/MEMO.
TEST_F(WindowSettings, CloseRequestOutsideARunSavesAndCloses) {
    const TempFolder folder = folderWithOneDuplicate();
    for (const CloseRequest& request : closeRequests) {
        SCOPED_TRACE(request.name);
        removeSettingsFile();
        writeSettings({{"OPTIONS/DOSSIER", folder.path()}});
        auto window = startWindow();
        window->Splitter2->setBottomHeight(111);
        const QString placement = placementOf(*window);

        EXPECT_TRUE(request.ask(*window));

        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(readSettingsFile().values,
                  (Saved{placement, folder.path(), "*.*", "0", "0", "160", "111", "160"}.asFile()));
    }
}

// Each request is made while the run's first question is open. The window must refuse to close,
// the run must stop, and nothing may be saved until a second request after the run.
TEST_F(WindowSettings, CloseRequestDuringARunStopsTheRunAndKeepsTheWindow) {
    const TempFolder folder = folderWithOneDuplicate();
    for (const CloseRequest& request : closeRequests) {
        SCOPED_TRACE(request.name);
        removeSettingsFile();
        OpenWindow window(folder.path());
        removeSettingsFile();  // so that any write shows
        // Starts true so that a request that never runs fails the check below.
        bool closed = true;
        // Answers the first question with two zero-delay timers queued in order: the close request
        // first, then "&Non". The request therefore arrives while the question still waits.
        const auto closeThenKeep = [&](QWidget* question) {
            // The close arrives while the run waits for the answer.
            QTimer::singleShot(0, &window.form(), [&] { closed = request.ask(window.form()); });
            QTimer::singleShot(0, question, [question] { press("&Non")(question); });
        };
        DialogScript script;
        ASSERT_TRUE(runWith(window.form(), script, {closeThenKeep, "<Esc>"}));

        EXPECT_FALSE(closed);
        EXPECT_TRUE(window->isVisible());
        // The close request leaves StopRequested set; SetUp clears it for the next test.
        EXPECT_TRUE(StopRequested);
        ASSERT_EQ(script.seen().size(), 3u);
        EXPECT_TRUE(isReport(script.seen()[2])) << script.seen()[2].message.toStdString();
        EXPECT_EQ(window->StatusBar1->panelText(2), "4");  // stopped in its first pass
        EXPECT_EQ(window->Button1->text(), "Comparer");
        // A refused close writes nothing.
        EXPECT_FALSE(QFile::exists(GetIniPath()));

        const QString placement = placementOf(window.form());
        // After the run, the same request closes the window and saves the defaults.
        EXPECT_TRUE(request.ask(window.form()));
        EXPECT_EQ(readSettingsFile().values,
                  (Saved{placement, folder.path(), "*.*", "0", "0", "160", "160", "160"}.asFile()));
    }
}

// The save entry is triggered while the run's first question is open. By the next question the
// file must already hold mode "1" and list height 120, and the run then finishes every pass.
TEST_F(WindowSettings, SaveCommandDuringARunWritesTheControlsAndTheRunGoesOn) {
    const TempFolder folder = folderWithOneDuplicate();
    OpenWindow window(folder.path());
    removeSettingsFile();
    ASSERT_TRUE(window->Options1->actions().contains(window->Enregistrerlaconfiguration1));
    EXPECT_EQ(window->Enregistrerlaconfiguration1->text(), "Enregistrer la configuration");
    QTest::mouseClick(window->RadioGroup1->button(1), Qt::LeftButton);
    window->Splitter1->setBottomHeight(120);
    QMap<QString, QString> savedDuringRun;
    const QString placement = placementOf(window.form());
    // Same timer order as in the close test: the save fires first, then "&Non" answers the first
    // question.
    const auto saveThenKeep = [&](QWidget* question) {
        QTimer::singleShot(0, &window.form(), [&] { window->Enregistrerlaconfiguration1->trigger(); });
        QTimer::singleShot(0, question, [question] { press("&Non")(question); });
    };
    // Reads the file at the second question, which the run reaches only after the save.
    const auto readSavedThenKeep = [&](QWidget* question) {
        savedDuringRun = readSettingsFile().values;
        press("&Non")(question);
    };
    DialogScript script;
    ASSERT_TRUE(runWith(window.form(), script, {saveThenKeep, readSavedThenKeep, "<Esc>"}));

    ASSERT_EQ(script.seen().size(), 4u);
    EXPECT_EQ(script.seen()[2].title, "Confirmer");
    EXPECT_TRUE(isReport(script.seen()[3])) << script.seen()[3].message.toStdString();
    EXPECT_EQ(window->StatusBar1->panelText(2), "0");  // went through every pass
    EXPECT_EQ(savedDuringRun, (Saved{placement, folder.path(), "*.*", "0", "1", "120", "160", "160"}.asFile()));
    // The file after the run holds the same values as mid-run.
    EXPECT_EQ(readSettingsFile().values, savedDuringRun);
}

// The settings file's place holds a folder: no save can succeed.
class UnwritableSettings : public WindowSettings {
protected:
    // The window starts on a real file naming folder. The file is then replaced by an empty folder
    // of the same name, so every later save fails. folder is a member initialized at construction,
    // before SetUp runs, and window, declared after it, is destroyed first.
    void SetUp() override {
        WindowSettings::SetUp();
        writeSettings({{"OPTIONS/DOSSIER", folder.path()}});
        window = startWindow();
        removeSettingsFile();
        ASSERT_TRUE(QDir().mkdir(GetIniPath()));
    }

    // The failed save's message, then the question whether to close all the same.
    void expectMessageAndQuestion(const DialogScript& script) const {
        // An ASSERT here returns from this helper only; the test's later checks still run.
        ASSERT_EQ(script.seen().size(), 2u);
        EXPECT_EQ(script.seen()[0].title, platform::applicationTitle());
        EXPECT_EQ(script.seen()[0].iconName, "error");
        EXPECT_EQ(script.seen()[0].message, "Impossible d'écrire dans " + GetIniPath() + ".");
        EXPECT_EQ(script.seen()[1].title, "Confirmer");
        EXPECT_EQ(script.seen()[1].message, "La configuration n'a pas pu être enregistrée. Fermer quand même ?");
        EXPECT_EQ(script.seen()[1].buttons, (QStringList{"OK", "Annuler"}));
        EXPECT_EQ(script.seen()[1].defaultButton, "OK");
    }

    const TempFolder folder = folderWith({{"a.eml", "A"}});
    std::unique_ptr<TForm1> window;
};

// Annuler keeps the window open each time, and each attempt shows the same two dialogs. Once the
// folder is removed, a close writes the file with no dialog.
TEST_F(UnwritableSettings, AnnulerKeepsTheWindowOpenUntilASaveSucceeds) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        DialogScript script;
        // Answers in order: OK to the error box, Annuler to the question.
        script.then("OK").then("Annuler");

        EXPECT_FALSE(window->close());

        expectMessageAndQuestion(script);
        EXPECT_TRUE(window->isVisible());
    }

    // With the folder gone, the path can be written again.
    ASSERT_TRUE(QDir().rmdir(GetIniPath()));
    const QString placement = placementOf(*window);
    DialogScript script;
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(script.seen().empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(readSettingsFile().values,
              (Saved{placement, folder.path(), "*.*", "0", "0", "160", "160", "160"}.asFile()));
}

TEST_F(UnwritableSettings, OkClosesWithoutWriting) {
    for (const CloseRequest& request : closeRequests) {
        SCOPED_TRACE(request.name);
        // Both requests act on the same window, so it is shown again when an earlier request has
        // already hidden it.
        if (!window->isVisible()) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        DialogScript script;
        script.then("OK").then("OK");

        EXPECT_TRUE(request.ask(*window));

        expectMessageAndQuestion(script);
        EXPECT_FALSE(window->isVisible());
        // The folder is still at the settings path, and empty: nothing was written into it.
        EXPECT_TRUE(QFileInfo(GetIniPath()).isDir());
        EXPECT_TRUE(QDir(GetIniPath()).isEmpty());
    }
}

// Three windows in turn, each in its own block so it is destroyed before the next. A real folder
// opens as a file URL, an empty field opens nothing, and a byte-named folder opens at its exact
// bytes.
TEST_F(WindowSettings, ExploreEntryOpensTheFolderOfTheFolderField) {
    const TempFolder folder = folderWith({{"a.eml", "A"}});
    UrlCatcher catcher;
    {
        OpenWindow window(folder.path());
        DialogScript script;
        ASSERT_TRUE(window->PopupMenu1->actions().contains(window->Explorerdossier2));
        window->Explorerdossier2->trigger();
        EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
        EXPECT_TRUE(script.seen().empty());
    }
    catcher.opened.clear();
    {
        OpenWindow window(QString(), {{"OPTIONS/DOSSIER", ""}});
        DialogScript script;
        window->Explorerdossier2->trigger();
        // Lets any open posted to the event loop run before the check.
        QTest::qWait(0);
        EXPECT_TRUE(catcher.opened.isEmpty());
        EXPECT_TRUE(script.seen().empty());
    }
    catcher.opened.clear();
    {
        // A folder whose name is not UTF-8: the address carries its very bytes.
        const TempFolder mail;
        // A sibling named by the other byte string exists too, so a URL built from the wrong bytes
        // would still name a real folder.
        makeByteNamedFolder(mail, "R\xc3\xa9union");
        OpenWindow window(makeByteNamedFolder(mail, "R\xe9union"));
        window->Explorerdossier2->trigger();
        ASSERT_EQ(catcher.opened.size(), 1);
        // Compared fully encoded, so the escaped byte in the last segment is checked exactly.
        EXPECT_EQ(catcher.opened[0].toString(QUrl::FullyEncoded),
                  QUrl::fromLocalFile(mail.path()).toString(QUrl::FullyEncoded) + "/R%E9union");
    }
}

// Stands in for the file manager: a desktop entry for trash: addresses, found by GIO
// under the test program's own data folder, that notes each address it is given.
class TrashOpenWatch {
public:
    // Writes three files. A script in tools_ appends its first argument to opened.log, a desktop
    // entry runs that script for the trash scheme, and mimeapps.list makes that entry the default.
    TrashOpenWatch() {
        // GIO looks for handlers under the test program's own XDG_DATA_HOME.
        const QString applications = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + "/applications";
        EXPECT_TRUE(QDir().mkpath(applications));
        const QString log = tools_.filePath("opened.log");
        const QString script = tools_.write("open-trash.sh", "#!/bin/sh\necho \"$1\" >> '" + log.toUtf8() + "'\n");
        // Owner execute permission lets GIO run the script.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        entry_ = applications + "/vantorel-test-trash.desktop";
        writeFile(entry_, "[Desktop Entry]\nType=Application\nName=Corbeille\nNoDisplay=true\nExec=" +
                              script.toUtf8() + " %u\nMimeType=x-scheme-handler/trash;\n");
        defaults_ = applications + "/mimeapps.list";
        writeFile(defaults_, "[Default Applications]\nx-scheme-handler/trash=vantorel-test-trash.desktop\n");
        log_ = log;
    }
    // Removes the entry and the defaults list; the script and the log are removed with tools_.
    ~TrashOpenWatch() {
        QFile::remove(entry_);
        QFile::remove(defaults_);
    }

    // Each line is one address. Before the first open the log does not exist yet, so the list is
    // empty.
    QStringList opened() const {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The handler runs as a process of its own: wait for its note.
    QStringList waitForOpened(int count) const {
        // Polls every 20 ms for up to 10 seconds. It returns what the log holds even if that is
        // short of count, so the caller's comparison shows what arrived.
        QElapsedTimer clock;
        clock.start();
        while (opened().size() < count && clock.elapsed() < 10000)
            QTest::qWait(20);
        return opened();
    }

private:
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    TempFolder tools_;
    QString entry_;
    QString defaults_;
    QString log_;
};

TEST_F(WindowSettings, DuplicatesListOpensTheRecycleBinOnADoubleClickAndFromItsPopUpEntry) {
    const TrashOpenWatch watch;
    const TempFolder folder = folderWith({{"a.eml", "A"}});
    OpenWindow window(folder.path());
    DialogScript script;
    ASSERT_TRUE(window->ListBox1->names().isEmpty());

    QTest::mouseDClick(window->ListBox1->viewport(), Qt::LeftButton);
    EXPECT_EQ(watch.waitForOpened(1), QStringList{"trash:///"});

    ASSERT_TRUE(window->PopupMenu2->actions().contains(window->MenuItem5));
    EXPECT_EQ(window->MenuItem5->text(), "Ouvrir la corbeille");
    window->MenuItem5->trigger();
    // The log accumulates, so the second open makes two lines.
    EXPECT_EQ(watch.waitForOpened(2), (QStringList{"trash:///", "trash:///"}));
    EXPECT_TRUE(script.seen().empty());
}

}  // namespace
