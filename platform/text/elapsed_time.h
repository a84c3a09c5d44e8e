#pragma once
#include <QString>
#include <cstdint>

namespace platform {

// The elapsed time as a time of day in UTC (the part below 24 hours, milliseconds
// dropped), in the medium time pattern of the locale: under fr_FR 83.4 s give
// "00:01:23", under en_US "12:01:23 AM". Default: the user's LC_TIME locale.
QString formatElapsedTime(int64_t milliseconds);
QString formatElapsedTime(int64_t milliseconds, const QString& localeName);

}  // namespace platform
