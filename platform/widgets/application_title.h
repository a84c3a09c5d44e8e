#pragma once
#include <QString>

namespace platform {

// The executable's file name cut at its first full stop, first character kept and
// the rest lowered: "ABC.EXE" gives "Abc", "vantorel" gives "vantorel".
QString applicationTitle();

}  // namespace platform
