#include "platform/text/local_file_url.h"

#include "platform/text/local_path.h"

namespace platform {

QUrl localFileUrl(const QString& path) {
    if (isUtf8Path(path))
        return QUrl::fromLocalFile(path);
    // QUrl::fromLocalFile encodes text as UTF-8, so a stray byte's stand-in would become
    // U+FFFD and name another file; the path is given already encoded, byte by byte.
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    url.setPath(QString::fromLatin1(localPath(path).toPercentEncoding("/")), QUrl::TolerantMode);
    return url;
}

}  // namespace platform
