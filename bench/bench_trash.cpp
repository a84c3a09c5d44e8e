// What the desktop trash alone costs: moves count small files of a folder of its own
// to the trash, as a run moves its duplicates, and prints the seconds it took.
//
//   bench_trash <scratch folder> <count>
//
// XDG_DATA_HOME must name a folder on the same file system, as for bench_run.
#include "platform/files/trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool countOk = false;
    const int count = arguments.size() == 3 ? arguments[2].toInt(&countOk) : 0;
    if (!countOk || count < 0) {
        std::fprintf(stderr, "usage: bench_trash <scratch folder> <count>\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "bench_trash: cannot make %s\n", qPrintable(arguments[1]));
        return 2;
    }
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QFile file(folder.filePath(QStringLiteral("message %1.eml").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write("From: a@b.fr\r\n\r\nCorps\r\n") < 0) {
            std::fprintf(stderr, "bench_trash: cannot write %s\n", qPrintable(file.fileName()));
            return 2;
        }
        paths << file.fileName();
    }
    QElapsedTimer clock;
    clock.start();
    for (const QString& path : paths) {
        const platform::TrashResult result = platform::moveToTrash(path);
        if (!result.moved) {
            std::fprintf(stderr, "bench_trash: %s: %s\n", qPrintable(path), qPrintable(result.reason));
            return 1;
        }
    }
    std::printf("trash_files=%d seconds=%.3f\n", count, clock.nsecsElapsed() / 1e9);
    return 0;
}
