// SPDX-License-Identifier: MIT
#include "ui/WindowSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "core/Errors.h"

namespace zenthra::ui {

namespace {

// The keys, by what they hold.
constexpr const char* kLatitudeKey = "place/latitude";
constexpr const char* kNorthSouthKey = "place/northSouth";
constexpr const char* kLongitudeKey = "place/longitude";
constexpr const char* kEastWestKey = "place/eastWest";
constexpr const char* kPlaceNameKey = "place/name";
constexpr const char* kZoneEntryKey = "zone/entry";
constexpr const char* kZoneNameKey = "zone/name";
constexpr const char* kDaylightKey = "daylight/index";
constexpr const char* kPreciseKey = "model/precise";
constexpr const char* kElevationKey = "model/elevationMetres";
constexpr const char* kShadowKey = "model/shadowHeightMetres";
constexpr const char* kAnalemmaKey = "analemma/view";
constexpr const char* kPositionKey = "window/position";
constexpr const char* kTableClockKey = "table/clock";
constexpr const char* kHorizonFileKey = "model/horizonFile";

constexpr const char* kEveryKey[] = {
    kLatitudeKey, kNorthSouthKey, kLongitudeKey, kEastWestKey, kPlaceNameKey, kZoneEntryKey,
    kZoneNameKey, kDaylightKey,   kPreciseKey,   kElevationKey, kShadowKey,   kAnalemmaKey,
    kPositionKey, kTableClockKey, kHorizonFileKey};

// The part before the slash becomes a section of an INI file, so "place/name" is the entry `name`
// under [place].
QString Key(const char* key) { return QString::fromLatin1(key); }

std::string Text(const QString& text) { return text.toStdString(); }

// "a FIFO", "a folder"... for what is no regular file.
std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "no regular file";
}

// Why the settings may not be kept at `path`, empty when they may: nothing stands there yet, or
// a regular file, itself or at the end of links (`throughLink` then says so). Nothing is
// opened: a FIFO would keep the reader waiting for a writer, a device would be read for ever.
// "/home/ada/.config/Zenthra/Zenthra.conf is a FIFO, not a regular file"
std::string RefusalAt(const QString& path, bool& throughLink) {
  throughLink = false;
  const QByteArray name = QFile::encodeName(path);
  struct stat entry {};
  // Nothing there yet, or a folder on the way that is missing or no folder: the settings are
  // written there as the window closes, or said not to be.
  if (lstat(name.constData(), &entry) != 0) return {};
  if (S_ISREG(entry.st_mode)) return {};
  if (!S_ISLNK(entry.st_mode)) {
    return Text(path) + " is " + KindOf(entry.st_mode) + ", not a regular file";
  }
  struct stat target {};
  if (stat(name.constData(), &target) != 0) return Text(path) + " is a link that leads to no file";
  if (!S_ISREG(target.st_mode)) {
    return Text(path) + " is a link to " + KindOf(target.st_mode) + ", not to a regular file";
  }
  throughLink = true;
  return {};
}

// Which regular file `path` leads to (its device and inode), none where it leads to none.
std::optional<std::pair<dev_t, ino_t>> RegularFileAt(const QString& path) {
  struct stat file {};
  if (stat(QFile::encodeName(path).constData(), &file) != 0 || !S_ISREG(file.st_mode)) {
    return std::nullopt;
  }
  return std::pair(file.st_dev, file.st_ino);
}

// Whether `settings` hold a value under any key of the window's.
bool HoldsWindowSettings(const QSettings& settings) {
  for (const char* key : kEveryKey) {
    if (settings.contains(Key(key))) return true;
  }
  return false;
}

// Why a settings file at `path` that is not refused could not be written: the first folder on
// its way that exists is no folder, or is read-only.
// "/home/ada/.config/Zenthra/Zenthra.conf cannot be written: the folder /home/ada/.config/Zenthra
// is read-only"
std::string CannotWrite(const QString& path) {
  std::string text = Text(path) + " cannot be written";
  QString folder = QFileInfo(path).absolutePath();
  while (!QFileInfo::exists(folder) && folder != QDir::rootPath()) {
    folder = QFileInfo(folder).absolutePath();
  }
  if (!QFileInfo(folder).isDir()) return text + ": " + Text(folder) + " is no folder";
  if (access(QFile::encodeName(folder).constData(), W_OK) != 0) {
    return text + ": the folder " + Text(folder) + " is read-only";
  }
  return text;
}

// Said on stderr, which stays in the session's log when the window is gone, and raised for the
// window to show.
[[noreturn]] void RaiseNotSaved(const std::string& why) {
  const std::string message = "The settings were not saved: " + why + ".";
  std::cerr << "zenthra: " << message << '\n';
  throw TRunError(message);
}

// The user's settings file of the application, where QSettings keeps it: the desktop's folder
// of the user's settings ($XDG_CONFIG_HOME, by default ~/.config), the organisation's folder
// in it and the application's file. Named here, not by QSettings(), which opens that file (and
// the organisation's and the system's) as it is made, before what stands there can be seen.
QString UserSettingsFile() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.config");
  return folder + QLatin1Char('/') + QCoreApplication::organizationName() + QLatin1Char('/') +
         QCoreApplication::applicationName() + QStringLiteral(".conf");
}

// A stored value of the kind asked for, none for another kind. An INI file holds every value
// as text: a number is text that reads as one, a text with a comma of its own is a list.
std::optional<std::string> TextAt(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(Key(key));
  // A key that was never stored gives an invalid QVariant, which fails this test too. Unquoted
  // text such as 1,5 comes back as a string list and is also refused.
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString().toStdString();
}

std::optional<int32_t> IntAt(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(Key(key));
  // Both kinds occur: a number read from an INI file is text, while one set earlier through the
  // same QSettings is still an int.
  if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Int) {
    return std::nullopt;
  }
  bool ok = false;
  // Going through text lets one parse serve both kinds. "12" gives 12, while "12km", empty text or
  // a number beyond the range of int clears `ok` and gives none.
  const int number = value.toString().toInt(&ok);
  return ok ? std::optional<int32_t>(number) : std::nullopt;
}

std::optional<double> DoubleAt(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(Key(key));
  if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Double) {
    return std::nullopt;
  }
  bool ok = false;
  const double number = value.toString().toDouble(&ok);
  return ok ? std::optional<double>(number) : std::nullopt;
}

std::optional<bool> BoolAt(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(Key(key));
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  const QString text = value.toString();
  // Compared exactly because QVariant::toBool would take nearly any non-empty text as true. Here
  // "yes", "1" and "True" give none.
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return std::nullopt;
}

std::optional<TScreenPoint> PointAt(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(Key(key));
  // QSettings writes a point to an INI file as @Point(10 20) and decodes that form itself. Plain
  // text "10 20" stays a string and gives none.
  if (value.typeId() != QMetaType::QPoint) return std::nullopt;
  const QPoint point = value.toPoint();
  return TScreenPoint{point.x(), point.y()};
}

// Text needs its own overload, since QVariant takes a QString and not a std::string; overload
// resolution prefers it to the template below. An empty string is still stored, only an absent one
// is skipped.
void Put(QSettings& settings, const char* key, const std::optional<std::string>& text) {
  if (text) settings.setValue(Key(key), QString::fromStdString(*text));
}

template <typename T>
void Put(QSettings& settings, const char* key, const std::optional<T>& value) {
  if (value) settings.setValue(Key(key), *value);
}

}  // namespace

TWindowSettings::TWindowSettings() : TWindowSettings(UserSettingsFile()) {}

TWindowSettings::TWindowSettings(const QString& path) : m_path(path) {
  bool throughLink = false;
  m_refusal = RefusalAt(path, throughLink);
  if (m_refusal.empty()) {
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // A link lends the window another file of the user's: one that holds something, but no
    // settings of the window, is not the window's to replace.
    if (throughLink && QFileInfo(path).size() > 0 && !HoldsWindowSettings(*m_settings)) {
      m_refusal = Text(path) + " is a link to " + Text(QFileInfo(path).canonicalFilePath()) +
                  ", a file that holds no settings of the window";
      m_settings.reset();
    }
  }
  if (!m_refusal.empty()) {
    std::cerr << "zenthra: " << m_refusal
              << ": the window neither reads nor writes its settings there and starts with its "
                 "start-up values\n";
  }
}

// Defined here, where QSettings is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
TWindowSettings::~TWindowSettings() = default;

TWindowMemory TWindowSettings::Read() const {
  if (!m_settings) return {};
  const QSettings& s = *m_settings;
  TWindowMemory memory;
  memory.LatitudeText = TextAt(s, kLatitudeKey);
  memory.NorthSouthIndex = IntAt(s, kNorthSouthKey);
  memory.LongitudeText = TextAt(s, kLongitudeKey);
  memory.EastWestIndex = IntAt(s, kEastWestKey);
  memory.PlaceName = TextAt(s, kPlaceNameKey);
  memory.ZoneEntry = IntAt(s, kZoneEntryKey);
  memory.ZoneName = TextAt(s, kZoneNameKey);
  memory.DaylightIndex = IntAt(s, kDaylightKey);
  memory.Precise = BoolAt(s, kPreciseKey);
  memory.ElevationMetres = DoubleAt(s, kElevationKey);
  memory.ShadowHeightMetres = DoubleAt(s, kShadowKey);
  memory.AnalemmaTypeIndex = IntAt(s, kAnalemmaKey);
  memory.Position = PointAt(s, kPositionKey);
  memory.TableClockIndex = IntAt(s, kTableClockKey);
  memory.HorizonFile = TextAt(s, kHorizonFileKey);
  DropUnusable(memory);
  return memory;
}

void TWindowSettings::Write(const TWindowMemory& memory) {
  if (!m_settings) RaiseNotSaved(m_refusal);
  // Checked before anything is changed: QSettings writes what was changed and not yet written
  // when it goes, whatever stands at the path then.
  if (const std::string refusal = WriteRefusal(); !refusal.empty()) RaiseNotSaved(refusal);
  QSettings& s = *m_settings;
  const bool stored = !s.allKeys().isEmpty();
  s.clear();
  Put(s, kLatitudeKey, memory.LatitudeText);
  Put(s, kNorthSouthKey, memory.NorthSouthIndex);
  Put(s, kLongitudeKey, memory.LongitudeText);
  Put(s, kEastWestKey, memory.EastWestIndex);
  Put(s, kPlaceNameKey, memory.PlaceName);
  Put(s, kZoneEntryKey, memory.ZoneEntry);
  Put(s, kZoneNameKey, memory.ZoneName);
  Put(s, kDaylightKey, memory.DaylightIndex);
  Put(s, kPreciseKey, memory.Precise);
  Put(s, kElevationKey, memory.ElevationMetres);
  Put(s, kShadowKey, memory.ShadowHeightMetres);
  Put(s, kAnalemmaKey, memory.AnalemmaTypeIndex);
  Put(s, kTableClockKey, memory.TableClockIndex);
  Put(s, kHorizonFileKey, memory.HorizonFile);
  if (memory.Position) s.setValue(Key(kPositionKey), QPoint(memory.Position->X, memory.Position->Y));
  Save(stored || !s.allKeys().isEmpty());
}

void TWindowSettings::Forget() {
  if (!m_settings) return;
  if (std::string refusal = WriteRefusal(); !refusal.empty()) {
    // Refused from now on: nothing more is read from it, or written.
    m_settings.reset();
    m_refusal = std::move(refusal);
    RaiseNotSaved(m_refusal);
  }
  const bool stored = !m_settings->allKeys().isEmpty();
  m_settings->clear();
  Save(stored);
}

std::string TWindowSettings::WriteRefusal() const {
  // What stands at the path may have changed since the window started.
  bool throughLink = false;
  if (std::string refusal = RefusalAt(m_path, throughLink); !refusal.empty()) return refusal;
  // QSettings takes a lock file beside the file while it writes, and reads one it finds there
  // to see whether it is stale: it is left alone, and nothing written, when it is no regular
  // file (a FIFO would keep the window from ever closing).
  const QString lock = QFileInfo(m_path).absoluteFilePath() + QStringLiteral(".lock");
  struct stat lockEntry {};
  if (lstat(QFile::encodeName(lock).constData(), &lockEntry) == 0 && !S_ISREG(lockEntry.st_mode)) {
    return Text(lock) + " is " + KindOf(lockEntry.st_mode) + ", not a regular file";
  }
  return {};
}

void TWindowSettings::Save(bool changed) {
  const std::optional<std::pair<dev_t, ino_t>> before = RegularFileAt(m_path);
  m_settings->sync();
  // QSettings writes a new file beside the old one and renames it over it: once saved, the path
  // leads to another file than before. Its status cannot tell: it keeps the first fault met,
  // and a file that did not read as settings is one.
  const std::optional<std::pair<dev_t, ino_t>> after = RegularFileAt(m_path);
  if (changed && (!after || after == before)) RaiseNotSaved(CannotWrite(m_path));
}

QString TWindowSettings::FileName() const { return m_path; }

}  // namespace zenthra::ui
