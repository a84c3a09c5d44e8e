#pragma once
#include <QString>

namespace platform {

// Whether two paths name one file (the same device and inode, links followed).
bool sameFile(const QString& a, const QString& b);

}  // namespace platform
