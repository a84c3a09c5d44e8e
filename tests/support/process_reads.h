#pragma once
// What this process reads, as the kernel counts it: a test tells from it whether a file
// was read whole, and where a reader stands in a file, without timing anything.
#include <QString>

// Bytes read so far by every thread of this process, from files and anything else.
qint64 bytesReadSoFar();

// How far this process has read into the file through a descriptor it holds open on it;
// -1 when it holds none.
qint64 readOffsetIn(const QString& path);
