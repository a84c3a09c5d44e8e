#include "platform/widgets/directory_edit.h"

#include "platform/text/local_path.h"
#include "platform/widgets/application.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

namespace platform {

namespace {

// The folder a dropped item stands for: a folder itself, a file its folder.
QString folderOfDropped(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir())
            return info.absoluteFilePath();
        if (info.exists())
            return info.absolutePath();
    }
    return {};
}

bool isExistingFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// Qt's dialog names folders by text, which cannot carry a byte that is not UTF-8: given
// such a folder it could open another of the same look. It starts at the nearest folder
// above that it can name.
QString folderNameableByQt(QString folder) {
    while (!isUtf8Path(folder)) {
        const qsizetype slash = folder.lastIndexOf(u'/');
        folder.truncate(slash > 0 ? slash : slash + 1);  // keeps the root "/", drops a lone name
    }
    return folder;
}

}  // namespace

DirectoryEdit::DirectoryEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    edit_->setReadOnly(true);
    // Drops land on the whole field, which takes them as a folder.
    edit_->setAcceptDrops(false);
    setAcceptDrops(true);
    setFocusProxy(edit_);

    button_->setText(QStringLiteral("..."));
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QToolButton::clicked, this, [this] { runGuarded([this] { browse(); }); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
}

void DirectoryEdit::store(const QString& folder) {
    folder_ = folder;
    edit_->setText(displayPath(folder));
}

void DirectoryEdit::setText(const QString& text) {
    if (text == folder_)
        return;
    store(text);
    if (onChange)
        onChange();
}

void DirectoryEdit::userChose(const QString& folder) {
    const QString cleaned = QDir::cleanPath(folder);
    if (cleaned.isEmpty() || cleaned == folder_)
        return;
    store(cleaned);
    if (onChange)
        runGuarded(onChange);
}

void DirectoryEdit::browse() {
    QString start = folderNameableByQt(folder_);
    if (start.isEmpty())
        start = isExistingFolder(lastBrowsed_) ? lastBrowsed_ : QStringLiteral("/");
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Sélectionner un dossier"), start,
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty())
        return;
    lastBrowsed_ = QDir::cleanPath(chosen);
    userChose(chosen);
}

void DirectoryEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (!folderOfDropped(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void DirectoryEdit::dropEvent(QDropEvent* event) {
    const QString folder = folderOfDropped(event->mimeData());
    if (folder.isEmpty())
        return;
    event->acceptProposedAction();
    userChose(folder);
}

}  // namespace platform
