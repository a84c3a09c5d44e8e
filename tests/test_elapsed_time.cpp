/*
 * Checks that formatElapsedTime renders a millisecond count as a clock time in a locale's medium
 * time style, and that with no locale given it follows LC_ALL.
 */
#include "platform/text/elapsed_time.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::formatElapsedTime;

namespace {

TEST(ElapsedTime, ReadsAsATimeOfDayInTheLocalesMediumStyle) {
    struct Case {
        int64_t milliseconds;
        const char* locale;
        QString expected;
    };
    constexpr int64_t hour = 3600 * 1000;
    // Worked cases: 83,400 ms is 1 min 23.4 s, so the fraction is dropped. 25 hours wraps past a
    // day to 01:00:00. A negative count reads as its positive. In en_US, 13 h plus 5,999 ms reads
    // 1:00:05 PM on a 12-hour clock, with a narrow no-break space before AM/PM.
    const Case cases[] = {
        {83'400, "fr_FR", u"00:01:23"_s},
        {25 * hour, "fr_FR", u"01:00:00"_s},
        {24 * hour - 1, "fr_FR", u"23:59:59"_s},
        {0, "fr_FR", u"00:00:00"_s},
        {-83'400, "fr_FR", u"00:01:23"_s},
        {83'000, "en_US", u"12:01:23\u202FAM"_s},
        {13 * hour + 5'999, "en_US", u"1:00:05\u202FPM"_s},
        {83'000, "de_DE", u"00:01:23"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatElapsedTime(c.milliseconds, c.locale), c.expected) << c.milliseconds << " " << c.locale;
}

TEST(ElapsedTime, DefaultsToTheUsersTimeLocale) {
    const bool wasSet = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "fr_FR.UTF-8");
    EXPECT_EQ(formatElapsedTime(83'400), u"00:01:23"_s);
    qputenv("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(formatElapsedTime(83'400), u"12:01:23\u202FAM"_s);
    // Restores LC_ALL to its prior state, unset included, so later tests see the environment they
    // started with.
    if (wasSet)
        qputenv("LC_ALL", saved);
    else
        qunsetenv("LC_ALL");
}

}  // namespace
