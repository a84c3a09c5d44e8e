/*
 * Reads and sets a path's times with stat and utimensat, reporting any error as a test failure;
 * anHourAgo gives a past time whose nanosecond part is not zero.
 */
#include "tests/support/file_times.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

timespec modificationTime(const QString& path) {
    struct stat status {};
    // EXPECT, not ASSERT: on failure the test goes on and the zeroed time is returned.
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mtim;
}

void setModificationTime(const QString& path, const timespec& time) {
    const timespec times[2] = {time, time};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

timespec anHourAgo() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds are fixed, so two calls differ only when the seconds do.
    return {now.tv_sec - 3600, 123456789};
}
