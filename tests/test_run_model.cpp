// The real run on the real window, against a plain model of the run, on random folders.
#include "app/unit1.h"
#include "platform/widgets/file_list_box.h"
#include "platform/text/file_text.h"
#include "platform/files/folder_listing.h"
#include "platform/text/name_collation.h"
#include "platform/widgets/sorted_list_box.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"
#include "tests/support/dialog_script.h"
#include "tests/support/qt_printers.h"
#include "tests/support/run_boxes.h"
#include "tests/support/run_fixture.h"
#include "tests/support/run_model.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_trash.h"
#include "tests/support/window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

// The files the window will compare, keyed by name. A drawn name that is already present replaces
// its text, so the map only grows on new names, and its keys iterate in QMap order.
struct RandomFolder {
    QMap<QString, QByteArray> files;
};

// Turns one base text into one of six forms, chosen by kind 0 to 5: unchanged, upper-cased, CRLF
// turned to LF, a byte-order mark put in front, one byte overwritten with 'Z', or a CRLF added at
// the end. Every variant of one text lands in the same folder, so the model and the window must
// sort out which count as the same text.
QByteArray variantOf(const QByteArray& text, int kind, std::mt19937& random) {
    switch (kind) {
    case 0:
        return text;
    case 1:
        return text.toUpper();
    case 2: {
        QByteArray lf = text;
        return lf.replace("\r\n", "\n");
    }
    case 3:
        return QByteArray("\xEF\xBB\xBF") + text;
    case 4: {
        if (text.isEmpty())
            return QByteArray("Z");
        QByteArray changed = text;
        // The position is drawn from 0 to size-1. It may land inside a multi-byte UTF-8 letter, or
        // on a byte that is already 'Z' and leave the text unchanged.
        changed[int(random() % changed.size())] = 'Z';
        return changed;
    }
    default:
        return text + "\r\n";
    }
}

// Names are a prefix, a number from 0 to 39 and ".eml" or ".txt", which gives at most 11 × 40 × 2
// = 880 distinct names. fileCount must stay below that, or the loop never ends; the largest used
// here is 300. One seed always yields the same folder.
RandomFolder makeRandomFolder(unsigned seed, int fileCount) {
    std::mt19937 random(seed);
    const QStringList prefixes = {"Facture", "facture", "LE MONDE", "le monde", "Lettre", "LEMONDE",
                                  "RE_ commande", "2019-03", "Élection", "Café", "x"};
    const QList<QByteArray> texts = {"Bonjour,\r\nvoici la facture.\r\n", "Objet : réunion\r\nÀ demain\r\n",
                                     "", "Une seule ligne", "Ligne 1\r\nLigne 2\r\nLigne 3"};
    RandomFolder folder;
    // A name drawn twice replaces the earlier text without growing the map, so the loop runs until
    // fileCount distinct names exist.
    while (folder.files.size() < fileCount) {
        const QString name = prefixes[int(random() % prefixes.size())] + QStringLiteral(" %1.%2")
                                                                              .arg(random() % 40)
                                                                              .arg(random() % 2 ? "eml" : "txt");
        const QByteArray text = texts[int(random() % texts.size())];
        folder.files.insert(name, variantOf(text, int(random() % 6), random));
    }
    return folder;
}

// Rolls 0 to 5 give 'Y', 6 to 8 give 'N' and 9 gives 'C'. For example, a roll of 7 gives 'N'.
QString randomAnswers(unsigned seed, int count) {
    std::mt19937 random(seed);
    QString answers;
    for (int i = 0; i < count; ++i) {
        const unsigned roll = random() % 10;
        answers += roll < 6 ? QLatin1Char('Y') : roll < 9 ? QLatin1Char('N') : QLatin1Char('C');
    }
    return answers;
}

// Maps an answer letter to the caption of the button that press() clicks. Any letter other than
// 'Y' or 'N' gives "Annuler".
QString caption(QChar answer) {
    return answer == QLatin1Char('Y') ? QStringLiteral("&Oui")
         : answer == QLatin1Char('N') ? QStringLiteral("&Non")
                                      : QStringLiteral("Annuler");
}

// How often the run lets the window handle its events, for checkRunMatchesModel.
enum class Events { AtTheScreensPace, AtEveryPoint };

// What the window shows whenever it handles its events during a run holds together: the
// candidate pane shows the selected candidate's text (or nothing, after a move), and the
// candidate list is one pass's list, with the count of that pass's refill in panel 1.
class WindowChecker {
public:
    // The timer runs at 0 ms, so check() fires each time the window's event loop is idle. The
    // files and model are held by reference and must outlive the checker.
    WindowChecker(TForm1& form, const QMap<QString, QByteArray>& files, const ModelResult& model)
        : form_(form), files_(files), model_(model),
          before_{listItems(form.JvFileListBox2), form.StatusBar1->panelText(1)} {
        QObject::connect(&timer_, &QTimer::timeout, [this] { check(); });
        timer_.start(0);
    }
    int checks() const { return checks_; }

private:
    void check() {
        // Ticks before the run starts or after it ends are neither checked nor counted.
        if (!form_.runActive())
            return;
        ++checks_;
        const QStringList candidates = listItems(form_.JvFileListBox2);
        const QString panel1 = form_.StatusBar1->panelText(1);
        const int selected = form_.JvFileListBox2->itemIndex();
        const QString pane = form_.Memo2->text();
        // The list passes if it is still the one from before the run, or if it matches one of the
        // model's candidate lists with that list's count in panel 1.
        bool listed = candidates == before_.first && panel1 == before_.second;
        for (const ModelCandidateList& list : model_.candidateLists)
            listed = listed || (candidates == list.names && panel1 == QString::number(list.listedCount));
        if (!listed) {
            ADD_FAILURE() << "list " << candidates.join(',').toStdString() << " with panel 1 " << panel1.toStdString();
        }
        // An empty pane is accepted. Otherwise the pane must equal the decoded bytes of the
        // selected name.
        if (selected >= 0 && !pane.isEmpty() &&
            pane != platform::decodeFileText(files_.value(form_.JvFileListBox2->item(selected)))) {
            ADD_FAILURE() << "pane of " << form_.JvFileListBox2->item(selected).toStdString() << ": "
                          << pane.toStdString();
        }
    }

    TForm1& form_;
    const QMap<QString, QByteArray>& files_;
    const ModelResult& model_;
    const QPair<QStringList, QString> before_;  // the list and panel 1 before the run
    QTimer timer_;
    int checks_ = 0;
};

// Builds a seeded folder, runs the model over it and then the real window over it with the same
// order and the same answers. It then compares the questions asked, the files left, the listed
// duplicates and the counts.
void checkRunMatchesModel(unsigned seed, int fileCount, int scanMode, bool automatic,
                          Events events = Events::AtTheScreensPace) {
    SCOPED_TRACE(QStringLiteral("seed %1, %2 files, mode %3, %4%5")
                     .arg(seed)
                     .arg(fileCount)
                     .arg(scanMode)
                     .arg(automatic ? "automatic" : "asking")
                     .arg(events == Events::AtEveryPoint ? ", events at every point" : "")
                     .toStdString());
    testTrashFolder();
    const RandomFolder random = makeRandomFolder(seed, fileCount);
    const TempFolder folder = folderWith(random.files);
    const QStringList order = platform::listFolderFiles(folder.path());
    // The answers come from a seed different from the folder's. Questions past the 200th are
    // answered 'Y'.
    const QString answers = randomAnswers(seed * 7 + 1, 200);
    // The model gets the order in which the folder lists its files, so it walks them as the window
    // does.
    const ModelResult expected = modelRun(random.files, order, scanMode, automatic, answers);

    OpenWindow window(folder.path(), runSettings(scanMode, automatic));
    window->chk_BEEP->setChecked(false);
    // Behind each question the window shows the pair asked about: the candidate selected
    // and in its pane, the reference's name as the caption.
    int windowsOutOfStep = 0;
    QList<BoxAnswer> scripted;
    for (int i = 0; i < expected.questions.size(); ++i) {
        const QString answer = caption(i < answers.size() ? answers[i] : QLatin1Char('Y'));
        const auto [reference, candidate] = expected.questions[i];
        // The lambda copies the answer and the pair, because the loop's locals die before the box
        // appears. It takes window, random and windowsOutOfStep by reference.
        scripted << [&, answer, reference, candidate](QWidget* box) {
            TForm1& form = window.form();
            const int selected = form.JvFileListBox2->itemIndex();
            if (form.windowTitle() != reference || selected < 0 || form.JvFileListBox2->item(selected) != candidate ||
                form.Memo2->text() != platform::decodeFileText(random.files.value(candidate)))
                ++windowsOutOfStep;
            press(answer)(box);
        };
    }
    // The last box of the run is the report, which is closed with OK.
    scripted << "OK";
    // These live until the end of the function, so they cover the whole run. Both are set only in
    // AtEveryPoint mode.
    std::optional<RunEventInterval> interval;
    std::optional<WindowChecker> checker;
    if (events == Events::AtEveryPoint) {
        interval.emplace(0);
        checker.emplace(window.form(), random.files, expected);
    }
    DialogScript script;
    ASSERT_TRUE(runWith(window.form(), script, scripted));
    if (checker) {
        // More checks than candidate lists shows that the window was checked between the passes,
        // not just once per list.
        EXPECT_GT(checker->checks(), expected.candidateLists.size()) << "the window had its turn at every point";
    }
    EXPECT_EQ(windowsOutOfStep, 0);

    // The questions, in order; every box between the start question and the report is one.
    ASSERT_EQ(questionsAsked(script).size(), boxesDuring(script).size());
    EXPECT_EQ(questionsAsked(script), expected.questions);

    // The expected files left are the first listing with every moved name removed, in the same
    // order.
    QStringList remaining = platform::listFolderFiles(folder.path());
    QStringList expectedRemaining = order;
    for (const QString& moved : expected.moved)
        expectedRemaining.removeAll(moved);
    EXPECT_EQ(remaining, expectedRemaining);
    // Sorted with the program's own name sort, so the order matches ListBox1's.
    QStringList listed = expected.listed;
    platform::sortFileNames(listed);
    EXPECT_EQ(window->ListBox1->names(), listed);
    EXPECT_EQ(DuplicateCount, expected.duplicateCount);
    EXPECT_EQ(window->StatusBar1->panelText(3), QString::number(expected.duplicateCount));
    EXPECT_EQ(window->Button1->text(), QStringLiteral("Comparer"));
}

}  // namespace

// Runs 12 seeds × 3 modes × 2 = 72 runs, with 6 to 14 files each. For example, seed 8 gives 14
// files and seed 9 gives 6.
TEST(RunAgainstModel, SmallRandomFoldersInEveryModeAutomaticAndAsking) {
    for (unsigned seed = 1; seed <= 12; ++seed)
        for (int mode = 0; mode <= 2; ++mode)
            for (bool automatic : {true, false})
                checkRunMatchesModel(seed, 6 + int(seed % 9), mode, automatic);
}

TEST(RunAgainstModel, WindowHoldsTogetherAtEveryPoint) {
    for (unsigned seed = 21; seed <= 26; ++seed)
        for (int mode = 0; mode <= 2; ++mode)
            for (bool automatic : {true, false})
                checkRunMatchesModel(seed, 6 + int(seed % 9), mode, automatic, Events::AtEveryPoint);
}

// Runs 300 files per run. Seeds 100 and 102 run automatic; seed 101 asks.
TEST(RunAgainstModel, LargerFolders) {
    for (unsigned seed = 100; seed <= 102; ++seed)
        for (int mode = 0; mode <= 2; ++mode)
            checkRunMatchesModel(seed, 300, mode, seed % 2 == 0);
}
