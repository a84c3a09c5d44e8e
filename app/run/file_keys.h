#pragma once
// The keys of many files' texts, read on every core at once, each file a piece at a time
// (readFileKey), so that memory stays bounded whatever their sizes. The calling thread
// stays in charge: it calls keepGoing() every few milliseconds (to keep the window alive)
// until every reader is done. Once that returns false, each reader ends at its next piece
// (a file left half read is NotRead) and begins no further file; keepGoing() is still
// called while they end.
#include "platform/text/readable_file.h"
#include "platform/text/text_equality.h"

#include <QStringList>
#include <functional>
#include <vector>

struct FileKey {
    enum class State { NotRead, Read, Unreadable } state = State::NotRead;
    platform::TextKey key;       // when Read
    bool fitsPane = true;        // when Read: whether a pane can take the file's text
    platform::FileIdentity file;  // when Read: the file the path led to
};

// One result a path, in the paths' order.
std::vector<FileKey> readFileKeys(const QStringList& paths, platform::CaseFolding folding,
                                  const std::function<bool()>& keepGoing);
