#include "platform/text/name_mask.h"

#include "platform/app_error.h"

#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>

namespace platform {
namespace {

// Code units taken by the character at index: two for a surrogate pair, else one.
qsizetype characterLength(QStringView text, qsizetype index) {
    return (index + 1 < text.size() && text[index].isHighSurrogate() && text[index + 1].isLowSurrogate()) ? 2
                                                                                                           : 1;
}

// Whole-text match: "*" any run of characters (also none), "?" exactly one, any other
// character only itself. On a mismatch the last "*" takes one more character, which is
// enough for a linear walk in the usual cases ("*.*", "ABC*").
bool wildcardMatches(QStringView pattern, QStringView text) {
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype afterStar = -1;  // pattern index after the last "*" met
    qsizetype starTaken = 0;   // text index where that "*" stops for now
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            afterStar = ++p;
            starTaken = t;
        } else if (p < pattern.size() && pattern[p] == u'?') {
            t += characterLength(text, t);
            ++p;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++t;
            ++p;
        } else if (afterStar >= 0) {
            starTaken += characterLength(text, starTaken);
            t = starTaken;
            p = afterStar;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// The name upper-cased as QString::toUpper does, without touching the heap for the
// usual plain ASCII names.
class UpperCasedName {
    static constexpr qsizetype stackLength = 256;

public:
    explicit UpperCasedName(const QString& name) {
        const bool ascii = name.size() <= stackLength &&
                           std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            other_ = name.toUpper();
            view_ = other_;
            return;
        }
        for (const QChar c : name) {
            const char16_t unit = c.unicode();
            ascii_.append(unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit);
        }
        view_ = QStringView(ascii_.constData(), ascii_.size());
    }
    QStringView view() const { return view_; }

private:
    QVarLengthArray<char16_t, stackLength> ascii_;
    QString other_;
    QStringView view_;
};

}  // namespace

NameMask::NameMask(const QString& mask) {
    for (const QString& alternative : mask.split(u';'))
        upperAlternatives_.append(alternative.toUpper());
}

bool NameMask::matches(const QString& name) const {
    std::optional<UpperCasedName> upper;  // only when an alternative needs it
    for (const QString& alternative : upperAlternatives_) {
        if (alternative.isEmpty())
            throw EListError(QStringLiteral("Search string cannot be blank"));
        if (alternative == u"*")
            return true;
        if (!upper)
            upper.emplace(name);
        if (wildcardMatches(alternative, upper->view()))
            return true;
    }
    return false;
}

}  // namespace platform
