/*
 * Models a run: passes go from the last name of order to the first, each taking that name as
 * reference, listing every name still present that its scan mode's mask matches, and comparing the
 * reference's decoded text with each candidate from the end of the list to its start. Every equal
 * pair counts as a duplicate; unless the run is automatic, it is also a question whose answer
 * letter comes from answers in turn. 'Y' moves the candidate, 'C' ends the model at once, and any
 * other letter keeps it.
 */
#include "tests/support/run_model.h"

#include "app/run/scan_mode.h"
#include "platform/text/file_text.h"
#include "platform/text/name_mask.h"
#include "platform/text/text_equality.h"

#include <QSet>

ModelResult modelRun(const QMap<QString, QByteArray>& files, const QStringList& order, int scanMode,
                     bool automatic, const QString& answers) {
    ModelResult result;
    // Names still in the folder; each move removes one.
    QSet<QString> present(order.cbegin(), order.cend());
    int nextAnswer = 0;
    for (int i = order.size() - 1; i >= 0; --i) {
        const QString reference = order[i];
        const platform::NameMask mask(candidateMask(reference, scanMode));
        ModelCandidateList list;
        for (const QString& name : order) {
            // listedCount includes the reference; names already moved are left out of the list.
            if (present.contains(name) && mask.matches(name)) {
                ++list.listedCount;
                if (name != reference)
                    list.names.append(name);
            }
        }
        result.candidateLists.append(list);
        // The list is appended even for a reference already moved, so candidateLists has one entry
        // for each name of order.
        if (!present.contains(reference))
            continue;  // moved by an earlier pass: no reference text, nothing compared
        const QString referenceText = platform::decodeFileText(files.value(reference));
        const QStringList& candidates = list.names;
        for (int k = candidates.size() - 1; k >= 0; --k) {
            const QString& candidate = candidates[k];
            if (!platform::textsEqual(referenceText, platform::decodeFileText(files.value(candidate))))
                continue;
            ++result.duplicateCount;
            // Automatic runs move without asking; with answers "NY", the first question keeps its
            // candidate and the second and every later one move theirs.
            QChar answer = QLatin1Char('Y');
            if (!automatic) {
                result.questions.append({reference, candidate});
                if (nextAnswer < answers.size())
                    answer = answers[nextAnswer++];
            }
            // On 'C', the duplicate has been counted and the question recorded, but nothing is
            // moved.
            if (answer == QLatin1Char('C')) {
                result.cancelled = true;
                return result;
            }
            if (answer == QLatin1Char('Y')) {
                result.moved.append(candidate);
                result.listed.append(candidate);
                present.remove(candidate);
            }
        }
    }
    return result;
}
