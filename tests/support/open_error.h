#pragma once
#include <QString>

// The message of the open error that reading the file's text raises; empty when it reads.
QString openErrorOf(const QString& path);
