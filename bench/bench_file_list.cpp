// Times the file lists over a folder of 50,000 files: the first listing, a refill from
// the cached listing, the refill that one keystroke in the mask field causes, and the
// build of a candidate list by a name prefix.
#include "platform/widgets/file_list_box.h"
#include "platform/files/folder_listing.h"
#include "platform/text/name_collation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int fileCount = 50'000;

void makeFiles(const QString& folder) {
    const char* const prefixes[] = {"Facture ", "Relevé ", "Lettre ", "abonnement ", "RE_ commande "};
    const char* const suffixes[] = {".eml", ".txt", ""};
    for (int i = 0; i < fileCount; ++i) {
        const QString name = QString::fromUtf8(prefixes[i % 5]) + QString::number(i * 7919 % 100'003) +
                             QString::fromLatin1(suffixes[i % 3]);
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}

// Milliseconds of one run of step, after an untimed setup.
double timeOnce(const std::function<void()>& step, const std::function<void()>& setup = [] {}) {
    setup();
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median of a few runs.
double timeMedian(const std::function<void()>& step, const std::function<void()>& setup = [] {}) {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run)
        times.push_back(timeOnce(step, setup));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Puts the folder's modification time at a new moment long past: the next listing reads
// the folder again, and may keep what it reads.
void markFolderChanged(const QString& folder) {
    static time_t past = 1'000'000'000;
    const timespec times[2] = {{++past, 0}, {past, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0);
}

void report(const char* what, double milliseconds, qsizetype names = -1) {
    std::printf("%-28s %8.2f ms", what, milliseconds);
    if (names >= 0)
        std::printf(" (%lld names)", static_cast<long long>(names));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir folder(QStringLiteral("/tmp/vantorel-bench-filelist-XXXXXX"));
    std::printf("making %d files in %s\n", fileCount, qPrintable(folder.path()));
    makeFiles(folder.path());
    // A folder changed within the last moments is always read again; let it settle.
    QThread::msleep(100);

    const QString path = folder.path();
    QStringList names;
    const double firstListing = timeOnce([&] { names = platform::listFolderFiles(path); });
    report("first listing:", firstListing, names.size());
    report("listing after a change:", timeMedian([&] { platform::listFolderFiles(path); },
                                                 [&] { markFolderChanged(path); }));
    QStringList reversed;
    report("  of which sorting:", timeMedian([&] { platform::sortFileNames(reversed); }, [&] {
               reversed = names;
               std::reverse(reversed.begin(), reversed.end());
           }));
    report("listing from the cache:", timeMedian([&] { platform::listFolderFiles(path); }));

    platform::FileListBox folderList(true);
    folderList.resize(300, 600);
    folderList.show();
    folderList.setMask(QStringLiteral("*.**"));
    folderList.setDirectory(path);
    const double refill = timeMedian([&] { folderList.refill(); });
    report("refill from the cache:", refill, folderList.count());

    // Typing "a" before the mask field's "*.*".
    const double keystroke = timeMedian([&] { folderList.setMask(QStringLiteral("a*.**")); },
                                        [&] { folderList.setMask(QStringLiteral("*.**")); });
    report("mask keystroke refill:", keystroke, folderList.count());

    // A candidate list build sets the prefix mask, then refills once more.
    platform::FileListBox candidates(false);
    candidates.setDirectory(path);
    const double build = timeMedian(
        [&] {
            candidates.setMask(QStringLiteral("Facture*"));
            candidates.refill();
        },
        [&] { candidates.setMask(QStringLiteral("Lettre*")); });
    report("prefix candidate list:", build, candidates.count());
    return 0;
}
