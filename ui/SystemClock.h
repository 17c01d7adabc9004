// SPDX-License-Identifier: MIT
// The operating system's clock and time-zone settings, as "Set date/time to now" reads them.
#pragma once

#include <cstdint>
#include <string>

namespace zenthra::ui {

class ISystemClock {
 public:
  virtual ~ISystemClock() = default;

  // Whether the system knows its time zone at all; without it nothing else here is asked.
  virtual bool HasTimeZoneInfo() const = 0;
  // Whether daylight-saving time is in effect now.
  virtual bool DaylightInEffect() const = 0;
  // Standard offset in minutes with UTC = local standard time + Bias, so a zone east of
  // Greenwich has a negative Bias: 300 for UTC-5, -330 for UTC+5:30.
  virtual int32_t BiasMinutes() const = 0;
  // Minutes added to Bias while daylight-saving time is in effect: -60 for a one-hour shift.
  virtual int32_t DaylightBiasMinutes() const = 0;
  // The IANA id of the system's time zone ("Asia/Kathmandu"), for the zone list when none of
  // its entries has the system's offset; empty when the system names its zone so by none.
  virtual std::string ZoneId() const = 0;
  // The local date and time now as a date serial: days from 30 December 1899, the fraction the
  // time of day.
  virtual double LocalNow() const = 0;
  // The same instant as milliseconds of UTC since 1970-01-01T00:00Z, for a zone's own clock.
  virtual int64_t UtcNowMilliseconds() const = 0;
};

// The system's time zone as Qt knows it (QTimeZone::systemTimeZone) and the local clock.
class TSystemClock : public ISystemClock {
 public:
  bool HasTimeZoneInfo() const override;
  bool DaylightInEffect() const override;
  int32_t BiasMinutes() const override;
  int32_t DaylightBiasMinutes() const override;
  std::string ZoneId() const override;
  double LocalNow() const override;
  int64_t UtcNowMilliseconds() const override;
};

}  // namespace zenthra::ui
