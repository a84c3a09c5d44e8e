/*
 * Opens the main window for a test on a settings file written just for it, and drives file lists
 * with mouse events. OpenWindow writes the folder and settings before the form exists, since the
 * form reads them at creation; its destructor deletes the form first and the settings file after,
 * so no test's settings reach the next.
 */
#include "tests/support/window_fixture.h"

#include "krel/krel_ini.h"
#include "platform/widgets/application.h"
#include "platform/widgets/file_list_box.h"
#include "tests/support/active_window.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

void removeSettingsFile() { QFile::remove(GetIniPath()); }

OpenWindow::OpenWindow(const QString& folder, const QMap<QString, QString>& settings) {
    removeSettingsFile();
    if (!folder.isEmpty())
        IniWriteString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), folder);
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        IniWriteString(it.key().section('/', 0, 0), it.key().section('/', 1), it.value());
    form_ = std::make_unique<TForm1>();
    // runGuarded shows an exception from the creation handler in a box and returns, so the window
    // is still shown.
    platform::runGuarded([this] { form_->FormCreate(); });
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get()))
        qWarning("the window was not exposed");
}

OpenWindow::~OpenWindow() {
    form_.reset();
    removeSettingsFile();
}

std::unique_ptr<OpenWindow> openActive(const QString& folder, const QMap<QString, QString>& settings) {
    auto window = std::make_unique<OpenWindow>(folder, settings);
    EXPECT_TRUE(makeActive(window->form()));
    return window;
}

QStringList listItems(const platform::FileListBox* list) { return list->items(); }

void clickItem(platform::FileListBox* list, const QString& name) {
    const int row = list->items().indexOf(name);
    ASSERT_GE(row, 0) << name.toStdString() << " is not listed";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}

void rightClick(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {}, widget->mapTo(widget->window(), at));
}
