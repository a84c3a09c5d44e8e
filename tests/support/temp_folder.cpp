/*
 * A TempFolder wraps a QTemporaryDir under the system temp path, together with a Removal that
 * deletes the tree by its local bytes. Removal is declared after dir_, so it is destroyed first
 * and the tree is gone before QTemporaryDir's own cleanup runs. write() makes any parent folders
 * and stops the process on a failed or short write; the free functions build folders from a name
 * map or a name list and list their files.
 */
#include "tests/support/temp_folder.h"

#include "platform/text/local_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

void removeTree(const QString& path) {
    std::error_code error;
    // The error_code form swallows every error, a missing path included.
    std::filesystem::remove_all(std::filesystem::path(platform::localPath(path).toStdString()), error);
}

// QTemporaryDir replaces the XXXXXX with random characters.
TempFolder::TempFolder() : dir_(QDir::tempPath() + "/vantorel-test-XXXXXX") {}

TempFolder::Removal::~Removal() {
    // A moved-from Removal holds an empty path and removes nothing.
    if (!path_.isEmpty())
        removeTree(path_);
}

// Joined by hand: Qt's own joining takes a name beginning with ":" for a resource.
QString TempFolder::filePath(const QString& name) const { return platform::joinPath(dir_.path(), name); }

QString TempFolder::write(const QString& name, const QByteArray& bytes) const {
    const QString path = filePath(name);
    // Parent folders are made first, so a name such as "a/b.txt" works.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TempFolder::writeFiles(const QMap<QString, QByteArray>& files) const {
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        write(it.key(), it.value());
}

TempFolder folderWith(const QMap<QString, QByteArray>& files) {
    TempFolder folder;
    folder.writeFiles(files);
    return folder;
}

TempFolder folderOf(const QStringList& names) {
    TempFolder folder;
    for (const QString& name : names)
        folder.write(name, name.toUtf8());
    return folder;
}

QStringList filesIn(const TempFolder& folder) {
    // System lets pipes and other special files be listed; without Hidden, names starting with a
    // dot are left out.
    return QDir(folder.path()).entryList(QDir::Files | QDir::System, QDir::Name);
}
