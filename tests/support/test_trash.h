#pragma once
#include <QString>

// The trash the test program's moves go to: "Trash" under the temporary XDG_DATA_HOME
// that the tests' main sets before anything reads it.
QString testTrashFolder();
