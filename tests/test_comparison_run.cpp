// The comparison run on the real window: its start question, the window during a run
// (the folder list open to its folder commands only),
// the stop requests, the load errors that a pass survives and the errors that end a
// run, and the closing report.
#include "app/unit1.h"
#include "platform/widgets/application.h"
#include "platform/widgets/directory_edit.h"
#include "platform/text/elapsed_time.h"
#include "platform/text/file_text.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/gauge.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/sorted_list_box.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"
#include "tests/support/active_window.h"
#include "tests/support/dialog_script.h"
#include "tests/support/qt_printers.h"
#include "tests/support/run_boxes.h"
#include "tests/support/run_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/url_catcher.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using ComparisonRunTest = RunTest;

// ---- Start question and start state

TEST_F(ComparisonRunTest, CancelAtTheStartQuestionChangesNothing) {
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}, {"c.eml", "Y"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    {
        DialogScript firstRun;
        ASSERT_TRUE(runWith(window.form(), firstRun, {"OK"}));
    }
    folder.write("d.eml", "Y");  // a duplicate that a run would find
    typeEscape(window.form());
    ASSERT_TRUE(StopRequested);
    const int count = DuplicateCount;
    const QStringList listed = window->ListBox1->names();
    const QString caption = window->windowTitle();
    QStringList panels;
    for (int i = 0; i < 4; ++i)
        panels << window->StatusBar1->panelText(i);
    const int progress = window->gauge1->progress();

    DialogScript script;
    pressInTurn(script, {"Annuler"});
    clickRun(window.form());

    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen()[0].title, "Confirmer");
    EXPECT_EQ(script.seen()[0].message, "Comparer 3 fichiers ?");
    EXPECT_EQ(script.seen()[0].buttons, (QStringList{"OK", "Annuler"}));
    EXPECT_TRUE(StopRequested);
    EXPECT_EQ(DuplicateCount, count);
    EXPECT_EQ(window->ListBox1->names(), listed);
    EXPECT_EQ(window->windowTitle(), caption);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->StatusBar1->panelText(i), panels[i]) << "panel " << i;
    EXPECT_EQ(window->gauge1->progress(), progress);
    EXPECT_FALSE(window->Panel_GAUGE->isVisible());
    EXPECT_EQ(window->Button1->text(), "Comparer");
    EXPECT_EQ(filesIn(folder), (QStringList{"b.eml", "c.eml", "d.eml"}));
}

TEST_F(ComparisonRunTest, EmptyFolderListRunsNoPassAndReportsZeroFromTheFileMenu) {
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    ASSERT_EQ(window->Button1->text(), "COMPARER");
    DialogScript script;
    pressInTurn(script, {"OK", "OK"});

    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window->Fi1->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Fi1));
    QTest::mouseClick(window->Fi1, Qt::LeftButton, {}, window->Fi1->actionGeometry(window->Quitter1).center());

    ASSERT_TRUE(script.finished());
    ASSERT_EQ(script.seen().size(), 2u);
    EXPECT_EQ(script.seen()[0].message, "Comparer 0 fichiers ?");
    EXPECT_EQ(script.seen()[1].title, "Informations");
    const QStringList report = reportLines(script.seen()[1]);
    ASSERT_EQ(report.size(), 3);
    EXPECT_TRUE(report[0].startsWith("0 fichiers analysés en ")) << report[0].toStdString();
    EXPECT_TRUE(report[2].startsWith("0")) << report[2].toStdString();
    EXPECT_FALSE(window->Panel_GAUGE->isVisible());
    EXPECT_EQ(window->Button1->text(), "Comparer");
}

// ---- The window during a run

TEST_F(ComparisonRunTest, EachPassShowsItsIndexGaugeSelectionAndCaption) {
    // Every pass finds one duplicate, so a question shows the window at every pass.
    folder.writeFiles({{"a1.eml", "X"}, {"a2.eml", "x"}, {"b1.eml", "Y"}, {"b2.eml", "y"}});
    OpenWindow window(folder.path(), runSettings(kFirstCharacter, false));
    struct Seen {
        QString panel2;
        int percent;
        int selected;
        QString caption;
    };
    QList<Seen> seen;
    const auto lookAndAnswerNo = [&](QWidget* box) {
        seen.append({window->StatusBar1->panelText(2), window->gauge1->percentDone(),
                     window->JvFileListBox1->itemIndex(), window->windowTitle()});
        EXPECT_TRUE(window->Panel_GAUGE->isVisible());
        EXPECT_EQ(window->Button1->text(), "STOP");
        press("&Non")(box);
    };
    QList<BoxAnswer> answers(4, lookAndAnswerNo);  // one question a pass
    answers << "OK";
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, answers));

    ASSERT_EQ(seen.size(), 4);
    const QStringList panel2 = {"3", "2", "1", "0"};
    const QList<int> percent = {100, 75, 50, 25};
    const QStringList caption = {"b2.eml", "b1.eml", "a2.eml", "a1.eml"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].panel2, panel2[i]);
        EXPECT_EQ(seen[i].percent, percent[i]);
        EXPECT_EQ(seen[i].selected, 3 - i);
        EXPECT_EQ(seen[i].caption, caption[i]);
    }
    EXPECT_EQ(window->windowTitle(), "a1.eml") << "after a complete run: the first file's name";
    EXPECT_EQ(window->StatusBar1->panelText(3), "4");
    EXPECT_FALSE(window->Panel_GAUGE->isVisible());
}

TEST_F(ComparisonRunTest, InputsThatFeedTheListsAreLockedDuringARunOnly) {
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, false));
    TForm1& form = window.form();
    const QList<QWidget*> locked = {form.JvDirectoryEdit1, form.Edit1, form.Button2, form.JvFileListBox2,
                                    form.RadioGroup1};
    const QList<QWidget*> live = {form.JvFileListBox1, form.Memo1,    form.Memo2,
                                  form.chk_AUTO,       form.ListBox1, form.Button1};
    const auto checkInputsThenCancel = [&](QWidget* box) {
        for (QWidget* input : locked)
            EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
        for (QWidget* input : live)
            EXPECT_TRUE(input->isEnabled()) << input->objectName().toStdString();
        // The folder list only opens its folder meanwhile.
        EXPECT_TRUE(form.JvFileListBox1->isReadOnly());
        EXPECT_FALSE(form.Raffraichirlaliste2->isEnabled());
        EXPECT_TRUE(form.Explorerdossier2->isEnabled());
        press("Annuler")(box);
    };
    DialogScript script;
    ASSERT_TRUE(runWith(form, script, {checkInputsThenCancel, "OK"}));

    for (QWidget* input : locked + live)
        EXPECT_TRUE(input->isEnabled()) << input->objectName().toStdString();
    EXPECT_FALSE(form.JvFileListBox1->isReadOnly());
    EXPECT_TRUE(form.Raffraichirlaliste2->isEnabled());
}

// Acts once, the first time that a run lets the window handle its events with no box
// open: as the user does between the run's steps.
class BetweenRunSteps {
public:
    BetweenRunSteps(const TForm1& form, std::function<void()> act) {
        QObject::connect(&timer_, &QTimer::timeout, [this, &form, act = std::move(act)] {
            if (!form.runActive() || QApplication::activeModalWidget())
                return;
            timer_.stop();
            acted_ = true;
            act();
        });
        timer_.start(0);
    }
    bool acted() const { return acted_; }

private:
    QTimer timer_;
    bool acted_ = false;
};

TEST_F(ComparisonRunTest, FolderListOpensTheFolderFromItsMenuAndCtrlEDuringARun) {
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}, {"c.eml", "Y"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    TForm1& form = window.form();
    const RunEventInterval everyPoint(0);
    UrlCatcher catcher;
    const QList<QUrl> theFolder = {QUrl::fromLocalFile(folder.path())};
    BetweenRunSteps act(form, [&] {
        ASSERT_TRUE(makeActive(form));
        rightClick(form.JvFileListBox1->viewport(), QPoint(20, 8));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.PopupMenu1));
        QTest::mouseClick(form.PopupMenu1, Qt::LeftButton, {},
                          form.PopupMenu1->actionGeometry(form.Explorerdossier2).center());
        EXPECT_EQ(catcher.opened, theFolder) << "from the pop-up menu";

        // A click gives the list the focus that Ctrl+E needs.
        form.Memo1->setFocus();
        clickItem(form.JvFileListBox1, "a.eml");
        ASSERT_TRUE(form.JvFileListBox1->hasFocus());
        QTest::keyClick(form.JvFileListBox1, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(catcher.opened, theFolder + theFolder) << "from Ctrl+E";
    });
    DialogScript script;
    ASSERT_TRUE(runWith(form, script, {"OK"}));

    ASSERT_TRUE(act.acted());
    // The run went on: b's pass moved a.
    EXPECT_EQ(filesIn(folder), (QStringList{"b.eml", "c.eml"}));
    EXPECT_EQ(reportLines(script.seen().back()).value(2), duplicatesLine(1));
}

TEST_F(ComparisonRunTest, FolderListRefusesWhatWouldChangeItsSelectionOrItsNamesDuringARun) {
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}, {"c.eml", "Y"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    TForm1& form = window.form();
    platform::FileListBox* const list = form.JvFileListBox1;
    const RunEventInterval everyPoint(0);
    const auto shown = [&] {
        return QStringList{QString::number(list->itemIndex()), form.Memo1->text(), listItems(list).join(','),
                           listItems(form.JvFileListBox2).join(','), form.StatusBar1->panelText(2)};
    };
    BetweenRunSteps act(form, [&] {
        ASSERT_TRUE(makeActive(form));
        const QStringList before = shown();
        folder.write("d.eml", "Z");  // which a refresh would list
        clickItem(list, "a.eml");
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Home, Qt::Key_F5})
            QTest::keyClick(list, key);
        QTest::keyClicks(list, "b");
        EXPECT_EQ(shown(), before);
    });
    DialogScript script;
    ASSERT_TRUE(runWith(form, script, {"OK"}));

    ASSERT_TRUE(act.acted());
    EXPECT_EQ(filesIn(folder), (QStringList{"b.eml", "c.eml", "d.eml"}));
    // Once the run is over the list takes clicks again.
    clickItem(list, "c.eml");
    EXPECT_EQ(list->itemIndex(), 2);
    EXPECT_EQ(form.Memo1->text(), "Y");
}

// ---- Stop requests

TEST_F(ComparisonRunTest, EscTypedBeforeARunDoesNotStopIt) {
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}, {"c.eml", "Y"}, {"d.eml", "Y"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    typeEscape(window.form());
    ASSERT_TRUE(StopRequested);
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, {"OK"}));

    // d's pass moves c, b's pass moves a: both passes ran.
    EXPECT_EQ(filesIn(folder), (QStringList{"b.eml", "d.eml"}));
    EXPECT_EQ(window->ListBox1->names(), (QStringList{"a.eml", "c.eml"}));
    ASSERT_EQ(script.seen().size(), 2u);
    EXPECT_EQ(reportLines(script.seen()[1]).value(2), duplicatesLine(2));
}

TEST_F(ComparisonRunTest, EscDuringARunEndsItAtTheFirstCandidateThatEndsWithoutANo) {
    // e's pass walks d, c (duplicates), then b and a (not).
    struct Case {
        const char* firstAnswer;
        int questions;
        QStringList remaining;
        QString candidatePane;  // the last candidate loaded
    };
    const Case cases[] = {
        // Yes: d is moved and the stop test after it ends the run.
        {"&Oui", 1, {"a.eml", "b.eml", "c.eml", "e.eml"}, ""},
        // No skips the stop test: c is asked about, kept, and b ends the run.
        {"&Non", 2, {"a.eml", "b.eml", "c.eml", "d.eml", "e.eml"}, "bb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstAnswer);
        const TempFolder folder = folderWith({{"a.eml", "aa"}, {"b.eml", "bb"}, {"c.eml", "Y"}, {"d.eml", "Y"},
                                              {"e.eml", "Y"}});
        OpenWindow window(folder.path(), runSettings(kEveryFile, false));
        const auto answerThenTypeEsc = [&](QWidget* box) {
            press(c.firstAnswer)(box);
            typeEscape(window.form());
        };
        QList<BoxAnswer> answers = {answerThenTypeEsc};
        if (c.questions == 2)
            answers << "&Non";
        answers << "OK";
        DialogScript script;
        ASSERT_TRUE(runWith(window.form(), script, answers));

        ASSERT_EQ(int(script.seen().size()), c.questions + 2);
        const QStringList report = reportLines(script.seen().back());
        EXPECT_TRUE(report[0].startsWith("5 fichiers analysés en ")) << "stopped in the first pass";
        EXPECT_EQ(report.value(2), duplicatesLine(c.questions));
        EXPECT_EQ(filesIn(folder), c.remaining);
        EXPECT_EQ(window->Memo2->text(), c.candidatePane);
        EXPECT_EQ(window->windowTitle(), "e.eml");
    }
}

TEST_F(ComparisonRunTest, RunActionDuringARunStopsItOnlyWhenAnsweredOk) {
    // d's pass finds c; right after c is moved, the run action is clicked again. Had
    // the run gone on, b's pass would find a.
    for (const QString& secondAnswer : {QStringLiteral("OK"), QStringLiteral("Annuler")}) {
        SCOPED_TRACE(secondAnswer.toStdString());
        const bool stops = secondAnswer == "OK";
        const TempFolder folder = folderWith({{"a.eml", "X"}, {"b.eml", "X"}, {"c.eml", "Y"}, {"d.eml", "Y"}});
        OpenWindow window(folder.path(), runSettings(kEveryFile, false));
        const auto moveThenClickRun = [&](QWidget* box) {
            press("&Oui")(box);
            clickRun(window.form());
        };
        QList<BoxAnswer> answers = {moveThenClickRun, secondAnswer};
        if (!stops)
            answers << "&Oui";
        answers << "OK";
        DialogScript script;
        ASSERT_TRUE(runWith(window.form(), script, answers));

        EXPECT_EQ(script.seen()[2].message, "Comparer 4 fichiers ?");
        EXPECT_EQ(reportLines(script.seen().back()).value(2), duplicatesLine(stops ? 1 : 2));
        const QStringList listed = stops ? QStringList{"c.eml"} : QStringList{"a.eml", "c.eml"};
        const QStringList remaining = stops ? QStringList{"a.eml", "b.eml", "d.eml"} : QStringList{"b.eml", "d.eml"};
        EXPECT_EQ(window->ListBox1->names(), listed);
        EXPECT_EQ(filesIn(folder), remaining);
        EXPECT_EQ(window->Button1->text(), "Comparer");
    }
}

// ---- Load errors: the pass compares nothing and the run goes on

TEST_F(ComparisonRunTest, UnreadableReferenceShowsError346AndTheRunGoesOn) {
    folder.writeFiles({{"a1.eml", "X"}, {"a2.eml", "X"}});
    // Listed as a regular file, yet reading it fails.
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder.filePath("zorro.eml")));
    OpenWindow window(folder.path(), runSettings(kFirstCharacter, true));
    ASSERT_EQ(listItems(window->JvFileListBox1), (QStringList{"a1.eml", "a2.eml", "zorro.eml"}));
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, {"OK", "OK"}));

    ASSERT_EQ(script.seen().size(), 3u);
    const SeenDialog& error = script.seen()[1];
    EXPECT_EQ(error.title, platform::applicationTitle());
    EXPECT_EQ(error.iconName, "none");
    EXPECT_EQ(error.buttons, QStringList{"OK"});
    const QString head = "ERREUR 346 COMPARERExecute : Appel de Charge1\r\nImpossible d'ouvrir le fichier \"" +
                         folder.filePath("zorro.eml") + "\"";
    EXPECT_TRUE(error.message.startsWith(head)) << error.message.toStdString();
    EXPECT_EQ(reportLines(script.seen()[2]).value(2), duplicatesLine(1));
    EXPECT_EQ(window->ListBox1->names(), QStringList{"a1.eml"});
    EXPECT_EQ(window->windowTitle(), "a1.eml");
}

TEST_F(ComparisonRunTest, BlankMaskAlternativeShowsError354AndTheRunGoesOn) {
    // Under "Modéré" a name beginning with ";" gives the mask ";*", whose first
    // alternative is blank.
    folder.writeFiles({{"-1.eml", "X"}, {"-2.eml", "X"}, {";z.eml", "X"}});
    OpenWindow window(folder.path(), runSettings(kFirstCharacter, true));
    ASSERT_EQ(listItems(window->JvFileListBox1), (QStringList{"-1.eml", "-2.eml", ";z.eml"}));
    int candidatesAtError = -1;
    const auto countCandidatesThenOk = [&](QWidget* box) {
        candidatesAtError = window->JvFileListBox2->count();
        press("OK")(box);
    };
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, {countCandidatesThenOk, "OK"}));

    ASSERT_EQ(script.seen().size(), 3u);
    EXPECT_EQ(script.seen()[1].title, platform::applicationTitle());
    EXPECT_EQ(script.seen()[1].message,
              "ERREUR 354  COMPARERExecute : Appel de Charge2\r\nSearch string cannot be blank");
    EXPECT_EQ(candidatesAtError, 0);
    EXPECT_EQ(filesIn(folder), (QStringList{"-2.eml", ";z.eml"}));
    EXPECT_EQ(reportLines(script.seen()[2]).value(2), duplicatesLine(1));
}

// ---- Files that change during a run: each pass sees the folder as it stands

TEST_F(ComparisonRunTest, FilesAddedAndRemovedFromOutsideAreSeenByLaterPasses) {
    folder.writeFiles({{"a.eml", "B"}, {"b.eml", "B"}, {"c.eml", "K"}, {"d.eml", "K"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, false));
    // d's pass finds c. Meanwhile a goes and e comes, then c is moved.
    const auto changeFolderThenMove = [&](QWidget* box) {
        ASSERT_TRUE(QFile::remove(folder.filePath("a.eml")));
        folder.write("e.eml", "B");
        press("&Oui")(box);
    };
    DialogScript script;
    // b's pass finds e, and no longer a.
    ASSERT_TRUE(runWith(window.form(), script, {changeFolderThenMove, "&Oui", "OK"}));

    EXPECT_EQ(askedPairs(script), (QStringList{"d.eml & c.eml", "b.eml & e.eml"}));
    EXPECT_EQ(filesIn(folder), (QStringList{"b.eml", "d.eml"}));
    EXPECT_EQ(window->ListBox1->names(), (QStringList{"c.eml", "e.eml"}));
    EXPECT_EQ(reportLines(script.seen().back()).value(2), duplicatesLine(2));
}

TEST_F(ComparisonRunTest, ReferenceThatBecameUnreadableShowsError346AndTheRunGoesOn) {
    // "Modéré": a, m and n files are candidates of their own kind only.
    folder.writeFiles({{"a1.eml", "A"}, {"a2.eml", "A"}, {"m.eml", "M"}, {"n1.eml", "N"}, {"n2.eml", "N"}});
    OpenWindow window(folder.path(), runSettings(kFirstCharacter, false));
    // While n2's pass asks about n1, m is put out of reach: listed as a regular file,
    // yet reading it fails.
    const auto spoilMThenKeep = [&](QWidget* box) {
        ASSERT_TRUE(QFile::remove(folder.filePath("m.eml")));
        ASSERT_TRUE(QFile::link("/proc/self/mem", folder.filePath("m.eml")));
        press("&Non")(box);
    };
    DialogScript script;
    ASSERT_TRUE(runWith(window.form(), script, {spoilMThenKeep, "&Non", "OK", "&Oui", "OK"}));

    ASSERT_EQ(script.seen().size(), 6u);
    const SeenDialog& error = script.seen()[3];
    EXPECT_EQ(error.title, platform::applicationTitle());
    const QString head = "ERREUR 346 COMPARERExecute : Appel de Charge1\r\nImpossible d'ouvrir le fichier \"" +
                         folder.filePath("m.eml") + "\"";
    EXPECT_TRUE(error.message.startsWith(head)) << error.message.toStdString();
    EXPECT_EQ(askedPairs(script), (QStringList{"n2.eml & n1.eml", "n1.eml & n2.eml", "a2.eml & a1.eml"}));
    EXPECT_EQ(window->ListBox1->names(), QStringList{"a1.eml"});
    EXPECT_EQ(reportLines(script.seen().back()).value(2), duplicatesLine(3));
}

// ---- What the window shows during a run

// What the window shows, taken each time it handles its events during a run.
struct Sight {
    QString selectedCandidate;
    QString candidatePane;
    QString referencePane;
    QStringList candidates;
    QString panel1;
    QStringList duplicates;
};

Sight sightOf(const TForm1& form) {
    const int selected = form.JvFileListBox2->itemIndex();
    return {selected >= 0 ? form.JvFileListBox2->item(selected) : QString(),
            form.Memo2->text(),
            form.Memo1->text(),
            listItems(form.JvFileListBox2),
            form.StatusBar1->panelText(1),
            form.ListBox1->names()};
}

TEST_F(ComparisonRunTest, RepaintAfterAMoveShowsTheMovedCandidateAndItsPassList) {
    // d's pass moves c, then a: texts equal but for letter case, so that each pane's
    // text tells which file it came from.
    const QMap<QString, QByteArray> texts = {
        {"a.eml", "Texte"}, {"b.eml", "Encore"}, {"c.eml", "TEXTE"}, {"d.eml", "texte"}, {"e.eml", "Autre"}};
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "asking");
        const TempFolder folder = folderWith(texts);
        OpenWindow window(folder.path(), runSettings(kEveryFile, automatic));
        const RunEventInterval everyPoint(0);
        QList<Sight> sights;
        int firstAfterMove = -1;  // the first sight once c has gone
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!window->runActive())
                return;
            if (firstAfterMove < 0 && !QFile::exists(folder.filePath("c.eml")))
                firstAfterMove = int(sights.size());
            sights.append(sightOf(window.form()));
        });
        watcher.start(0);
        DialogScript script;
        const auto answered =
            runWith(window.form(), script, automatic ? QList<BoxAnswer>{"OK"} : QList<BoxAnswer>{"&Oui", "&Oui", "OK"});
        watcher.stop();

        ASSERT_TRUE(answered);
        EXPECT_EQ(filesIn(folder), (QStringList{"b.eml", "d.eml", "e.eml"}));
        for (const Sight& sight : sights) {
            // The candidate pane shows the selected candidate's text, or nothing after a move.
            if (!sight.selectedCandidate.isEmpty() && !sight.candidatePane.isEmpty()) {
                EXPECT_EQ(sight.candidatePane, texts.value(sight.selectedCandidate)) << sight.selectedCandidate.toStdString();
            }
        }
        ASSERT_GE(firstAfterMove, 0);
        const Sight& afterMove = sights[firstAfterMove];
        EXPECT_EQ(afterMove.selectedCandidate, "c.eml");
        EXPECT_EQ(afterMove.candidates, (QStringList{"a.eml", "b.eml", "c.eml", "e.eml"}));
        EXPECT_EQ(afterMove.panel1, "5");
        if (automatic) {
            // The window's turn comes once the panes are cleared; c is listed.
            EXPECT_EQ(afterMove.candidatePane, "");
            EXPECT_EQ(afterMove.referencePane, "");
            EXPECT_EQ(afterMove.duplicates, QStringList{"c.eml"});
        } else {
            // Right after the move: the panes still show the pair; c is listed later.
            EXPECT_EQ(afterMove.candidatePane, "TEXTE");
            EXPECT_EQ(afterMove.referencePane, "texte");
            EXPECT_EQ(afterMove.duplicates, QStringList());
        }
    }
}

TEST_F(ComparisonRunTest, BehindA346BoxTheListOfThePassBeforeKeepsItsMovedNames) {
    // "Rapide": Lettre's pass has Lettres among its candidates, not the other way round.
    // Lettre's pass moves Lettres, then k's pass cannot load its reference.
    folder.writeFiles({{"a.eml", "A"}, {"Lettre.eml", "L"}, {"Lettres.eml", "l"}});
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder.filePath("k.eml")));
    OpenWindow window(folder.path(), runSettings(kFirstWord, true));
    ASSERT_EQ(listItems(window->JvFileListBox1), (QStringList{"a.eml", "k.eml", "Lettre.eml", "Lettres.eml"}));
    // The window handles no event during the run: only the box shows it.
    const RunEventInterval never(3'600'000);
    Sight behindBox;
    const auto lookThenOk = [&](QWidget* box) {
        behindBox = sightOf(window.form());
        press("OK")(box);
    };
    DialogScript script;
    ASSERT_TRUE(runWith(window.form(), script, {lookThenOk, "OK"}));

    ASSERT_EQ(script.seen().size(), 3u);
    EXPECT_TRUE(script.seen()[1].message.startsWith("ERREUR 346 COMPARERExecute : Appel de Charge1"));
    EXPECT_EQ(behindBox.candidates, QStringList{"Lettres.eml"});
    EXPECT_EQ(behindBox.panel1, "2") << "the refill counted Lettre and Lettres";
    EXPECT_EQ(behindBox.selectedCandidate, "Lettres.eml");
    EXPECT_EQ(behindBox.candidatePane, "");
    EXPECT_EQ(behindBox.duplicates, QStringList{"Lettres.eml"});
    EXPECT_EQ(reportLines(script.seen().back()).value(2), duplicatesLine(1));
}

// ---- Errors that end a run

void expectRunEndedBy(const DialogScript& script, const TForm1& form, const QString& unreadable) {
    ASSERT_FALSE(script.seen().empty());
    const SeenDialog& box = script.seen().back();
    EXPECT_EQ(box.title, platform::applicationTitle());
    EXPECT_EQ(box.iconName, "error");
    const QString head = "Impossible d'ouvrir le fichier \"" + unreadable + "\"";
    EXPECT_TRUE(box.message.startsWith(head)) << box.message.toStdString();
    for (const SeenDialog& seen : script.seen())
        EXPECT_NE(seen.title, "Informations") << "no report";
    EXPECT_EQ(form.Button1->text(), "Comparer");
    EXPECT_FALSE(form.Panel_GAUGE->isVisible());
    EXPECT_TRUE(form.JvFileListBox1->isEnabled());
}

TEST_F(ComparisonRunTest, FilesTooLargeForAPaneShowError346AndTheRunGoesOn) {
    folder.writeFiles({{"a.eml", "Bonjour"}, {"b.eml", "BONJOUR"}});
    // Two equal files, one byte over what a pane takes (sparse: nothing is written).
    for (const char* name : {"big1.mbox", "big2.mbox"})
        ASSERT_TRUE(QFile::resize(folder.write(name, QByteArray()), platform::kTextCapacityBytes + 1));
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, {"OK", "OK", "OK"}));

    // Each big file's own pass cannot load it; the small pair is still found.
    ASSERT_EQ(script.seen().size(), 4u);
    for (const int box : {1, 2}) {
        EXPECT_EQ(script.seen()[box].message,
                  "ERREUR 346 COMPARERExecute : Appel de Charge1\r\nLe texte dépasse la capacité du mémo");
    }
    EXPECT_EQ(reportLines(script.seen()[3]).value(2), duplicatesLine(1));
    EXPECT_EQ(window->ListBox1->names(), QStringList{"a.eml"});
    EXPECT_TRUE(QFile::exists(folder.filePath("big1.mbox")));
    EXPECT_TRUE(QFile::exists(folder.filePath("big2.mbox")));
}

TEST_F(ComparisonRunTest, CandidateReplacedByAFolderEndsTheRunWithoutReport) {
    // c's pass walks b, then a, which both equal c.
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}, {"c.eml", "X"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, false));
    const auto replaceAThenKeep = [&](QWidget* box) {
        QFile::remove(folder.filePath("a.eml"));
        QDir(folder.path()).mkdir("a.eml");
        press("&Non")(box);
    };
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, {replaceAThenKeep, "OK"}));

    ASSERT_EQ(script.seen().size(), 3u);
    expectRunEndedBy(script, window.form(), folder.filePath("a.eml"));
    EXPECT_EQ(DuplicateCount, 1);
    EXPECT_EQ(window->StatusBar1->panelText(3), "1");
}

TEST_F(ComparisonRunTest, CandidateThatCannotBeReadEndsTheRunWithoutReport) {
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}});
    ASSERT_TRUE(QFile::link("/proc/self/mem", folder.filePath("zz.eml")));
    // The folder list holds a.eml only; every file is a candidate.
    OpenWindow window(folder.path(), runSettings(kEveryFile, true, "a"));
    ASSERT_EQ(listItems(window->JvFileListBox1), QStringList{"a.eml"});
    DialogScript script;
    EXPECT_TRUE(runWith(window.form(), script, {"OK"}));

    ASSERT_EQ(script.seen().size(), 2u);
    expectRunEndedBy(script, window.form(), folder.filePath("zz.eml"));
}

// ---- The closing report

TEST_F(ComparisonRunTest, ReportGivesTheFileCountTheElapsedTimeAndTheDuplicateCount) {
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}, {"c.eml", "Z"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    DialogScript script;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(runWith(window.form(), script, {"OK"}));
    const qint64 longest = clock.elapsed();

    ASSERT_EQ(script.seen().size(), 2u);
    const SeenDialog& report = script.seen()[1];
    EXPECT_EQ(report.title, "Informations");
    EXPECT_EQ(report.iconName, "information");
    EXPECT_EQ(report.buttons, QStringList{"OK"});
    QStringList possible;
    for (qint64 seconds = 0; seconds * 1000 <= longest; ++seconds)
        possible << "3 fichiers analysés en " + platform::formatElapsedTime(seconds * 1000) +
                        "\r\n\r\n1 doublons trouvés et placés dans la corbeille";
    EXPECT_TRUE(possible.contains(report.message)) << report.message.toStdString();
}

TEST_F(ComparisonRunTest, SecondRunReportsAndListsOnlyItsOwnDuplicates) {
    folder.writeFiles({{"a.eml", "X"}, {"b.eml", "X"}, {"c.eml", "Y"}, {"d.eml", "Y"}});
    OpenWindow window(folder.path(), runSettings(kEveryFile, true));
    {
        DialogScript first;
        EXPECT_TRUE(runWith(window.form(), first, {"OK"}));
        ASSERT_EQ(first.seen().size(), 2u);
        EXPECT_EQ(reportLines(first.seen()[1]).value(2), duplicatesLine(2));
    }
    EXPECT_EQ(window->ListBox1->names(), (QStringList{"a.eml", "c.eml"}));

    // Not in the folder list, which the runs do not refill, but a candidate of b.
    folder.write("e.eml", "X");
    DialogScript second;
    EXPECT_TRUE(runWith(window.form(), second, {"OK"}));

    ASSERT_EQ(second.seen().size(), 2u);
    EXPECT_EQ(second.seen()[0].message, "Comparer 4 fichiers ?");
    const QStringList report = reportLines(second.seen()[1]);
    EXPECT_TRUE(report[0].startsWith("4 fichiers analysés en "));
    EXPECT_EQ(report.value(2), duplicatesLine(1));
    EXPECT_EQ(window->ListBox1->names(), QStringList{"e.eml"});
    EXPECT_EQ(filesIn(folder), (QStringList{"b.eml", "d.eml"}));
    EXPECT_EQ(window->windowTitle(), "a.eml");
}

}  // namespace
