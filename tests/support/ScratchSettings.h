// SPDX-License-Identifier: MIT
// Keeps a test program away from the user's settings: QStandardPaths in its test mode, and every
// QSettings folder (user and system, native and INI files) in a temporary folder of the
// program's own, removed when the program ends. Made before anything reads a setting, so that
// no QSettings of the program, the window's memory among them, can reach the user's files.
#pragma once

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace zenthra::testing {

class TScratchSettings {
 public:
  TScratchSettings() {
    QStandardPaths::setTestModeEnabled(true);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings::setPath(format, scope, m_folder.path());
      }
    }
  }

  // The folder every QSettings of the program keeps its files in.
  QString Folder() const { return m_folder.path(); }

 private:
  QTemporaryDir m_folder;
};

}  // namespace zenthra::testing
