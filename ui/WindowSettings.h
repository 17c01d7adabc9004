// SPDX-License-Identifier: MIT
// Where the window keeps what it remembers (TWindowMemory): QSettings, in the desktop's standard
// place for the user's settings of the application, which the organisation and application
// names set at the program's start choose ($XDG_CONFIG_HOME/Zenthra/Zenthra.conf, by default
// ~/.config/Zenthra/Zenthra.conf), or a settings file of its own.
//
// Written whole at once: QSettings writes a new file beside the old one and renames it over it,
// so a crash leaves the values of the last write or of the one before, never a part of either.
//
// Only a regular file is read or written. A symbolic link is followed to a regular file that is
// empty or holds settings of the window (people keep their settings files in a folder of their
// own and link to them): the link stays, and the file it leads to is replaced whole beside it.
// Anything else at the path (a FIFO, a folder, a device, a socket, a link that leads nowhere or
// to a file that holds no settings of the window) is left untouched: the settings read as
// nothing stored, so the window starts with its start-up values, and nothing is written there.
#pragma once

#include <QString>

#include <memory>
#include <string>

#include "app/WindowMemory.h"

class QSettings;

namespace zenthra::ui {

class TWindowSettings {
 public:
  // The user's settings of the application:
  // $XDG_CONFIG_HOME/<organisation>/<application>.conf.
  TWindowSettings();
  // The settings in the INI file at `path`. When what stands there is no file the settings may
  // be kept in, says so in one line on stderr and reads and writes nothing:
  // "zenthra: /home/ada/.config/Zenthra/Zenthra.conf is a FIFO, not a regular file: the window
  // neither reads nor writes its settings there and starts with its start-up values"
  explicit TWindowSettings(const QString& path);
  ~TWindowSettings();
  TWindowSettings(const TWindowSettings&) = delete;
  TWindowSettings& operator=(const TWindowSettings&) = delete;

  // What was stored, each value of the right kind that a control can take (DropUnusable);
  // nothing of a value stored in another kind or not at all.
  TWindowMemory Read() const;
  // Replaces what was stored by `memory` and writes it out. When it is not saved (the file is
  // refused, or cannot be written: its folder is read-only or cannot be made), nothing is
  // written, and the reason, with the file's name, is said in one line on stderr and raised as
  // a TRunError.
  void Write(const TWindowMemory& memory);
  // Removes everything stored and writes that out; nothing for a refused file (nothing was read
  // from it), else said and raised as by Write when it cannot be written. What was stored reads
  // as nothing after it all the same.
  void Forget();

  // The file the settings are kept in.
  QString FileName() const;

 private:
  // Why the settings may not be written now: what stands at the path, or at the lock file
  // QSettings takes beside it, is no file the settings may be written to. Empty when they may.
  std::string WriteRefusal() const;
  // Writes out what was changed; said and raised as by Write when `changed` and it was not
  // written.
  void Save(bool changed);

  QString m_path;
  std::string m_refusal;  // why the file is neither read nor written, as said; empty when used
  std::unique_ptr<QSettings> m_settings;  // none for a refused file
};

}  // namespace zenthra::ui
