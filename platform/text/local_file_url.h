#pragma once
// The file: address of a path held as local_path.h holds names.
#include <QString>
#include <QUrl>

namespace platform {

// The address that leads to the path's real bytes: each byte that is not UTF-8 is
// percent-encoded as itself. An empty path gives an empty address.
QUrl localFileUrl(const QString& path);

}  // namespace platform
