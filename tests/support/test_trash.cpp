#include "tests/support/test_trash.h"

#include <QFile>

QString testTrashFolder() { return QFile::decodeName(qgetenv("XDG_DATA_HOME")) + "/Trash"; }
