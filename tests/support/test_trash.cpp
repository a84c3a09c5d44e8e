#include "tests/support/test_trash.h"

#include "tests/support/temp_folder.h"

#include <QFile>

namespace {

// Removed at exit whatever names the moves left in it.
const TempFolder& dataHome() {
    static const TempFolder folder;
    return folder;
}

const bool dataHomeSet = qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome().path()));

}  // namespace

QString testTrashFolder() {
    (void)dataHomeSet;
    return dataHome().filePath("Trash");
}
