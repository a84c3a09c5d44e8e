#pragma once
#include <QString>

// Whether a move that fails shows its error box.
enum class RecycleBinError { Shown, Silent };

// Moves one file to the trash. True only when it was moved; otherwise the file stays
// where it is and, unless told to be silent, an error box names the file and the reason.
bool SendToRecycleBin(QString path, RecycleBinError error = RecycleBinError::Shown);

// Opens the trash in the file manager; silent when that cannot be done.
void OpenRecycleBin();
