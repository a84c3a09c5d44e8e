#pragma once
// A temporary folder for one test, removed at the end.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TempFolder {
public:
    TempFolder();
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // Writes bytes to name (creating folders on the way) and returns the file's path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

// A folder holding these files: name -> bytes.
TempFolder folderWith(const QMap<QString, QByteArray>& files);
// A folder of these files, each holding its own name.
TempFolder folderOf(const QStringList& names);
// The names of the files in the folder (no folders), in name order.
QStringList filesIn(const TempFolder& folder);
