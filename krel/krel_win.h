#pragma once
#include <QString>

// Moves one file to the trash. True only when it was moved; otherwise an error box
// names the file and the reason, and the file stays where it is.
bool SendToRecycleBin(QString path);

// Opens the trash in the file manager; silent when that cannot be done.
void OpenRecycleBin();
