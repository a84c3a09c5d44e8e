/*
 * Watches one folder through inotify and turns its events into added, removed and changed notices
 * on request. The constructor opens a non-blocking inotify descriptor and adds one watch, or
 * leaves fd_ at -1 when watching is turned off or cannot start. take() drains every waiting event
 * and sorts each into a notice, and stop() closes the descriptor so that watching() turns false. A
 * watch that ends reports incomplete once; later calls then give empty notices.
 */
#include "platform/files/folder_watch.h"

#include "platform/files/local_file_system.h"
#include "platform/text/local_path.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kNoWatchVariable[] = "VANTOREL_NO_FOLDER_WATCH";

constexpr uint32_t kAdded = IN_CREATE | IN_MOVED_TO;
constexpr uint32_t kRemoved = IN_DELETE | IN_MOVED_FROM;
constexpr uint32_t kChanged = IN_ATTRIB | IN_CLOSE_WRITE | IN_MODIFY;
// The folder itself gone or moved: its path no longer leads to what is watched.
constexpr uint32_t kWatchEnds = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

}  // namespace

FolderWatch::FolderWatch(const QString& folder) {
    if (qEnvironmentVariableIsSet(kNoWatchVariable) || !folderOnLocalFileSystem(folder))
        return;
    const QByteArray path = localPath(folder);
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return;
    if (inotify_add_watch(fd_, path.constData(),
                          kAdded | kRemoved | kChanged | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK) < 0)
        stop();
}

FolderWatch::~FolderWatch() { stop(); }

void FolderWatch::stop() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

FolderWatch::Notices FolderWatch::take() {
    Notices result;
    alignas(inotify_event) char buffer[64 * 1024];
    while (fd_ >= 0) {
        const ssize_t length = read(fd_, buffer, sizeof buffer);
        // A read broken by a signal is retried; EAGAIN means the queue is empty, and any other
        // error ends the watch as incomplete.
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0) {
            if (length < 0 && errno != EAGAIN) {
                result.incomplete = true;
                stop();
            }
            break;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Each event is followed by len bytes of padded name, so the next event starts past
            // them.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                result.incomplete = true;
                continue;
            }
            // IN_IGNORED also comes when the watch is removed; the break drops the rest of the
            // buffer along with the watch.
            if (event->mask & kWatchEnds) {
                result.incomplete = true;
                stop();
                break;
            }
            if (event->len == 0)
                continue;
            const QString name = fromLocalPath(QByteArrayView(event->name, qsizetype(strlen(event->name))));
            if (event->mask & kAdded)
                result.notices.append({Kind::Added, name});
            else if (event->mask & kRemoved)
                result.notices.append({Kind::Removed, name});
            else if (event->mask & kChanged)
                result.notices.append({Kind::Changed, name});
        }
    }
    return result;
}

}  // namespace platform
