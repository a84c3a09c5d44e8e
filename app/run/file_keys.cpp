#include "app/run/file_keys.h"

#include "platform/app_error.h"
#include "platform/text/file_text.h"
#include "platform/text/file_text_key.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// How often the calling thread looks up from waiting.
constexpr std::chrono::milliseconds kCheckInterval(5);

class KeyReaders {
public:
    KeyReaders(const QStringList& paths, platform::CaseFolding folding)
        : paths_(paths), folding_(folding), results_(size_t(paths.size())) {}

    std::vector<FileKey> run(const std::function<bool()>& keepGoing) {
        const int count = std::clamp(QThread::idealThreadCount(), 1, int(std::max<qsizetype>(paths_.size(), 1)));
        running_ = count;
        std::vector<std::thread> readers;
        readers.reserve(size_t(count));
        try {
            for (int i = 0; i < count; ++i)
                readers.emplace_back([this] { readUntilDone(); });
            waitForReaders(keepGoing);
        } catch (...) {
            // No more calls to what failed: the readers end at their next piece.
            stop_ = true;
            joinAll(readers);
            throw;
        }
        joinAll(readers);
        if (failure_) std::rethrow_exception(failure_);
        return std::move(results_);
    }

private:
    // Once keepGoing() says no, the readers stop at their next piece; it is called on
    // meanwhile, its answer no longer heeded, so that the window never waits on them.
    void waitForReaders(const std::function<bool()>& keepGoing) {
        std::unique_lock lock(mutex_);
        while (!allDone_.wait_for(lock, kCheckInterval, [this] { return running_ == 0; })) {
            lock.unlock();
            const bool goOn = keepGoing();
            lock.lock();
            if (!goOn) stop_ = true;
        }
    }

    static void joinAll(std::vector<std::thread>& readers) {
        for (std::thread& reader : readers)
            reader.join();
    }

    void readUntilDone() {
        try {
            for (size_t i = next_++; i < results_.size() && !stop_; i = next_++)
                results_[i] = readOne(paths_[qsizetype(i)]);
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            stop_ = true;
        }
        std::lock_guard lock(mutex_);
        if (--running_ == 0) allDone_.notify_one();
    }

    FileKey readOne(const QString& path) const {
        try {
            platform::FileStamp opened;
            const std::optional<platform::TextKey> key =
                platform::readFileKey(path, folding_, [this] { return stop_.load(); }, &opened);
            if (!key) return FileKey{};  // stopped on the way
            return FileKey{FileKey::State::Read, *key, opened.size <= platform::kTextCapacityBytes, opened.identity()};
        } catch (const platform::AppError&) {
            return FileKey{FileKey::State::Unreadable, {}, true, {}};
        }
    }

    const QStringList& paths_;
    const platform::CaseFolding folding_;
    std::vector<FileKey> results_;
    std::atomic<size_t> next_ = 0;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::condition_variable allDone_;
    int running_ = 0;               // under mutex_
    std::exception_ptr failure_;    // under mutex_: what is not a file's own error
};

}  // namespace

std::vector<FileKey> readFileKeys(const QStringList& paths, platform::CaseFolding folding,
                                  const std::function<bool()>& keepGoing) {
    if (paths.isEmpty()) return {};
    return KeyReaders(paths, folding).run(keepGoing);
}
