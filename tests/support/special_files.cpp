/*
 * Makes FIFOs and sparse files in a TempFolder and turns the program's open and capacity
 * exceptions into strings a test can compare. A call on a pipe runs on its own thread; if it still
 * blocks after ten seconds, the test fails and a writer is opened and closed on the pipe so that
 * the blocked open can return.
 */
#include "tests/support/special_files.h"

#include "platform/app_error.h"

#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

QString makePipe(const TempFolder& folder, const QString& name) {
    const QString path = folder.filePath(name);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        qFatal("cannot make the pipe %s", qPrintable(path));
    return path;
}

QString makeSparseFile(const TempFolder& folder, const QString& name, qint64 size) {
    // An empty file then resized, so the size is reached without writing its bytes.
    const QString path = folder.write(name, QByteArray());
    QFile file(path);
    if (!file.resize(size))
        qFatal("cannot size %s", qPrintable(path));
    return path;
}

QString raisedBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::EFOpenError& error) {
        // Exceptions of any other type pass through to the caller.
        return "open: " + error.message();
    } catch (const platform::EOutOfResources& error) {
        return "capacity: " + error.message();
    }
    return QString();
}

QString raisedByCallOnPipe(const QString& pipe, const std::function<void()>& call) {
    // launch::async runs the call on a new thread; capturing call by reference holds because
    // raised.get() waits for it before returning.
    std::future<QString> raised = std::async(std::launch::async, [&call] { return raisedBy(call); });
    if (raised.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "opening " << pipe.toStdString() << " waits for a writer";
        // Non-blocking, so this open cannot itself wait on the pipe.
        const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    // Waits for the call to end, and rethrows any exception that raisedBy let through.
    return raised.get();
}
