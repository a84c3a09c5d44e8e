/*
 * Turns a reference name and a scan mode into the name prefix that candidates must share, and the
 * file mask made of that prefix and "*".
 */
#include "app/scan_mode.h"

#include <QRegularExpression>

QString scanModePrefix(const QString& referenceName, int scanMode) {
    switch (scanMode) {
    case 0: {
        static const QRegularExpression firstWord(QStringLiteral("^(LE )?([a-z]+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = firstWord.match(referenceName);
        // For "LE Dupont.eml" in mode 0 this gives "LE Dupont" and the mask "LE Dupont*"; a name
        // that starts with no letter, such as "2019.eml", is kept whole.
        return match.hasMatch() ? match.captured(0) : referenceName;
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
