#include "app/run/scan_mode.h"

#include "platform/text/local_path.h"

#include <QRegularExpression>

QString scanModePrefix(const QString& referenceName, int scanMode) {
    switch (scanMode) {
    case 0: {
        static const QRegularExpression firstWord(QStringLiteral("^(LE )?([a-z]+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
        // The engine refuses the lone surrogates of a name that is not UTF-8; their
        // replacement is no letter either, and leaves the match's length as in the name.
        const QRegularExpressionMatch match = firstWord.match(platform::withStrayBytesReplaced(referenceName));
        return match.hasMatch() ? referenceName.left(match.capturedLength(0)) : referenceName;
    }
    case 1:
        return referenceName.left(1);
    case 2:
        return QString();
    default:
        return referenceName;
    }
}

QString candidateMask(const QString& referenceName, int scanMode) {
    return scanModePrefix(referenceName, scanMode) + QLatin1Char('*');
}
