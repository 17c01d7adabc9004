// SPDX-License-Identifier: MIT
#include "cli/ZoneListRun.h"

#include <QByteArray>
#include <QList>
#include <QTimeZone>

#include <algorithm>
#include <ostream>
#include <string>

#include "cli/ProgramMessages.h"

namespace zenthra {

namespace {

// The names in byte order, one per line.
std::string ZoneListText() {
  QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
  std::sort(ids.begin(), ids.end());
  std::string text;
  // Each name, the last included, ends with a newline, so the text is empty exactly when Qt
  // returns no names.
  for (const QByteArray& id : ids) text += id.toStdString() + "\n";
  return text;
}

}  // namespace

int RunListZones(std::ostream& out, std::ostream& err) {
  // The whole list is built before anything is written, so the error path leaves the output
  // untouched.
  const std::string zones = ZoneListText();
  if (zones.empty()) {
    err << kProgramName << ": no time zone data found (the tzdata package)\n";
    return 1;
  }
  out << zones;
  return FinishOutput(out, err);
}

}  // namespace zenthra
