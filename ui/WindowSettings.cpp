// SPDX-License-Identifier: MIT
#include "ui/WindowSettings.h"

#include <QPoint>
#include <QSettings>
#include <QVariant>

#include <optional>
#include <string>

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

QString Key(const char* key) { return QString::fromLatin1(key); }

// A stored value of the kind asked for, none for another kind. An INI file holds every value
// as text: a number is text that reads as one, a text with a comma of its own is a list.
std::optional<std::string> TextAt(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(Key(key));
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString().toStdString();
}

std::optional<int32_t> IntAt(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(Key(key));
  if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Int) {
    return std::nullopt;
  }
  bool ok = false;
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
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return std::nullopt;
}

std::optional<TScreenPoint> PointAt(const QSettings& settings, const char* key) {
  const QVariant value = settings.value(Key(key));
  if (value.typeId() != QMetaType::QPoint) return std::nullopt;
  const QPoint point = value.toPoint();
  return TScreenPoint{point.x(), point.y()};
}

void Put(QSettings& settings, const char* key, const std::optional<std::string>& text) {
  if (text) settings.setValue(Key(key), QString::fromStdString(*text));
}

template <typename T>
void Put(QSettings& settings, const char* key, const std::optional<T>& value) {
  if (value) settings.setValue(Key(key), *value);
}

}  // namespace

TWindowSettings::TWindowSettings() : m_settings(std::make_unique<QSettings>()) {}

TWindowSettings::TWindowSettings(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

TWindowSettings::~TWindowSettings() = default;

TWindowMemory TWindowSettings::Read() const {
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
  DropUnusable(memory);
  return memory;
}

void TWindowSettings::Write(const TWindowMemory& memory) {
  QSettings& s = *m_settings;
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
  if (memory.Position) s.setValue(Key(kPositionKey), QPoint(memory.Position->X, memory.Position->Y));
  s.sync();
}

void TWindowSettings::Forget() {
  m_settings->clear();
  m_settings->sync();
}

QString TWindowSettings::FileName() const { return m_settings->fileName(); }

}  // namespace zenthra::ui
