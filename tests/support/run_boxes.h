#pragma once
// What the boxes of a comparison run said, read back from the script that answered them:
// the pairs its duplicate questions named and the lines of its closing report.
#include "tests/support/dialog_script.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

// The boxes of a run between its start question and its report.
std::vector<SeenDialog> boxesDuring(const DialogScript& script);

// (reference, candidate) of each duplicate question among the boxes seen, from its lines
// 13 and 15, in the order asked.
QList<QPair<QString, QString>> questionsAsked(const DialogScript& script);
// The same pairs as "reference & candidate".
QStringList askedPairs(const DialogScript& script);

QStringList reportLines(const SeenDialog& report);
// The report's third line, which gives the duplicate count.
QString duplicatesLine(int count);
// The report's fourth line, there when moves failed.
QString notMovedLine(int count);
