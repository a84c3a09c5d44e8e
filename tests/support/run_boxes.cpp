/*
 * Reads back what a DialogScript saw during a run: messages are split on CRLF, a box counts as a
 * duplicate question when its message has exactly 19 lines, and the report lines to compare with
 * are built in the run's French wording.
 */
#include "tests/support/run_boxes.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

}  // namespace

std::vector<SeenDialog> boxesDuring(const DialogScript& script) {
    const auto& seen = script.seen();
    // Drops the first box, the start question, and the last, the report; with boxes A, B and C
    // only B remains, and fewer than two give an empty list.
    return seen.size() < 2 ? std::vector<SeenDialog>() : std::vector<SeenDialog>(seen.begin() + 1, seen.end() - 1);
}

QList<QPair<QString, QString>> questionsAsked(const DialogScript& script) {
    QList<QPair<QString, QString>> pairs;
    for (const SeenDialog& box : script.seen()) {
        const QStringList lines = box.message.split(kLineBreak);
        // lines[12] and lines[14] are the 13th and 15th lines.
        if (lines.size() == 19)
            pairs.append({lines[12], lines[14]});
    }
    return pairs;
}

QStringList askedPairs(const DialogScript& script) {
    QStringList pairs;
    for (const auto& [reference, candidate] : questionsAsked(script))
        pairs << reference + " & " + candidate;
    return pairs;
}

QStringList reportLines(const SeenDialog& report) { return report.message.split(kLineBreak); }

// duplicatesLine(2) gives "2 doublons trouvés et placés dans la corbeille".
QString duplicatesLine(int count) {
    return QStringLiteral("%1 doublons trouvés et placés dans la corbeille").arg(count);
}

QString notMovedLine(int count) { return QStringLiteral("%1 n'ont pas pu être placés dans la corbeille").arg(count); }
