// SPDX-License-Identifier: MIT
// Keeps a test program away from the user's settings: the desktop's folders of the user's
// settings, data, cache and state ($XDG_CONFIG_HOME and the others, which QStandardPaths and
// the window's memory follow) and every QSettings folder (user and system, native and INI
// files) in a temporary folder of the program's own, removed when the program ends. Made before
// anything reads a setting, so that no QSettings of the program, the window's memory among
// them, can reach the user's files.
#pragma once

#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace zenthra::testing {

class TScratchSettings {
 public:
  TScratchSettings() {
    setenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()).constData(), 1);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      const QString folder = QDir(m_folder.path()).filePath(QString::fromLatin1(variable));
      QDir().mkpath(folder);
      setenv(variable, QFile::encodeName(folder).constData(), 1);
    }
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
