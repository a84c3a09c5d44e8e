#pragma once
// A plain model of a comparison run, candidate after candidate as the run is told:
// given a folder's files, the scan mode and the answers, the moves it makes in order.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// The candidate list of one pass as its refill left it.
struct ModelCandidateList {
    QStringList names;     // in list order, the reference left out
    int listedCount = 0;   // what the refill counted, the reference included
};

struct ModelResult {
    QList<ModelCandidateList> candidateLists;   // one a pass, in the order of the passes
    QStringList moved;                          // in the order of the moves
    QList<QPair<QString, QString>> questions;   // (reference, candidate) of each question
    QStringList listed;                         // names put in the duplicates list
    int duplicateCount = 0;
    bool cancelled = false;
};

// files: name -> bytes, every file of the folder (all listable, mask "*");
// order: the folder list's order of the names. answers: one letter a question
// ('Y' move, 'N' keep, 'C' cancel), 'Y' once they run out; automatic: no questions.
ModelResult modelRun(const QMap<QString, QByteArray>& files, const QStringList& order, int scanMode,
                     bool automatic, const QString& answers);
