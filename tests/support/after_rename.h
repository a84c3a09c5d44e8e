#pragma once
// This process's rename and renameat2 pass through wrappers here: linked into a test program,
// they stand before the C library's. A test can so act right after one call, at the moment
// another program's write would do the most harm.
#include <QByteArray>
#include <functional>

enum class RenameCall { Rename, Renameat2 };

// While it lives, runs action once, right after the first call of that function whose target
// is the path target (bytes), whatever the call's result.
class AfterRename {
public:
    AfterRename(RenameCall call, QByteArray target, std::function<void()> action);
    ~AfterRename();
    AfterRename(const AfterRename&) = delete;
    AfterRename& operator=(const AfterRename&) = delete;

    bool ran() const { return ran_; }

private:
    friend void runAfterRename(RenameCall call, const char* target);

    RenameCall call_;
    QByteArray target_;
    std::function<void()> action_;
    bool ran_ = false;
};
