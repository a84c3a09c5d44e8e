#include "tests/support/test_trash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir& dataHome() {
    static QTemporaryDir folder(QDir::tempPath() + "/vantorel-trash-XXXXXX");
    return folder;
}

const bool dataHomeSet = qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome().path()));

}  // namespace

QString testTrashFolder() {
    (void)dataHomeSet;
    return dataHome().filePath("Trash");
}
