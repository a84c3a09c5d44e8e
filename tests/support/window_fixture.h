#pragma once
// Opens the main window as the program does: settings read at creation, then shown.
#include "app/unit1.h"

#include <QMap>
#include <QPoint>
#include <QString>
#include <memory>

class OpenWindow {
public:
    // settings: "SECTION/KEY" -> value, written to the settings file before creation;
    // the folder goes under OPTIONS/DOSSIER unless empty.
    explicit OpenWindow(const QString& folder, const QMap<QString, QString>& settings = {});
    ~OpenWindow();
    TForm1* operator->() const { return form_.get(); }
    TForm1& form() const { return *form_; }

private:
    std::unique_ptr<TForm1> form_;
};

// The window open on a folder, with these settings as OpenWindow takes them, and active.
std::unique_ptr<OpenWindow> openActive(const QString& folder, const QMap<QString, QString>& settings = {});

// Removes the test program's settings file.
void removeSettingsFile();

// Texts of a file list's items.
QStringList listItems(const class platform::FileListBox* list);

// Clicks the row of a file list that holds this name; a name not listed fails the test.
void clickItem(platform::FileListBox* list, const QString& name);

// A right click as the window system delivers it, which asks for the context menu.
void rightClick(QWidget* widget, QPoint at);
