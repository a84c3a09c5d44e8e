#pragma once
#include <QByteArray>

// The bytes of a string literal, NULs included, without its closing NUL.
template <qsizetype N>
QByteArray bytes(const char (&data)[N]) {
    return QByteArray(data, N - 1);
}
