/*
 * Runs one comparison over the folder listed in JvFileListBox1. Each entry, from the last to the
 * first, becomes the reference of a pass. That pass's candidates are the folder names its mask
 * matches, and each candidate the index says may share the reference's text key is read and
 * compared in full. An equal pair is counted, then moved to the recycle bin either at once in
 * automatic mode or after a Yes in the question box. The wanted window state builds up in shown_,
 * and showState copies to the widgets only what differs from onScreen_. All other methods run
 * inside execute, which sets up the window and, through runPasses, the index, and clears both when
 * the run ends or throws.
 */
#include "app/comparison_run.h"

#include "app/scan_mode.h"
#include "app/unit1.h"
#include "krel/krel_dialogs.h"
#include "krel/krel_win.h"
#include "platform/app_error.h"
#include "platform/application.h"
#include "platform/elapsed_time.h"
#include "platform/file_identity.h"
#include "platform/file_list_box.h"
#include "platform/file_text.h"
#include "platform/gauge.h"
#include "platform/message_dialog.h"
#include "platform/radio_group.h"
#include "platform/sorted_list_box.h"
#include "platform/status_panels.h"
#include "platform/text_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <algorithm>
#include <climits>

namespace {

// The window handles its events at most this often during a run (milliseconds).
constexpr qint64 kEventInterval = 20;

// The lines are joined with CRLF; the caption and the candidate name stand between hyphen rulers,
// and the last line names the three answers the box offers.
QString duplicateQuestion(const QString& caption, const QString& candidate) {
    const QString equals(40, QLatin1Char('='));
    const QString hyphens(40, QLatin1Char('-'));
    return QStringList{equals,
                       QStringLiteral("D O U B L O N   T R O U V E !!! "),
                       equals,
                       QString(),
                       QStringLiteral("Voulez vous le supprimer ?"),
                       QString(),
                       QStringLiteral("Ces 2 fichiers contiennent exactement le même texte"),
                       QStringLiteral("Et la même présentation : mot pour mot, ligne pour ligne !"),
                       QStringLiteral("Seul leur NOM est différent"),
                       QString(),
                       hyphens,
                       QString(),
                       caption,
                       QStringLiteral("&&"),
                       candidate,
                       QString(),
                       hyphens,
                       QString(),
                       QStringLiteral("SUPPRIMER | GARDER | ANNULER")}
        .join(QStringLiteral("\r\n"));
}

}  // namespace

// --- The candidate list of a pass --------------------------------------------------

bool ComparisonRun::CandidateList::contains(const QString& name) const {
    // walkCandidates filters the index's key matches through this. A name qualifies only if it is
    // not the reference, is present at the pass the list was built for, and matches the mask.
    return name != reference && index->presentAt(name, pass) && matcher->matches(name);
}

// Gives the candidates in rank order without the reference, built according to the shape
// buildCandidates chose.
QStringList ComparisonRun::CandidateList::names(const QSet<QString>& moved) const {
    QStringList result;
    switch (shape) {
    case Shape::All:
        return index->namesPresentAt(pass, reference);
    case Shape::Prefix: {
        result = index->namesWithPrefix(upperPrefix);  // in rank order
        for (const QString& name : moved) {
            if (!matcher->matches(name))
                continue;
            // The binary search needs result in ascending rank: with listed ranks 2, 5 and 9, a
            // moved name of rank 6 goes between 5 and 9.
            const auto at = std::lower_bound(result.begin(), result.end(), index->rank(name),
                                             [this](const QString& listed, int rank) { return index->rank(listed) < rank; });
            result.insert(at, name);
        }
        break;
    }
    case Shape::Other:
        result = otherMatches;
        break;
    }
    // This covers the Prefix and Other shapes; the All shape already left the reference out when
    // asking the index.
    result.removeAll(reference);
    return result;
}

// Returns an empty string when no candidate remains, which showPane turns into a cleared pane.
QString ComparisonRun::CandidateList::first(const QSet<QString>& moved) const {
    // Shown at every repaint: "*" looks no further than the first names of the folder.
    if (shape == Shape::All) {
        for (const QString& name : index->rankedNames())
            if (name != reference && index->presentAt(name, pass))
                return name;
        return QString();
    }
    return names(moved).value(0);
}

// Scans names() from its end for the highest rank under the given one. It is empty when every
// candidate ranks at or above it.
std::optional<QString> ComparisonRun::CandidateList::lastBefore(int rank, const QSet<QString>& moved) const {
    const QStringList candidates = names(moved);
    for (auto it = candidates.crbegin(); it != candidates.crend(); ++it)
        if (index->rank(*it) < rank)
            return *it;
    return std::nullopt;
}

// --- The run --------------------------------------------------------------------

ComparisonRun::ComparisonRun(TForm1* form) : form_(form) {}

// Resets the counters and the window, runs the passes, and returns the window to idle both on a
// normal end and on an exception, which it rethrows. The closing box reads the file count from
// panel 0 and the duplicate count from panel 3.
void ComparisonRun::execute() {
    TForm1& f = *form_;
    StopRequested = false;
    DuplicateCount = 0;
    f.StatusBar1->setPanelText(3, QStringLiteral("0"));
    f.Button1->setText(QStringLiteral("STOP"));
    clock_.start();
    lastEvents_ = 0;
    f.ListBox1->clear();
    f.gauge1->setMaxValue(f.JvFileListBox1->count());
    f.Panel_GAUGE->show();
    f.lockInputsForRun(true);
    // Whatever box opens during the run finds the window as the run stands.
    platform::setBeforeMessageBoxHook([this] { showState(); });

    // showState comes first, so the window takes the run's last state while the lists it reads are
    // still alive.
    const auto backToIdle = [this, &f] {
        showState();
        platform::setBeforeMessageBoxHook(nullptr);
        f.Panel_GAUGE->hide();
        f.Button1->setText(QStringLiteral("Comparer"));
        f.lockInputsForRun(false);
        // Nothing of the run outlives it: its lists point into its index.
        shown_ = ShownState();
        onScreen_ = ShownState();
        candidates_.reset();
        index_.reset();
    };
    try {
        runPasses();
    } catch (...) {
        backToIdle();
        throw;
    }
    backToIdle();

    // Pending events are handled before the summary box opens.
    platform::processMessages();
    const QString elapsed = platform::formatElapsedTime(clock_.elapsed());
    ShowInfo(f.StatusBar1->panelText(0) + QStringLiteral(" fichiers analysés en ") + elapsed + QStringLiteral("\r\n\r\n") +
             f.StatusBar1->panelText(3) + QStringLiteral(" doublons trouvés et placés dans la corbeille"));
}

// The gauge counts down as the passes go from the last entry to the first: progress is index + 1.
// The folder and the case folding are read once, and the index built here serves every pass.
void ComparisonRun::runPasses() {
    TForm1& f = *form_;
    folder_ = f.JvFileListBox1->directory();
    folding_ = platform::userCaseFolding();
    index_ = std::make_unique<RunIndex>(folder_, folding_);
    for (int i = f.JvFileListBox1->count() - 1; i >= 0; --i) {
        if (!runPass(i))
            return;  // cancelled from the duplicate question
        if (StopRequested)
            return;
    }
}

bool ComparisonRun::runPass(int index) {
    TForm1& f = *form_;
    shown_.progress = index + 1;
    shown_.passIndex = index;
    // An index past the list's end throws, and the run ends through execute's catch.
    if (index >= f.JvFileListBox1->count())
        throw platform::EListError(QStringLiteral("Index de liste hors limites (%1)").arg(index));
    const QString reference = f.JvFileListBox1->item(index);
    referencePath_ = filePath(reference);
    // Nothing of the previous pass's reference text, candidates or moves carries over.
    hasReference_ = false;
    referenceText_.reset();
    candidates_.reset();
    movedThisPass_.clear();

    // A failure in either load is shown in a box and the pass then compares nothing, because
    // hasReference_ or hasCandidates stays false. Only a Cancel answer makes runPass return false.
    try {
        hasReference_ = loadReference(reference);
        messagePoint();
    } catch (...) {
        showLoadError(QStringLiteral("ERREUR 346 COMPARERExecute : Appel de Charge1"), platform::currentExceptionMessage());
    }
    bool hasCandidates = false;
    try {
        hasCandidates = buildCandidates(reference);
        messagePoint();
    } catch (...) {
        showLoadError(QStringLiteral("ERREUR 354  COMPARERExecute : Appel de Charge2"), platform::currentExceptionMessage());
    }
    // The caption is set even when loading failed, so the window title still follows the pass.
    shown_.caption = reference;

    if (hasReference_ && hasCandidates && !walkCandidates(f.chk_AUTO->isChecked()))
        return false;
    messagePoint();
    return true;
}

// Returns false when the reference is no longer a regular file. When the index holds a key for it,
// the text stays unread until referenceText() needs it.
bool ComparisonRun::loadReference(const QString& reference) {
    if (!QFileInfo(referencePath_).isFile())
        return false;  // gone since the list was filled: the pane keeps its text
    // A file whose key could not be read is loaded now, so that its error shows here.
    if (!index_->keyOf(reference))
        referenceText_ = platform::readFileText(referencePath_);
    // The pane reads the file again at the next repaint. The text under comparison is
    // referenceText_, not the pane's contents.
    shown_.referencePane = PaneSource{PaneSource::File, referencePath_, {}, {}};
    return true;
}

// Picks the shape from the mask with its last character removed. "*" leaves an empty prefix,
// giving All. "ABC*" leaves "ABC", which has no *, ? or ; and gives Prefix, looked up upper-cased
// in the prefix index. "A?C*" goes to Other, matched name by name into otherMatches.
bool ComparisonRun::buildCandidates(const QString& reference) {
    // The first pass reads every file's key; the window stays alive meanwhile.
    index_->refresh([this] {
        // The callback keeps the window alive and returns false once a stop is requested.
        messagePoint();
        return !StopRequested;
    });
    auto list = std::make_shared<CandidateList>();
    list->index = index_.get();
    // contains() and the name lists test presence against the pass number taken here.
    list->pass = index_->beginPass();
    list->mask = candidateMask(reference, form_->RadioGroup1->itemIndex());
    list->matcher.emplace(list->mask);
    list->reference = reference;
    const QString prefix = list->mask.chopped(1);
    if (prefix.isEmpty()) {
        list->shape = CandidateList::Shape::All;
        list->listedCount = index_->presentCount();
    } else if (!prefix.contains(QLatin1Char('*')) && !prefix.contains(QLatin1Char('?')) &&
               !prefix.contains(QLatin1Char(';'))) {
        list->shape = CandidateList::Shape::Prefix;
        list->upperPrefix = prefix.toUpper();
        list->listedCount = index_->countWithPrefix(list->upperPrefix);
    } else {
        // A refill tests every name: a blank alternative fails the first name reaching it.
        try {
            for (const QString& name : index_->rankedNames())
                if (index_->presentAt(name, list->pass) && list->matcher->matches(name))
                    list->otherMatches.append(name);
        } catch (...) {
            // The window then shows the failing mask with an empty list, and the exception reaches
            // runPass's error box.
            shown_.candidates.reset();
            shown_.failedMask = list->mask;
            throw;
        }
        list->listedCount = int(list->otherMatches.size());
    }
    list->referenceListed = index_->presentAt(reference, list->pass) && list->matcher->matches(reference);
    // The run and the window share one list; showState sees a new list by pointer inequality and
    // refills JvFileListBox2.
    candidates_ = list;
    shown_.candidates = list;
    shown_.failedMask.clear();
    // A refill leaves no candidate selected.
    shown_.selectedCandidate.clear();
    shown_.selectFirstCandidate = false;
    return true;
}

bool ComparisonRun::walkCandidates(bool automatic) {
    // Only candidates whose text may equal the reference text need a look, in the
    // walk's order (from the last to the first). Once a stop is pending, the walk goes
    // on to the very next candidate, where its stop test comes.
    const auto referenceName = candidates_->reference;
    // A reference without a key in the index gets one from its full text, case-folded.
    std::optional<platform::TextKey> key = index_->keyOf(referenceName);
    if (!key)
        key = platform::caselessKey(referenceText(), folding_);
    QList<int> ranks;
    for (const QString& name : index_->namesThatMayMatch(*key))
        if (candidates_->contains(name))
            ranks.append(index_->rank(name));
    // Highest rank first, so the walk runs from the list's last candidate to its first; below
    // holds the rank last visited.
    std::sort(ranks.begin(), ranks.end(), std::greater<int>());

    // Example with key-matching ranks 9, 4 and 1: the walk visits 9, and the user answers No while
    // pressing stop. The next step takes lastBefore(9), say rank 8, whatever its key, and returns
    // after it is compared.
    int below = INT_MAX;
    auto nextRank = ranks.cbegin();
    while (true) {
        std::optional<QString> name;
        if (StopRequested) {
            name = candidates_->lastBefore(below, movedThisPass_);
        } else {
            // Skips any rank not under the one last visited, so no name is visited twice.
            while (nextRank != ranks.cend() && *nextRank >= below)
                ++nextRank;
            if (nextRank != ranks.cend())
                name = index_->rankedNames()[*nextRank];
        }
        if (!name)
            break;
        below = index_->rank(*name);
        const CandidateOutcome outcome = handleCandidate(*name, automatic);
        if (outcome == CandidateOutcome::Cancelled)
            return false;
        // Only a Compared outcome reaches the stop test; after a Kept answer the loop goes
        // straight on.
        if (outcome == CandidateOutcome::Compared) {
            messagePoint();
            if (StopRequested)
                return true;
        }
    }
    // The walk ends on the first candidate: the last one it loaded.
    if (!candidates_->empty()) {
        // The candidate pane then resolves the list's first name at each repaint and stays empty
        // if that name was moved this pass.
        shown_.candidatePane = PaneSource{PaneSource::FirstCandidate, QString(), candidates_, movedThisPass_};
        shown_.selectedCandidate.clear();
        shown_.selectFirstCandidate = true;
    }
    return true;
}

// Compares the candidate's full text with the reference text under the run's case folding. The
// outcome is Compared when the texts are unequal, the files are the same, or after a move attempt.
// It is Kept on No, and Cancelled on any answer other than Yes or No. A read error is not caught
// in runPass and ends the run.
ComparisonRun::CandidateOutcome ComparisonRun::handleCandidate(const QString& name, bool automatic) {
    TForm1& f = *form_;
    const QString path = filePath(name);
    shown_.selectFirstCandidate = false;
    shown_.selectedCandidate = name;
    shown_.candidatePane = PaneSource{PaneSource::File, path, {}, {}};
    const QString text = platform::readFileText(path);
    // Two names of one file are never duplicates: moving one would take the other's text.
    if (!platform::textsEqual(referenceText(), text, folding_) || platform::sameFile(referencePath_, path))
        return CandidateOutcome::Compared;

    if (f.chk_BEEP->isChecked())
        QApplication::beep();
    // The count grows before the answer is known, so a pair the user keeps is counted too.
    ++DuplicateCount;
    f.StatusBar1->setPanelText(3, QString::number(DuplicateCount));
    if (!automatic) {
        const int answer = platform::MessageDlg(duplicateQuestion(shown_.caption, name), platform::mtConfirmation,
                                                {platform::mbYes, platform::mbNo, platform::mbCancel}, platform::mbYes);
        if (answer == platform::mrNo)
            return CandidateOutcome::Kept;
        if (answer != platform::mrYes)
            return CandidateOutcome::Cancelled;
    }
    const bool moved = moveToRecycleBin(name, path);
    messagePoint();
    // Both panes are cleared once the pair has been dealt with, whether or not the move succeeded.
    shown_.candidatePane = PaneSource{PaneSource::Empty, QString(), {}, {}};
    shown_.referencePane = PaneSource{PaneSource::Empty, QString(), {}, {}};
    // Only a file that really went to the recycle bin is listed.
    if (moved)
        f.ListBox1->addName(name);
    return CandidateOutcome::Compared;
}

// On success the name leaves the index and joins movedThisPass_, which names() and showPane read.
// On failure the index is left as it was.
bool ComparisonRun::moveToRecycleBin(const QString& name, const QString& path) {
    if (!SendToRecycleBin(path))
        return false;
    index_->forget(name);
    movedThisPass_.insert(name);
    return true;
}

// Reads once per pass, on first need; runPass resets referenceText_, so each pass reads its own
// file.
const QString& ComparisonRun::referenceText() {
    if (!referenceText_)
        referenceText_ = platform::readFileText(referencePath_);
    return *referenceText_;
}

QString ComparisonRun::filePath(const QString& name) const {
    // Joins with exactly one slash: "/data/" or "/data" with "x.txt" both give "/data/x.txt".
    return folder_.endsWith(QLatin1Char('/')) ? folder_ + name : folder_ + QLatin1Char('/') + name;
}

// --- What the window shows ------------------------------------------------------

void ComparisonRun::messagePoint() {
    // With the 20 ms interval, calls 5, 12 and 19 ms after the last handling return at once, and
    // one at 21 ms repaints and handles events. lastEvents_ is taken after the handling, so time
    // spent there does not count toward the next interval.
    if (clock_.elapsed() - lastEvents_ < kEventInterval)
        return;
    showState();
    platform::processMessages();
    lastEvents_ = clock_.elapsed();
}

// Shows the heading and the caught exception's message in an OK box, after which the pass goes on.
void ComparisonRun::showLoadError(const QString& heading, const QString& message) {
    platform::MessageDlg(heading + QStringLiteral("\r\n") + message, platform::mtCustom, {platform::mbOK});
}

// Unchanged leaves the pane as it is, Empty clears it, FirstCandidate picks the list's first name
// at paint time, and File reads the given path.
void ComparisonRun::showPane(platform::TextPane* pane, const PaneSource& source) {
    QString path = source.path;
    switch (source.kind) {
    case PaneSource::Unchanged:
        return;
    case PaneSource::Empty:
        pane->clearText();
        return;
    case PaneSource::FirstCandidate: {
        const QString first = source.list->first(source.moved);
        // A first name moved this pass is cleared rather than read, since its file went to the
        // recycle bin.
        if (first.isEmpty() || source.moved.contains(first)) {
            pane->clearText();
            return;
        }
        path = filePath(first);
        break;
    }
    case PaneSource::File:
        break;
    }
    try {
        pane->setText(platform::readFileText(path));
    } catch (const platform::AppError&) {
        // Shown as it was: the text under comparison is held apart from the pane.
    }
}

// Pushes only the parts of shown_ that differ from onScreen_, then records shown_ as on screen.
// The names last put in JvFileListBox2 are kept in shownCandidateNames_, so a selection can be set
// by position; a name missing from them gives index -1.
void ComparisonRun::showState() {
    TForm1& f = *form_;
    if (shown_.progress != onScreen_.progress)
        f.gauge1->setProgress(shown_.progress);
    if (shown_.passIndex != onScreen_.passIndex && shown_.passIndex >= 0) {
        f.StatusBar1->setPanelText(2, QString::number(shown_.passIndex));
        f.JvFileListBox1->setItemIndex(shown_.passIndex);
    }
    // Compared with the window's own title rather than onScreen_.
    if (!shown_.caption.isEmpty() && shown_.caption != f.windowTitle())
        f.setWindowTitle(shown_.caption);

    if (!shown_.failedMask.isEmpty() && shown_.failedMask != onScreen_.failedMask) {
        f.JvFileListBox2->setContents(shown_.failedMask, {});
    } else if (shown_.candidates && shown_.candidates != onScreen_.candidates) {
        shownCandidateNames_ = shown_.candidates->names(movedThisPass_);
        f.JvFileListBox2->setContents(shown_.candidates->mask, shownCandidateNames_);
        f.StatusBar1->setPanelText(1, QString::number(shown_.candidates->listedCount));
    }
    if (shown_.candidates) {
        if (shown_.selectFirstCandidate && !shownCandidateNames_.isEmpty())
            f.JvFileListBox2->setItemIndex(0);
        else if (!shown_.selectedCandidate.isEmpty())
            f.JvFileListBox2->setItemIndex(int(shownCandidateNames_.indexOf(shown_.selectedCandidate)));
    }
    if (!(shown_.referencePane == onScreen_.referencePane))
        showPane(f.Memo1, shown_.referencePane);
    if (!(shown_.candidatePane == onScreen_.candidatePane))
        showPane(f.Memo2, shown_.candidatePane);
    onScreen_ = shown_;
}
