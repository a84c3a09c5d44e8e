#pragma once
// One comparison run over the folder list: every file, from the last to the first, is
// the reference of a pass that compares it with the candidates its scan mode allows.
//
// A pass keeps its own reference text and candidate list, taken from the folder as it
// stands when the pass begins, changes made from outside included. It compares whole
// texts only where the keys of the texts (read once per run, and again for a file that
// changed) match, and it shows on the window, at the screen's pace and whenever a box
// opens, what a walk over every candidate would show at that moment.
#include "app/run/run_index.h"
#include "platform/text/name_mask.h"
#include "platform/text/readable_file.h"

#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TForm1;
namespace platform {
class TextPane;
}

class ComparisonRun {
public:
    explicit ComparisonRun(TForm1* form);
    // From the start state to the closing report; an exception that ends the run leaves
    // after the window is back in its idle state.
    void execute();

    // How often, at most, a run lets the window handle its events (milliseconds). Tests
    // set 0 to see the window at every point, or a long time to see it only behind boxes.
    static constexpr qint64 kDefaultEventInterval = 20;
    static void setEventInterval(qint64 milliseconds);
    // Called right before each duplicate's last look and move, with the candidate's path:
    // tests change files there.
    static void setBeforeMoveHook(std::function<void(const QString& candidatePath)> hook);

private:
    // The candidate list of one pass: the folder's files when the pass began that its
    // mask matches, without the reference.
    struct CandidateList {
        const RunIndex* index = nullptr;
        int pass = 0;
        QString mask;
        std::optional<platform::NameMask> matcher;
        QString reference;
        // "*", a plain prefix followed by "*" (found through the index), or another mask.
        enum class Shape { All, Prefix, Other } shape = Shape::Other;
        QString upperPrefix;
        QStringList otherMatches;  // for another mask: the names it matched, in order
        int listedCount = 0;       // what the refill counted, the reference included
        bool referenceListed = false;
        // The names moved during the pass, and the links that went with them: the list
        // still holds them, the index's prefixes no longer do.
        QSet<QString> moved;

        bool empty() const { return listedCount - (referenceListed ? 1 : 0) == 0; }
        bool contains(const QString& name) const;
        // The candidates in order.
        QStringList names() const;
        // The candidate nearest below a rank, and the first candidate.
        std::optional<QString> lastBefore(int rank) const;
        QString first() const;
    };

    // What a pane shows: what it showed before, nothing, a file's text (read when shown),
    // a text at hand, or the text of a pass's first candidate (unless that one was moved).
    struct PaneSource {
        enum Kind { Unchanged, Empty, File, Text, FirstCandidate } kind = Unchanged;
        QString path;
        QString text;
        std::shared_ptr<const CandidateList> list;

        static PaneSource empty() { return {Empty, {}, {}, {}}; }
        static PaneSource file(const QString& path) { return {File, path, {}, {}}; }
        static PaneSource textAtHand(const QString& text) { return {Text, {}, text, {}}; }
        // A text counts as the same only when it is the very same string: comparing
        // large texts at every repaint would cost more than showing them again.
        bool operator==(const PaneSource& other) const {
            return kind == other.kind && path == other.path && text.constData() == other.text.constData() &&
                   text.size() == other.text.size() && list == other.list;
        }
    };

    // What the window shows of the run, brought to the controls by showState().
    struct ShownState {
        int progress = 0;
        int passIndex = -1;
        QString caption;
        PaneSource referencePane;
        PaneSource candidatePane;
        std::shared_ptr<const CandidateList> candidates;  // null: the list is left as it is
        QString failedMask;                               // a refill that failed: empty list
        QString selectedCandidate;  // empty: none
        bool selectFirstCandidate = false;
    };

    enum class CandidateOutcome { Compared, Kept, Cancelled, NoReference };

    void runPasses();
    bool runPass(int index);
    bool loadReference(const QString& reference);
    bool buildCandidates(const QString& reference);
    bool walkCandidates(bool automatic);
    CandidateOutcome handleCandidate(const QString& name, bool automatic);
    // Whether the name's text is known to differ from a text of that key.
    bool keyDiffers(const QString& name, const platform::TextKey& referenceKey) const;
    CandidateOutcome showUnequalCandidate(const QString& name);
    // Whether the pair still holds one text right before the move; candidateStamp becomes
    // the candidate's as compared again when it changed.
    bool stillDuplicates(const QString& candidatePath, platform::FileStamp& candidateStamp) const;
    bool moveToRecycleBin(const QString& name, const QString& path, const platform::FileIdentity& file, bool automatic);
    const QString* referenceText();
    void showReport();

    // A point where the window may handle its events: it does, at the screen's pace.
    void messagePoint();
    void showState();
    void showPane(platform::TextPane* pane, const PaneSource& source);
    void showLoadError(const QString& heading, const QString& message);
    QString filePath(const QString& name) const;

    TForm1* form_;
    QElapsedTimer clock_;
    qint64 lastEvents_ = 0;
    // A box has just held the window's events: the next point handles them at once.
    bool eventsDue_ = false;
    std::unique_ptr<RunIndex> index_;
    QString folder_;
    platform::CaseFolding folding_ = platform::CaseFolding::Default;
    ShownState shown_;
    ShownState onScreen_;
    QStringList shownCandidateNames_;
    // Duplicates that could not be moved to the trash.
    int failedMoves_ = 0;
    // Duplicates left in place because a file of the pair changed after the comparison
    // and the pair no longer holds one text.
    int changedBeforeMove_ = 0;

    // The pass under way.
    QString referencePath_;
    bool hasReference_ = false;
    std::optional<QString> referenceText_;
    platform::FileStamp referenceStamp_;  // the reference file as its text was read
    std::shared_ptr<CandidateList> candidates_;
    bool keysRead_ = true;  // every file of the pass's list was keyed
};
