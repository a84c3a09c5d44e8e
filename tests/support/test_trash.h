#pragma once
#include <QString>

// The trash the test program's moves go to: a temporary folder on the fixtures' file
// system, set as XDG_DATA_HOME before main (GIO reads it once, at its first use).
// A test that moves files calls this, which also links the setting in.
QString testTrashFolder();
