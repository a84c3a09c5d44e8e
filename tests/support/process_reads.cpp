#include "tests/support/process_reads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The number after "<field>:" in a /proc file of such lines; -1 when it has none.
qint64 procField(const QString& file, const QString& field) {
    QFile proc(file);
    if (!proc.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line("^" + QRegularExpression::escape(field) + R"(:\s*(\d+)$)",
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(proc.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

}  // namespace

qint64 bytesReadSoFar() {
    const qint64 bytes = procField("/proc/self/io", "rchar");
    if (bytes < 0)
        qFatal("cannot read /proc/self/io");
    return bytes;
}

qint64 readOffsetIn(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir descriptors("/proc/self/fd");
    for (const QString& descriptor : descriptors.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        if (QFile::symLinkTarget(descriptors.filePath(descriptor)) != target)
            continue;
        // None when the descriptor was closed since it was listed.
        const qint64 offset = procField("/proc/self/fdinfo/" + descriptor, "pos");
        if (offset >= 0)
            return offset;
    }
    return -1;
}
