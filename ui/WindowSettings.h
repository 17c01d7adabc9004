// SPDX-License-Identifier: MIT
// Where the window keeps what it remembers (TWindowMemory): QSettings, in the desktop's standard
// place for the user's settings of the application, which the organisation and application
// names set at the program's start choose ($XDG_CONFIG_HOME/Zenthra/Zenthra.conf, by default
// ~/.config/Zenthra/Zenthra.conf), or a settings file of its own.
//
// Written whole at once: QSettings writes a new file beside the old one and renames it over it,
// so a crash leaves the values of the last write or of the one before, never a part of either.
#pragma once

#include <QString>

#include <memory>

#include "app/WindowMemory.h"

class QSettings;

namespace zenthra::ui {

class TWindowSettings {
 public:
  // The user's settings of the application.
  TWindowSettings();
  // The settings in the INI file at `path`.
  explicit TWindowSettings(const QString& path);
  ~TWindowSettings();
  TWindowSettings(const TWindowSettings&) = delete;
  TWindowSettings& operator=(const TWindowSettings&) = delete;

  // What was stored, each value of the right kind that a control can take (DropUnusable);
  // nothing of a value stored in another kind or not at all.
  TWindowMemory Read() const;
  // Replaces what was stored by `memory` and writes it out.
  void Write(const TWindowMemory& memory);
  // Removes everything stored and writes that out.
  void Forget();

  // The file the settings are kept in.
  QString FileName() const;

 private:
  std::unique_ptr<QSettings> m_settings;
};

}  // namespace zenthra::ui
