#pragma once
// Settings file beside the executable, window placement and text split.
// Plain functions that keep no state between calls.
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

using TarrayOfString = QStringList;

// The executable's folder, letters as they are, ending with "/".
QString GetAppFolder();
// The executable's path with its extension replaced by ".INI" (appended when it has none).
QString GetIniPath();

// Each access opens the file, does its one read or write and lets go of it.
// An empty path means GetIniPath(). A write that fails raises
// platform::EIniFileException "Impossible d'écrire dans <path>", as does a value holding
// a line break. A read gives the default, its trailing blanks removed, when nothing is
// stored. Values are held as file names are (local_path.h): a folder whose name is not
// UTF-8 reads back with its own bytes.
void IniWriteString(const QString& section, const QString& key, const QString& value,
                    const QString& path = QString());
QString IniReadString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& path = QString());
void IniWriteInteger(const QString& section, const QString& key, int32_t value,
                     const QString& path = QString());
int32_t IniReadInteger(const QString& section, const QString& key, int32_t defaultValue,
                       const QString& path = QString());
void IniWriteBool(const QString& section, const QString& key, bool value,
                  const QString& path = QString());
bool IniReadBool(const QString& section, const QString& key, bool defaultValue,
                 const QString& path = QString());

// The executable's file name without its extension, upper-cased (ASCII) on request.
QString GetAppBaseName(bool upperCase);

// The three name rules above, applied to a given executable path.
QString appFolderFor(const QString& executablePath);
QString iniPathFor(const QString& executablePath);
QString appBaseNameFor(const QString& executablePath, bool upperCase);

// The window's outer left, top, width and height joined by ":", under the section
// GetAppBaseName(false) and the key form->objectName().
void SaveFormPlacement(QWidget* form, const QString& path = QString());
// Reads that value back and applies it, bounded by the primary screen's work area.
// A piece that is no integer raises platform::EConvertError; earlier pieces stay applied.
// With nothing stored the form's own placement is only bounded, never assigned, so that
// a window not shown yet opens where the window manager places a new window.
void LoadFormPlacement(QWidget* form, const QString& path = QString());

// Cuts text at every occurrence of separator; see the tests for the exact table.
void SplitText(QString text, QString separator, TarrayOfString& pieces);
