#include "platform/widgets/window_style.h"

#include "platform/widgets/message_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>

// The style sheets live in the core library's resources, which a static library only
// registers when asked to.
static void registerStyleResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace platform {

namespace {

const QString kStyleFolder = QStringLiteral(":/styles");
const QString kStyleSuffix = QStringLiteral(".qss");

// The colours the style sheet builds on, for what it does not draw itself (Qt's own
// dialogs, disabled texts, focus marks).
QPalette bluePalette() {
    const QColor surface(0xF4, 0xF6, 0xF9);
    const QColor blue(0x1E, 0x5F, 0xA8);
    const QColor ink(0x1E, 0x1E, 0x1E);
    QPalette palette(surface);
    palette.setColor(QPalette::Window, surface);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xEE, 0xF2, 0xF7));
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::Highlight, blue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, blue);
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, ink);
    palette.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
    const QColor disabledText(0xA0, 0xA0, 0xA0);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

}  // namespace

QStringList availableStyles() {
    registerStyleResources();
    QStringList names;
    for (const QString& file : QDir(kStyleFolder).entryList({QStringLiteral("*") + kStyleSuffix}, QDir::Files))
        names << file.chopped(kStyleSuffix.size());
    return names;
}

bool TrySetStyle(const QString& name, bool showError) {
    for (const QString& style : availableStyles()) {
        if (style.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QFile sheet(kStyleFolder + QChar(u'/') + style + kStyleSuffix);
        if (!sheet.open(QIODevice::ReadOnly))
            break;
        QApplication::setStyle(QStringLiteral("Fusion"));
        // After the style: setting a style puts back the style's own palette.
        QApplication::setPalette(bluePalette());
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        return true;
    }
    if (showError)
        showMessageBox(QStringLiteral("Erreur"), DialogIcon::Error,
                       QStringLiteral("Style '%1' non trouvé").arg(name), {mbClose});
    return false;
}

}  // namespace platform
