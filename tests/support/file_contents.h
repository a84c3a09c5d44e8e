#pragma once
#include <QByteArray>
#include <QString>

// The bytes of a file; empty when it cannot be read.
QByteArray contentsOf(const QString& path);
