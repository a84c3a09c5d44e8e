#include "tests/support/window_fixture.h"

#include "krel/krel_ini.h"
#include "platform/application.h"
#include "platform/file_list_box.h"

#include <QFile>
#include <QTest>

void removeSettingsFile() { QFile::remove(GetIniPath()); }

OpenWindow::OpenWindow(const QString& folder, const QMap<QString, QString>& settings) {
    removeSettingsFile();
    if (!folder.isEmpty())
        IniWriteString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), folder);
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        IniWriteString(it.key().section('/', 0, 0), it.key().section('/', 1), it.value());
    form_ = std::make_unique<TForm1>();
    platform::runGuarded([this] { form_->FormCreate(); });
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get()))
        qWarning("the window was not exposed");
}

OpenWindow::~OpenWindow() {
    form_.reset();
    removeSettingsFile();
}

QStringList listItems(const platform::FileListBox* list) { return list->items(); }
