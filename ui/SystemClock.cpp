// SPDX-License-Identifier: MIT
#include "ui/SystemClock.h"

#include <QDateTime>
#include <QTimeZone>

#include "ui/Controls.h"
#include "core/Units.h"

namespace zenthra::ui {

bool TSystemClock::HasTimeZoneInfo() const { return QTimeZone::systemTimeZone().isValid(); }

bool TSystemClock::DaylightInEffect() const {
  return QTimeZone::systemTimeZone().isDaylightTime(QDateTime::currentDateTime());
}

// Qt counts offsets in seconds east of UTC; Bias counts minutes west of it.
int32_t TSystemClock::BiasMinutes() const {
  return -QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTime()) /
         kWholeSecondsPerMinute;
}

int32_t TSystemClock::DaylightBiasMinutes() const {
  return -QTimeZone::systemTimeZone().daylightTimeOffset(QDateTime::currentDateTime()) /
         kWholeSecondsPerMinute;
}

std::string TSystemClock::ZoneId() const {
  // Only an id the zone data knows by that name; a TZ rule ("<+0545>-5:45") is none.
  const QByteArray id = QTimeZone::systemTimeZoneId();
  if (!QTimeZone::isTimeZoneIdAvailable(id)) return {};
  return id.toStdString();
}

int64_t TSystemClock::UtcNowMilliseconds() const { return QDateTime::currentMSecsSinceEpoch(); }

double TSystemClock::LocalNow() const {
  const QDateTime now = QDateTime::currentDateTime();
  return DateSerialOf(now.date()) + DayFractionOf(now.time());
}

}  // namespace zenthra::ui
