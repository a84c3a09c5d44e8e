#pragma once
// A temporary folder for one test, removed at the end.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>

// Removes a folder and all it holds by the names' bytes: Qt's own removal misses names
// that are not UTF-8. Nothing at path is no error.
void removeTree(const QString& path);

class TempFolder {
public:
    TempFolder();
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const;
    // Writes bytes to name (creating folders on the way) and returns the file's path.
    QString write(const QString& name, const QByteArray& bytes) const;
    // Writes these files: name -> bytes.
    void writeFiles(const QMap<QString, QByteArray>& files) const;

private:
    // Removes the folder, whatever names it holds, before QTemporaryDir would try.
    class Removal {
    public:
        explicit Removal(QString path) : path_(std::move(path)) {}
        Removal(Removal&& other) noexcept : path_(std::exchange(other.path_, QString())) {}
        ~Removal();

    private:
        QString path_;
    };

    QTemporaryDir dir_;
    Removal removal_{dir_.path()};
};

// A folder holding these files: name -> bytes.
TempFolder folderWith(const QMap<QString, QByteArray>& files);
// A folder of these files, each holding its own name.
TempFolder folderOf(const QStringList& names);
// The names of the files in the folder (no folders), in name order.
QStringList filesIn(const TempFolder& folder);
