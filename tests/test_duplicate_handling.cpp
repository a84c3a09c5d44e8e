// What a run does with each duplicate it finds, on the real window: the question and
// its answers, the moves and what they leave behind, when two texts are equal, and
// the cases where nothing may be moved.
#include "app/run/comparison_run.h"
#include "app/unit1.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/sorted_list_box.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"
#include "tests/support/dialog_script.h"
#include "tests/support/file_contents.h"
#include "tests/support/fuse_mount.h"
#include "tests/support/qt_printers.h"
#include "tests/support/run_boxes.h"
#include "tests/support/run_fixture.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_trash.h"
#include "tests/support/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using DuplicateHandlingTest = RunTest;

// ---- The question

TEST_F(DuplicateHandlingTest, QuestionHasItsNineteenLinesTitleAndButtons) {
    folder.writeFiles({{"a.eml", "Bonjour"}, {"b.eml", "BONJOUR"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, false));
    QString captionWhileAsked;
    const auto noteCaptionThenCancel = [&](QWidget* box) {
        captionWhileAsked = window->windowTitle();
        press("Annuler")(box);
    };
    DialogScript script;
    ASSERT_TRUE(runWith(window.form(), script, {noteCaptionThenCancel, "OK"}));

    ASSERT_EQ(script.seen().size(), 3u);
    const SeenDialog& question = script.seen()[1];
    EXPECT_EQ(question.title, "Confirmer");
    EXPECT_EQ(question.iconName, "question");
    EXPECT_EQ(question.buttons, (QStringList{"&Oui", "&Non", "Annuler"}));
    EXPECT_EQ(question.defaultButton, "&Oui");
    const QString equals(40, '=');
    const QString hyphens(40, '-');
    const QStringList expected = {equals,
                                  "D O U B L O N   T R O U V E !!! ",
                                  equals,
                                  "",
                                  "Voulez vous le supprimer ?",
                                  "",
                                  "Ces 2 fichiers contiennent exactement le même texte",
                                  "Et la même présentation : mot pour mot, ligne pour ligne !",
                                  "Seul leur NOM est différent",
                                  "",
                                  hyphens,
                                  "",
                                  "b.eml",
                                  "&&",
                                  "a.eml",
                                  "",
                                  hyphens,
                                  "",
                                  "SUPPRIMER | GARDER | ANNULER"};
    EXPECT_EQ(question.message, expected.join("\r\n"));
    EXPECT_EQ(captionWhileAsked, "b.eml") << "line 13 is the window's caption";
}

TEST_F(DuplicateHandlingTest, EachAnswerActsOnTheCountTheListTheFileAndTheRun) {
    // b's pass finds a; if a stays, a's pass then finds b (answered No).
    struct Case {
        const char* answer;
        bool moved;
        bool runGoesOn;
    };
    const Case cases[] = {
        {"&Oui", true, true},     {"<Enter>", true, true},  // Yes is the default button
        {"&Non", false, true},    {"Annuler", false, false},
        {"<Esc>", false, false},  // Esc answers Cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        QDir(testTrashFolder()).removeRecursively();  // so that a moved file keeps its name there
        const TempFolder folder = folderWith({{"a.eml", "Texte"}, {"b.eml", "texte"}});
        OpenWindow window(folder.path(), runSettings(kEveryFile, false));
        QList<BoxAnswer> answers = {c.answer};
        const bool secondQuestion = !c.moved && c.runGoesOn;
        if (secondQuestion)
            answers << "&Non";
        answers << "OK";
        DialogScript script;
        EXPECT_TRUE(runWith(window.form(), script, answers));

        const int count = secondQuestion ? 2 : 1;
        EXPECT_EQ(askedPairs(script).size(), count);
        EXPECT_EQ(DuplicateCount, count) << "counted before the question, whatever the answer";
        EXPECT_EQ(window->StatusBar1->panelText(3), QString::number(count));
        EXPECT_TRUE(script.seen().back().message.endsWith(duplicatesLine(count)));
        EXPECT_EQ(window->ListBox1->names(), c.moved ? QStringList{"a.eml"} : QStringList());
        EXPECT_EQ(filesIn(folder), c.moved ? QStringList{"b.eml"} : (QStringList{"a.eml", "b.eml"}));
        if (c.moved) {
            EXPECT_TRUE(QFile::exists(testTrashFolder() + "/files/a.eml"));
            EXPECT_EQ(window->Memo1->text(), "") << "both panes are cleared after a move";
            EXPECT_EQ(window->Memo2->text(), "");
        } else if (!c.runGoesOn) {
            EXPECT_EQ(window->Memo2->text(), "Texte") << "the kept candidate is the last one loaded";
            EXPECT_EQ(window->windowTitle(), "b.eml") << "the run ended in b's pass";
        }
    }
}

// ---- Moves within a run

TEST_F(DuplicateHandlingTest, TwoCandidatesEqualToOneReferenceAreBothMoved) {
    // c's pass: b is moved first, which empties both panes; a is still compared with
    // c's text.
    struct Case {
        const char* name;
        QByteArray a, b, c;
        QStringList moved;
    };
    const Case cases[] = {
        {"equal texts", "Texte", "TEXTE", "texte", {"a.eml", "b.eml"}},
        {"empty candidate, reference not empty", "", "Texte", "Texte", {"b.eml"}},
        {"all empty", "", "", "", {"a.eml", "b.eml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder = folderWith({{"a.eml", c.a}, {"b.eml", c.b}, {"c.eml", c.c}});
        OpenWindow window(folder.path(), runSettings(kEveryFile, true));
        DialogScript script;
        EXPECT_TRUE(runWith(window.form(), script, {"OK"}));

        EXPECT_EQ(window->ListBox1->names(), c.moved);
        EXPECT_EQ(DuplicateCount, c.moved.size());
        for (const QString& name : c.moved)
            EXPECT_FALSE(QFile::exists(folder.filePath(name))) << name.toStdString();
        EXPECT_TRUE(QFile::exists(folder.filePath("c.eml"))) << "a pass never moves its reference";
    }
}

TEST_F(DuplicateHandlingTest, ReferenceMovedByAnEarlierPassMovesNothing) {
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}, {"c.eml", "X"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, false));
    DialogScript script;
    // c's pass: b kept, a moved; b's pass: c moved; a's pass has no reference, although
    // b, equal to a's old text, is still there.
    EXPECT_TRUE(runWith(window.form(), script, {"&Non", "&Oui", "&Oui", "OK"}));

    EXPECT_EQ(askedPairs(script), (QStringList{"c.eml & b.eml", "c.eml & a.eml", "b.eml & c.eml"}));
    EXPECT_EQ(filesIn(folder), QStringList{"b.eml"});
    EXPECT_EQ(window->ListBox1->names(), (QStringList{"a.eml", "c.eml"}));
    EXPECT_EQ(DuplicateCount, 3);
}

TEST_F(DuplicateHandlingTest, AfterACompleteRunTheCandidatePaneHoldsTheLastCandidateLoaded) {
    folder.writeFiles({{"a.eml", "A"}, {"b.eml", "B"}, {"c.eml", "C"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, {"OK"}));

    // a's pass walks c, then b.
    EXPECT_EQ(window->windowTitle(), "a.eml");
    EXPECT_EQ(window->Memo1->text(), "A");
    EXPECT_EQ(window->Memo2->text(), "B");
    EXPECT_EQ(window->JvFileListBox2->itemIndex(), 0);
    EXPECT_EQ(listItems(window->JvFileListBox2), (QStringList{"b.eml", "c.eml"}));
}

TEST_F(DuplicateHandlingTest, AfterARunWhoseLastCandidateWasMovedBothPanesAreEmpty) {
    folder.writeFiles({{"a.eml", "A"}, {"b.eml", "a"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, false));
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, {"&Non", "&Oui", "OK"}));

    EXPECT_EQ(askedPairs(script), (QStringList{"b.eml & a.eml", "a.eml & b.eml"}));
    EXPECT_EQ(window->windowTitle(), "a.eml");
    EXPECT_EQ(window->Memo1->text(), "");
    EXPECT_EQ(window->Memo2->text(), "");
    EXPECT_EQ(filesIn(folder), QStringList{"a.eml"});
}

// ---- When two texts are equal

TEST_F(DuplicateHandlingTest, TextsAreEqualWhenTheyDifferOnlyInCaseLineBreaksMarkOrComposition) {
    ScopedEnvironment locale("LC_ALL", "fr_FR.UTF-8");  // a file that is not UTF-8 is read in Windows-1252
    struct Case {
        const char* name;
        QByteArray a, b;
        bool duplicates;
    };
    const Case cases[] = {
        {"same bytes", "Bonjour,\r\nà demain", "Bonjour,\r\nà demain", true},
        {"letter case", "Bonjour Élise", "BONJOUR éLISE", true},
        {"LF for CR LF", "ligne 1\r\nligne 2", "ligne 1\nligne 2", true},
        {"CR for CR LF", "ligne 1\r\nligne 2", "ligne 1\rligne 2", true},
        {"UTF-8 mark", "\xEF\xBB\xBF" "Café", "Café", true},
        {"UTF-16 mark", QByteArray("\xFF\xFE" "C\0a\0f\0\xE9\0", 10), "Café", true},
        {"precomposed and combining accent", "Caf\xC3\xA9", "Cafe\xCC\x81", true},
        {"two empty files", "", "", true},
        {"trailing line break", "Texte\r\n", "Texte", false},
        {"byte after a NUL", QByteArray("ab\0c", 4), QByteArray("ab\0d", 4), false},
        {"control character", "ab", "a\x01" "b", false},
        {"soft hyphen", "cafe", "ca\xC2\xAD" "fe", false},
        {"zero-width space", "ab", "a\xE2\x80\x8B" "b", false},
        {"doubled blank", "a b", "a  b", false},
        {"Latin-1 for UTF-8", "\xC9t\xE9", "été", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder = folderWith({{"a.eml", c.a}, {"b.eml", c.b}});
        OpenWindow window(folder.path(), runSettings(kEveryFile, true));
        DialogScript script;
        EXPECT_TRUE(runWith(window.form(), script, {"OK"}));

        // b's pass moves a when they are equal; otherwise a's pass keeps b too.
        EXPECT_EQ(DuplicateCount, c.duplicates ? 1 : 0);
        EXPECT_EQ(filesIn(folder), c.duplicates ? QStringList{"b.eml"} : (QStringList{"a.eml", "b.eml"}));
    }
}

// ---- What is never moved

// Makes the trash unusable while it lives: a regular file stands where its folder goes.
class BlockedTrash {
public:
    BlockedTrash() {
        QDir(testTrashFolder()).removeRecursively();
        QFile blocker(testTrashFolder());
        if (!blocker.open(QIODevice::WriteOnly))
            ADD_FAILURE() << "cannot block the trash";
    }
    ~BlockedTrash() { QFile::remove(testTrashFolder()); }
};

// The error boxes of a run, by the first line of each.
QStringList moveErrors(const DialogScript& script) {
    QStringList errors;
    for (const SeenDialog& box : boxesDuring(script))
        if (box.title == "Erreur")
            errors << box.message.section("\r\n", 0, 0);
    return errors;
}

QString moveError(const QString& path) { return "Impossible de placer le fichier \"" + path + "\" dans la corbeille :"; }

TEST_F(DuplicateHandlingTest, FailedMoveKeepsTheFileCountsItAndListsNothing) {
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "asking");
        const TempFolder folder = folderWith({{"a.eml", "X"}, {"b.eml", "X"}});
        OpenWindow window(folder.path(), runSettings(kEveryFile, automatic));
        BlockedTrash trash;
        // b's pass fails to move a, then a's pass fails to move b. The automatic walk
        // tells of the first failure only; each Yes hears of its own.
        const QList<BoxAnswer> answers =
            automatic ? QList<BoxAnswer>{"OK", "OK"} : QList<BoxAnswer>{"&Oui", "OK", "&Oui", "OK", "OK"};
        DialogScript script;
        EXPECT_TRUE(runWith(window.form(), script, answers));

        QStringList expectedErrors = {moveError(folder.filePath("a.eml"))};
        if (!automatic)
            expectedErrors << moveError(folder.filePath("b.eml"));
        EXPECT_EQ(moveErrors(script), expectedErrors);
        EXPECT_EQ(filesIn(folder), (QStringList{"a.eml", "b.eml"}));
        EXPECT_EQ(contentsOf(folder.filePath("a.eml")), "X");
        EXPECT_EQ(window->ListBox1->names(), QStringList());
        EXPECT_EQ(DuplicateCount, 2);
        EXPECT_EQ(reportLines(script.seen().back()).mid(2), (QStringList{duplicatesLine(2), notMovedLine(2)}))
            << script.seen().back().message.toStdString();
    }
}

TEST_F(DuplicateHandlingTest, ATrashThatRefusesEveryMoveShowsOneBoxAndTheRunCanBeStopped) {
    // Six copies of one text: each of the six passes finds the five others.
    for (bool escAfterTheBox : {false, true}) {
        SCOPED_TRACE(escAfterTheBox ? "Esc after the box" : "to the end");
        TempFolder folder;
        for (int i = 1; i <= 6; ++i)
            folder.write(QString("m%1.eml").arg(i), "Même texte");
        OpenWindow window(folder.path(), runSettings(kEveryFile, true));
        BlockedTrash trash;
        QString candidateBehindTheBox;
        QString referenceBehindTheBox;
        const auto okThenStop = [&](QWidget* box) {
            candidateBehindTheBox = window->Memo2->toPlainText();
            referenceBehindTheBox = window->Memo1->toPlainText();
            press("OK")(box);
            // Typed once the box is gone, when the window next handles its events.
            if (escAfterTheBox)
                QTimer::singleShot(0, &window.form(), [&] { typeEscape(window.form()); });
        };
        DialogScript script;
        ASSERT_TRUE(runWith(window.form(), script, {okThenStop, "OK"}));

        EXPECT_EQ(moveErrors(script), QStringList{moveError(folder.filePath("m5.eml"))});
        // The box comes during the move: the panes still show the pair.
        EXPECT_EQ(candidateBehindTheBox, "Même texte");
        EXPECT_EQ(referenceBehindTheBox, "Même texte");
        EXPECT_EQ(filesIn(folder).size(), 6);
        EXPECT_EQ(window->ListBox1->names(), QStringList());
        // Stopped, the run ends at the stop test after the candidate that failed.
        const int found = escAfterTheBox ? 1 : 30;
        EXPECT_EQ(DuplicateCount, found);
        EXPECT_EQ(window->StatusBar1->panelText(3), QString::number(found));
        const QStringList report = reportLines(script.seen().back());
        ASSERT_EQ(report.size(), 4) << script.seen().back().message.toStdString();
        EXPECT_TRUE(report[0].startsWith("6 fichiers analysés en ")) << report[0].toStdString();
        EXPECT_EQ(report[2], duplicatesLine(found));
        EXPECT_EQ(report[3], notMovedLine(found));
    }
}

TEST_F(DuplicateHandlingTest, TwoNamesOfOneFileAreNeverDuplicates) {
    const QString original = folder.write("a.eml", "Texte");
    ASSERT_TRUE(QFile::link(original, folder.filePath("b.eml")));  // symbolic link
    ASSERT_EQ(::link(QFile::encodeName(original).constData(), QFile::encodeName(folder.filePath("c.eml")).constData()), 0);
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "asking");
        OpenWindow window(folder.path(), runSettings(kEveryFile, automatic));
        ASSERT_EQ(listItems(window->JvFileListBox1), (QStringList{"a.eml", "b.eml", "c.eml"}));
        DialogScript script;
        EXPECT_TRUE(runWith(window.form(), script, {"OK"}));  // no question

        EXPECT_EQ(DuplicateCount, 0);
        EXPECT_EQ(filesIn(folder), (QStringList{"a.eml", "b.eml", "c.eml"}));
        EXPECT_EQ(contentsOf(folder.filePath("b.eml")), "Texte");
    }
}

TEST_F(DuplicateHandlingTest, CandidateChangedBeforeItsTurnIsNotMoved) {
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}, {"c.eml", "X"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, false));
    // c's pass asks about b; meanwhile a, the next candidate, changes.
    const auto changeAThenMove = [&](QWidget* box) {
        folder.write("a.eml", "Y");
        press("&Oui")(box);
    };
    DialogScript script;
    ASSERT_TRUE(runWith(window.form(), script, {changeAThenMove, "OK"}));

    EXPECT_EQ(askedPairs(script), QStringList{"c.eml & b.eml"});
    EXPECT_EQ(filesIn(folder), (QStringList{"a.eml", "c.eml"}));
    EXPECT_EQ(contentsOf(folder.filePath("a.eml")), "Y");
    EXPECT_EQ(window->ListBox1->names(), QStringList{"b.eml"});
}

TEST_F(DuplicateHandlingTest, NamesThatQtReadsAsResourcesOrUrlsAreTheFolderOwnFiles) {
    // The same names in the working folder, with other texts, must never stand in for
    // the folder's files.
    const TempFolder elsewhere = folderWith({{":a.eml", "Autre chose"}, {"qrc:b.eml", "Encore autre"}});
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    folder.writeFiles({{":a.eml", "Texte"}, {"qrc:b.eml", "TEXTE"}, {"c.eml", "texte"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, {"OK"}));
    QDir::setCurrent(workingFolder);

    // The last reference's pass moves both others.
    EXPECT_EQ(filesIn(folder), QStringList{"qrc:b.eml"});
    EXPECT_EQ(window->ListBox1->names(), (QStringList{":a.eml", "c.eml"}));
    EXPECT_EQ(filesIn(elsewhere), (QStringList{":a.eml", "qrc:b.eml"}));
}

// ---- The run's own moves never break it

TEST_F(DuplicateHandlingTest, ALinkToAFileTheRunMovedGoesWithIt) {
    // z's pass moves t, then meets the link to t, which leads nowhere now; the passes of
    // t and of the link come after.
    for (const char* noWatch : {static_cast<const char*>(nullptr), "1"}) {
        for (bool automatic : {true, false}) {
            SCOPED_TRACE(std::string(noWatch ? "unwatched" : "watched") + (automatic ? ", automatic" : ", asking"));
            const ScopedEnvironment watching("VANTOREL_NO_FOLDER_WATCH", noWatch);
            QDir(testTrashFolder()).removeRecursively();
            const TempFolder folder = folderWith({{"t.eml", "Hello"}, {"z.eml", "HELLO"}});
            ASSERT_TRUE(QFile::link("t.eml", folder.filePath("a_link.eml")));
            OpenWindow window(folder.path(), runSettings(kEveryFile, automatic));
            DialogScript script;
            EXPECT_TRUE(runWith(window.form(), script, automatic ? QList<BoxAnswer>{"OK"} : QList<BoxAnswer>{"&Oui", "OK"}));

            EXPECT_EQ(askedPairs(script), automatic ? QStringList() : QStringList{"z.eml & t.eml"});
            const QStringList report = reportLines(script.seen().back());
            EXPECT_TRUE(report.value(0).startsWith("3 fichiers analysés en ")) << report.join(" / ").toStdString();
            EXPECT_EQ(report.value(2), duplicatesLine(1));
            EXPECT_EQ(report.size(), 3);
            EXPECT_EQ(window->ListBox1->names(), QStringList{"t.eml"});
            // The link stays where it was: only what was compared moves.
            EXPECT_EQ(filesIn(folder), (QStringList{"a_link.eml", "z.eml"}));
            EXPECT_EQ(QDir(testTrashFolder() + "/files").entryList(QDir::Files), QStringList{"t.eml"});
        }
    }
}

// ---- What goes to the trash is what was compared

TEST_F(DuplicateHandlingTest, AFileChangedBetweenItsComparisonAndItsMoveIsComparedAgain) {
    // b's pass finds a; before the move (while the question is up, or right before the
    // move of the automatic walk) another program changes a file of the pair.
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> change;
        bool moved;
        QStringList left;  // files in the folder afterwards
    };
    const auto rewrite = [](const char* name, const char* text) {
        return [=](const TempFolder& f) {
            QFile::remove(f.filePath(name));  // a new file, as editors save
            f.write(name, text);
        };
    };
    const Case cases[] = {
        {"candidate rewritten with another text", rewrite("a.eml", "Autre"), false, {"a.eml", "b.eml"}},
        {"reference rewritten with another text", rewrite("b.eml", "Autre"), false, {"a.eml", "b.eml"}},
        {"reference removed", [](const TempFolder& f) { QFile::remove(f.filePath("b.eml")); }, false, {"a.eml"}},
        {"candidate replaced by a pipe",
         [](const TempFolder& f) {
             QFile::remove(f.filePath("a.eml"));
             makePipe(f, "a.eml");
         },
         false,
         {"a.eml", "b.eml"}},
        {"candidate rewritten with the same text in other letters", rewrite("a.eml", "tExTe"), true, {"b.eml"}},
        {"reference written again with its own text", rewrite("b.eml", "TEXTE"), true, {"b.eml"}},
    };
    for (bool automatic : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (automatic ? ", automatic" : ", asking"));
            QDir(testTrashFolder()).removeRecursively();
            const TempFolder folder = folderWith({{"a.eml", "Texte"}, {"b.eml", "TEXTE"}});
            OpenWindow window(folder.path(), runSettings(kEveryFile, automatic));
            QList<BoxAnswer> answers;
            if (automatic) {
                ComparisonRun::setBeforeMoveHook([&](const QString&) { c.change(folder); });
            } else {
                answers << [&](QWidget* box) {
                    c.change(folder);
                    press("&Oui")(box);
                };
            }
            answers << "OK";
            DialogScript script;
            EXPECT_TRUE(runWith(window.form(), script, answers));
            ComparisonRun::setBeforeMoveHook(nullptr);

            EXPECT_EQ(filesIn(folder), c.left);
            EXPECT_EQ(window->ListBox1->names(), c.moved ? QStringList{"a.eml"} : QStringList());
            EXPECT_EQ(QFile::exists(testTrashFolder() + "/files/a.eml"), c.moved);
            // A pair that no longer holds one text is no duplicate: the count and the
            // report say so.
            EXPECT_EQ(DuplicateCount, c.moved ? 1 : 0);
            const QStringList report = reportLines(script.seen().back());
            EXPECT_EQ(report.value(2), duplicatesLine(c.moved ? 1 : 0));
            EXPECT_EQ(report.contains("1 fichiers modifiés depuis leur comparaison sont restés en place"), !c.moved)
                << report.join(" / ").toStdString();
        }
    }
}

TEST_F(DuplicateHandlingTest, OnAShareTheLastLookReachesPastTheCaches) {
    // The folder seen through FUSE whose attributes the kernel keeps 30 s, as a share's
    // client does; another machine rewrites files in place on the server's side (under
    // the mount) between the comparison and the move. A text of the same length leaves
    // the cached size as it was: only the file system itself tells of the change.
    struct Case {
        const char* name;
        QMap<QString, QByteArray> rewritten;
        bool moved;
    };
    const Case cases[] = {
        {"candidate rewritten", {{"a.eml", "Autre"}}, false},
        {"reference rewritten", {{"b.eml", "Autre"}}, false},
        {"both rewritten", {{"a.eml", "Autre"}, {"b.eml", "Encor"}}, false},
        {"candidate rewritten with the same text in other letters", {{"a.eml", "tExTe"}}, true},
    };
    for (bool automatic : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (automatic ? ", automatic" : ", asking"));
            const TempFolder server = folderWith({{"a.eml", "Texte"}, {"b.eml", "TEXTE"}});
            const TempFolder share;
            const FuseMount mount(server.path(), share.path(), {"-o", "attr_timeout=30"});
            if (!mount.mounted())
                GTEST_SKIP() << mount.error().toStdString();
            const auto rewriteInPlace = [&] {
                for (auto file = c.rewritten.cbegin(); file != c.rewritten.cend(); ++file) {
                    QFile inPlace(server.filePath(file.key()));
                    ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
                    ASSERT_EQ(inPlace.write(file.value()), file.value().size());
                }
            };
            OpenWindow window(share.path(), runSettings(kEveryFile, automatic));
            QList<BoxAnswer> answers;
            if (automatic) {
                ComparisonRun::setBeforeMoveHook([&](const QString&) { rewriteInPlace(); });
            } else {
                answers << [&](QWidget* box) {
                    rewriteInPlace();
                    press("&Oui")(box);
                };
            }
            answers << "OK";
            DialogScript script;
            EXPECT_TRUE(runWith(window.form(), script, answers));
            ComparisonRun::setBeforeMoveHook(nullptr);

            EXPECT_EQ(filesIn(server), c.moved ? QStringList{"b.eml"} : (QStringList{"a.eml", "b.eml"}));
            EXPECT_EQ(window->ListBox1->names(), c.moved ? QStringList{"a.eml"} : QStringList());
            const QStringList report = reportLines(script.seen().back());
            EXPECT_EQ(report.value(2), duplicatesLine(c.moved ? 1 : 0)) << report.join(" / ").toStdString();
        }
    }
}

}  // namespace
