/*
 * Replaces rename and renameat2 for the whole test process: each wrapper calls the C library's
 * function, found with dlsym(RTLD_NEXT), then hands the target path to runAfterRename. One
 * AfterRename at a time is armed, through a global pointer under a mutex.
 */
#include "tests/support/after_rename.h"

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <utility>

namespace {

std::mutex armedLock;
AfterRename* armed = nullptr;

template <typename Function>
Function* libraryFunction(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

AfterRename::AfterRename(RenameCall call, QByteArray target, std::function<void()> action)
    : call_(call), target_(std::move(target)), action_(std::move(action)) {
    // A newer AfterRename replaces any armed one, which then never runs.
    const std::lock_guard lock(armedLock);
    armed = this;
}

AfterRename::~AfterRename() {
    const std::lock_guard lock(armedLock);
    // Clears the arming only if it is still this one, so a newer object's arming is left in place.
    if (armed == this) armed = nullptr;
}

void runAfterRename(RenameCall call, const char* target) {
    AfterRename* due = nullptr;
    {
        const std::lock_guard lock(armedLock);
        // The swap disarms the object before its action runs, so the action runs once even when it
        // renames the same target; it runs outside the lock.
        if (armed && armed->call_ == call && armed->target_ == target) std::swap(due, armed);
    }
    if (!due) return;
    // The caller reads errno next: the action's calls must not change it.
    const int error = errno;
    due->action_();
    due->ran_ = true;
    errno = error;
}

extern "C" int rename(const char* from, const char* to) noexcept {
    // Looked up once, at the first call.
    static const auto library = libraryFunction<int(const char*, const char*)>("rename");
    const int result = library(from, to);
    runAfterRename(RenameCall::Rename, to);
    return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept {
    static const auto library = libraryFunction<int(int, const char*, int, const char*, unsigned)>("renameat2");
    const int result = library(fromFolder, from, toFolder, to, flags);
    runAfterRename(RenameCall::Renameat2, to);
    return result;
}
