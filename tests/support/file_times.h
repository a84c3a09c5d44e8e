#pragma once
// A file's or folder's modification time, read and set back: a coarse clock, or a folder
// left alone for long, without waiting for one.
#include <QString>
#include <ctime>

timespec modificationTime(const QString& path);
// Sets both the access and the modification time; the change time moves, as it must.
void setModificationTime(const QString& path, const timespec& time);
// A time well before now: a folder of that time can be trusted to show its next change.
timespec anHourAgo();
