#include "app/run/comparison_run.h"

#include "app/run/scan_mode.h"
#include "app/unit1.h"
#include "krel/krel_dialogs.h"
#include "krel/krel_win.h"
#include "platform/app_error.h"
#include "platform/widgets/application.h"
#include "platform/text/elapsed_time.h"
#include "platform/files/file_identity.h"
#include "platform/text/local_path.h"
#include "platform/widgets/file_list_box.h"
#include "platform/text/file_text.h"
#include "platform/widgets/gauge.h"
#include "platform/widgets/message_dialog.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/sorted_list_box.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <algorithm>
#include <climits>

namespace {

// The window handles its events at most this often during a run (milliseconds).
qint64 eventInterval = ComparisonRun::kDefaultEventInterval;

std::function<void(const QString&)>& beforeMoveHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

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
    return name != reference && index->presentAt(name, pass) && matcher->matches(name);
}

QStringList ComparisonRun::CandidateList::names() const {
    QStringList result;
    switch (shape) {
    case Shape::All:
        return index->namesPresentAt(pass, reference);
    case Shape::Prefix: {
        result = index->namesWithPrefix(upperPrefix);  // in rank order
        for (const QString& name : moved) {
            if (!matcher->matches(name))
                continue;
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
    result.removeAll(reference);
    return result;
}

QString ComparisonRun::CandidateList::first() const {
    // Shown at every repaint: "*" looks no further than the first names of the folder.
    if (shape == Shape::All) {
        for (const QString& name : index->rankedNames())
            if (name != reference && index->presentAt(name, pass))
                return name;
        return QString();
    }
    return names().value(0);
}

std::optional<QString> ComparisonRun::CandidateList::lastBefore(int rank) const {
    const QStringList candidates = names();
    for (auto it = candidates.crbegin(); it != candidates.crend(); ++it)
        if (index->rank(*it) < rank)
            return *it;
    return std::nullopt;
}

// --- The run --------------------------------------------------------------------

ComparisonRun::ComparisonRun(TForm1* form) : form_(form) {}

void ComparisonRun::setEventInterval(qint64 milliseconds) { eventInterval = milliseconds; }

void ComparisonRun::setBeforeMoveHook(std::function<void(const QString&)> hook) { beforeMoveHook() = std::move(hook); }

void ComparisonRun::execute() {
    TForm1& f = *form_;
    StopRequested = false;
    DuplicateCount = 0;
    f.StatusBar1->setPanelText(3, QStringLiteral("0"));
    f.Button1->setText(QStringLiteral("STOP"));
    clock_.start();
    lastEvents_ = 0;
    eventsDue_ = false;
    f.ListBox1->clear();
    f.gauge1->setMaxValue(f.JvFileListBox1->count());
    f.Panel_GAUGE->show();
    f.lockInputsForRun(true);
    failedMoves_ = 0;
    changedBeforeMove_ = 0;
    // Whatever box opens during the run finds the window as the run stands; once it
    // closes, what the user did meanwhile reaches the run at the next point.
    platform::setBeforeMessageBoxHook([this] {
        showState();
        eventsDue_ = true;
    });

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

    platform::processMessages();
    showReport();
}

void ComparisonRun::showReport() {
    TForm1& f = *form_;
    const QString elapsed = platform::formatElapsedTime(clock_.elapsed());
    QString report = f.StatusBar1->panelText(0) + QStringLiteral(" fichiers analysés en ") + elapsed +
                     QStringLiteral("\r\n\r\n") + f.StatusBar1->panelText(3) +
                     QStringLiteral(" doublons trouvés et placés dans la corbeille");
    // The count tells of every duplicate found: say which of them are still in place.
    if (failedMoves_ > 0)
        report += QStringLiteral("\r\n%1 n'ont pas pu être placés dans la corbeille").arg(failedMoves_);
    if (changedBeforeMove_ > 0)
        report += QStringLiteral("\r\n%1 fichiers modifiés depuis leur comparaison sont restés en place").arg(changedBeforeMove_);
    ShowInfo(report);
}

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
    if (index >= f.JvFileListBox1->count())
        throw platform::EListError(QStringLiteral("Index de liste hors limites (%1)").arg(index));
    const QString reference = f.JvFileListBox1->item(index);
    referencePath_ = filePath(reference);
    hasReference_ = false;
    referenceText_.reset();
    candidates_.reset();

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
    shown_.caption = platform::displayPath(reference);

    // A stop that cut the keying short leaves files without keys: the pass compares
    // nothing (a candidate without key would be read whole) and the run ends after it.
    if (hasReference_ && hasCandidates && keysRead_ && !walkCandidates(f.chk_AUTO->isChecked()))
        return false;
    messagePoint();
    return true;
}

bool ComparisonRun::loadReference(const QString& reference) {
    index_->update([this] { showState(); });
    if (!platform::isRegularFile(referencePath_))
        return false;  // gone since the list was filled: the pane keeps its text
    // What loading the text would raise is raised here, where its error is shown; a file
    // unchanged since its key was read, and small enough for a pane then, opened then and
    // is not opened again. The text itself is read when a candidate needs it, unless its
    // key could not be read.
    if (!index_->keyStillHolds(reference) || !index_->fitsPane(reference))
        platform::requireLoadableText(referencePath_);
    if (!index_->keyOf(reference)) {
        referenceText_ = platform::readFileText(referencePath_, &referenceStamp_);
        shown_.referencePane = PaneSource::textAtHand(*referenceText_);
    } else {
        shown_.referencePane = PaneSource::file(referencePath_);
    }
    return true;
}

bool ComparisonRun::buildCandidates(const QString& reference) {
    // The list is the folder as it stands now. The first pass reads every file's key; the
    // window stays alive meanwhile.
    index_->update([this] { showState(); });
    keysRead_ = index_->readKeys([this] {
        messagePoint();
        return !StopRequested;
    });
    auto list = std::make_shared<CandidateList>();
    list->index = index_.get();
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
            shown_.candidates.reset();
            shown_.failedMask = list->mask;
            throw;
        }
        list->listedCount = int(list->otherMatches.size());
    }
    list->referenceListed = index_->presentAt(reference, list->pass) && list->matcher->matches(reference);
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
    std::optional<platform::TextKey> key = index_->keyOf(referenceName);
    if (!key) {
        const QString* text = referenceText();
        if (!text)
            return true;
        key = platform::caselessKey(*text, folding_);
    }
    QList<int> ranks;
    for (const QString& name : index_->namesThatMayMatch(*key))
        if (candidates_->contains(name))
            ranks.append(index_->rank(name));
    std::sort(ranks.begin(), ranks.end(), std::greater<int>());

    int below = INT_MAX;
    auto nextRank = ranks.cbegin();
    while (true) {
        std::optional<QString> name;
        if (StopRequested) {
            name = candidates_->lastBefore(below);
        } else {
            while (nextRank != ranks.cend() && *nextRank >= below)
                ++nextRank;
            if (nextRank != ranks.cend())
                name = index_->rankedNames()[*nextRank];
        }
        if (!name)
            break;
        below = index_->rank(*name);
        // A link to a file this pass moved went with it.
        if (candidates_->moved.contains(*name))
            continue;
        const CandidateOutcome outcome = keyDiffers(*name, *key) ? showUnequalCandidate(*name) : handleCandidate(*name, automatic);
        if (outcome == CandidateOutcome::Cancelled)
            return false;
        if (outcome == CandidateOutcome::NoReference)
            return true;
        if (outcome == CandidateOutcome::Compared) {
            messagePoint();
            if (StopRequested)
                return true;
        }
    }
    // The walk ends on the first candidate: the last one it loaded.
    if (!candidates_->empty()) {
        shown_.candidatePane = PaneSource{PaneSource::FirstCandidate, {}, {}, candidates_};
        shown_.selectedCandidate.clear();
        shown_.selectFirstCandidate = true;
    }
    return true;
}

bool ComparisonRun::keyDiffers(const QString& name, const platform::TextKey& referenceKey) const {
    const std::optional<platform::TextKey> key = index_->keyOf(name);
    return key && *key != referenceKey;
}

ComparisonRun::CandidateOutcome ComparisonRun::showUnequalCandidate(const QString& name) {
    // Reached only by a stop's last step: its text cannot equal the reference text, and
    // is read only for the pane (a file too large for it is not read at all).
    shown_.selectFirstCandidate = false;
    shown_.selectedCandidate = name;
    shown_.candidatePane = PaneSource::file(filePath(name));
    return CandidateOutcome::Compared;
}

ComparisonRun::CandidateOutcome ComparisonRun::handleCandidate(const QString& name, bool automatic) {
    TForm1& f = *form_;
    const QString* reference = referenceText();
    if (!reference)
        return CandidateOutcome::NoReference;
    const QString path = filePath(name);
    shown_.selectFirstCandidate = false;
    shown_.selectedCandidate = name;
    // A candidate that cannot be read ends the run; the pane keeps what it showed.
    platform::FileStamp candidateStamp;
    const QString text = platform::readFileText(path, &candidateStamp);
    // Held, not read again when shown: after a move the file is gone.
    shown_.candidatePane = PaneSource::textAtHand(text);
    // Two names of one file are never duplicates: moving one would take the other's text.
    if (!platform::textsEqual(*reference, text, folding_) || platform::sameFile(referencePath_, path))
        return CandidateOutcome::Compared;

    if (f.chk_BEEP->isChecked())
        QApplication::beep();
    ++DuplicateCount;
    f.StatusBar1->setPanelText(3, QString::number(DuplicateCount));
    if (!automatic) {
        const int answer = platform::MessageDlg(duplicateQuestion(shown_.caption, platform::displayPath(name)), platform::mtConfirmation,
                                                {platform::mbYes, platform::mbNo, platform::mbCancel}, platform::mbYes);
        if (answer == platform::mrNo)
            return CandidateOutcome::Kept;
        if (answer != platform::mrYes)
            return CandidateOutcome::Cancelled;
    }
    if (beforeMoveHook())
        beforeMoveHook()(path);
    if (!stillDuplicates(path, candidateStamp)) {
        // No longer a duplicate: it is neither counted nor moved, and the walk goes on.
        --DuplicateCount;
        f.StatusBar1->setPanelText(3, QString::number(DuplicateCount));
        ++changedBeforeMove_;
        return CandidateOutcome::Compared;
    }
    // Only a file that really went to the trash is listed: in the automatic walk as soon
    // as it went, in the asking walk once the panes are cleared.
    const bool moved = moveToRecycleBin(name, path, candidateStamp.identity(), automatic);
    if (automatic) {
        if (moved)
            f.ListBox1->addName(name);
        // The window's turn after the move is the one at the end of the candidate, a
        // moment later: a repaint in between would lay out the text of a file now gone,
        // at the cost of a pass or two.
    } else {
        messagePoint();
    }
    shown_.candidatePane = PaneSource::empty();
    shown_.referencePane = PaneSource::empty();
    if (moved && !automatic)
        f.ListBox1->addName(name);
    return CandidateOutcome::Compared;
}

bool ComparisonRun::stillDuplicates(const QString& candidatePath, platform::FileStamp& candidateStamp) const {
    // Another program may have rewritten, replaced or removed either file since its text
    // was read (while the question was up, say): only what was compared may go.
    const std::optional<platform::FileStamp> candidateNow = platform::regularFileStamp(candidatePath);
    const std::optional<platform::FileStamp> referenceNow = platform::regularFileStamp(referencePath_);
    if (!candidateNow || !referenceNow)
        return false;
    if (*candidateNow == candidateStamp && *referenceNow == referenceStamp_)
        return true;
    // Changed: the pair is compared again as it stands, and holds only while neither file
    // changes again before the move.
    try {
        platform::FileStamp referenceRead;
        platform::FileStamp candidateRead;
        const QString reference = platform::readFileText(referencePath_, &referenceRead);
        const QString candidate = platform::readFileText(candidatePath, &candidateRead);
        candidateStamp = candidateRead;
        return platform::textsEqual(reference, candidate, folding_) && !platform::sameFile(referencePath_, candidatePath) &&
               platform::regularFileStamp(referencePath_) == referenceRead &&
               platform::regularFileStamp(candidatePath) == candidateRead;
    } catch (const platform::AppError&) {
        return false;
    }
}

bool ComparisonRun::moveToRecycleBin(const QString& name, const QString& path, const platform::FileIdentity& file,
                                     bool automatic) {
    // A user who answered Yes hears of each failure. The automatic walk tells of the
    // first one only: a trash that refuses one file mostly refuses them all, and a box
    // for each would hold the run up.
    const bool showFailure = !automatic || failedMoves_ == 0;
    index_->beforeMove();
    if (!SendToRecycleBin(path, showFailure ? RecycleBinError::Shown : RecycleBinError::Silent)) {
        ++failedMoves_;
        return false;
    }
    candidates_->moved.insert(name);
    for (const QString& link : index_->forget(name, file))
        candidates_->moved.insert(link);
    return true;
}

const QString* ComparisonRun::referenceText() {
    if (hasReference_ && !referenceText_) {
        try {
            referenceText_ = platform::readFileText(referencePath_, &referenceStamp_);
            shown_.referencePane = PaneSource::textAtHand(*referenceText_);
        } catch (const platform::AppError&) {
            // Unreadable since its pass began: the pass has no reference text after all.
            hasReference_ = false;
        }
    }
    return hasReference_ ? &*referenceText_ : nullptr;
}

QString ComparisonRun::filePath(const QString& name) const {
    return platform::joinPath(folder_, name);
}

// --- What the window shows ------------------------------------------------------

void ComparisonRun::messagePoint() {
    if (!eventsDue_ && clock_.elapsed() - lastEvents_ < eventInterval)
        return;
    eventsDue_ = false;
    showState();
    platform::processMessages();
    lastEvents_ = clock_.elapsed();
}

void ComparisonRun::showLoadError(const QString& heading, const QString& message) {
    platform::MessageDlg(heading + QStringLiteral("\r\n") + message, platform::mtCustom, {platform::mbOK});
}

void ComparisonRun::showPane(platform::TextPane* pane, const PaneSource& source) {
    QString path = source.path;
    switch (source.kind) {
    case PaneSource::Unchanged:
        return;
    case PaneSource::Empty:
        pane->clearText();
        return;
    case PaneSource::Text:
        pane->setText(source.text);
        return;
    case PaneSource::FirstCandidate: {
        const QString first = source.list->first();
        if (first.isEmpty() || source.list->moved.contains(first)) {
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

void ComparisonRun::showState() {
    TForm1& f = *form_;
    if (shown_.progress != onScreen_.progress)
        f.gauge1->setProgress(shown_.progress);
    if (shown_.passIndex != onScreen_.passIndex && shown_.passIndex >= 0) {
        f.StatusBar1->setPanelText(2, QString::number(shown_.passIndex));
        f.JvFileListBox1->setItemIndex(shown_.passIndex);
    }
    if (!shown_.caption.isEmpty() && shown_.caption != f.windowTitle())
        f.setWindowTitle(shown_.caption);

    if (!shown_.failedMask.isEmpty() && shown_.failedMask != onScreen_.failedMask) {
        f.JvFileListBox2->setContents(shown_.failedMask, {});
    } else if (shown_.candidates && shown_.candidates != onScreen_.candidates) {
        shownCandidateNames_ = shown_.candidates->names();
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
