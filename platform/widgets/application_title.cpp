/*
 * Builds the application title from the running executable's file name.
 */
#include "platform/widgets/application_title.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

QString applicationTitle() {
    const QString fileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // With no full stop indexOf gives -1, and left(-1) keeps the whole name.
    const QString name = fileName.left(fileName.indexOf(QChar('.')));
    return name.left(1) + name.mid(1).toLower();
}

}  // namespace platform
