#pragma once
// Files that are not plain small files, and what reading them raises.
#include "tests/support/temp_folder.h"

#include <QString>
#include <functional>

// A named pipe (FIFO) in the folder; returns its path.
QString makePipe(const TempFolder& folder, const QString& name);
// A sparse file of that size in the folder (no byte written, so cheap at any size).
QString makeSparseFile(const TempFolder& folder, const QString& name, qint64 size);

// What the call raised: "open: <message>" for the open error, "capacity: <message>" for
// the capacity error, "" when it raised nothing.
QString raisedBy(const std::function<void()>& call);

// The same for a call that opens the pipe. Should the call still wait after a few
// seconds (for a writer to open the pipe), the test fails and a writer comes to release it.
QString raisedByCallOnPipe(const QString& pipe, const std::function<void()>& call);
