/*
 * Formats a span of milliseconds as a time of day through ICU's medium time pattern. The clock is
 * GMT, so the span reads from midnight with no zone offset.
 */
#include "platform/text/elapsed_time.h"

#include "platform/user_locale.h"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <new>

namespace platform {

QString formatElapsedTime(int64_t milliseconds) { return formatElapsedTime(milliseconds, userLocaleName("LC_TIME")); }

QString formatElapsedTime(int64_t milliseconds, const QString& localeName) {
    constexpr uint64_t kMillisecondsPerDay = 24 * 60 * 60 * 1000;
    // A local clock set back during a run gives a negative span: show its size.
    const uint64_t span = milliseconds < 0 ? 0 - uint64_t(milliseconds) : uint64_t(milliseconds);
    // For 90,061,500 ms, the remainder of the day is 3,661,500, which rounds down to 3,661,000,
    // that is 01:01:01.
    const uint64_t wholeSecondsOfDay = span % kMillisecondsPerDay / 1000 * 1000;

    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, icu::Locale(localeName.toUtf8().constData())));
    // The result is null when ICU cannot create the format.
    if (!format) throw std::bad_alloc();
    format->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    format->format(UDate(wholeSecondsOfDay), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace platform
