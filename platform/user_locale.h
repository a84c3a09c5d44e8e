#pragma once
#include <QString>

namespace platform {

// The user's locale for one category, as ICU names it ("fr_FR", "tr_TR", "en_US"):
// from LC_ALL, else the category's own variable (such as "LC_COLLATE" or "LC_TIME"),
// else LANG; the codeset and modifier are dropped. ICU's root locale "und" when none is
// set or the value is "C" or "POSIX": case-blind name order, a 24-hour clock.
QString userLocaleName(const char* categoryVariable);

// The same variable's value as it stands ("sr_RS.UTF-8@latin"); empty when none is set.
QString userLocaleValue(const char* categoryVariable);

}  // namespace platform
