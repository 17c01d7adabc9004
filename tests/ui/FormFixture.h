// SPDX-License-Identifier: MIT
// The main window under test: a TForm1 with fixed regional settings (the C locale's), a clock
// that tells what the test sets, no memory of earlier runs, and message boxes answered at once
// and recorded. Tests drive it through its controls with QTest as a user would. The test
// program's settings are kept in a temporary folder of its own, never the user's, and its place
// search reads the small location file of the tests.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QTime>

#include <memory>
#include <string>
#include <vector>

#include "UiActions.h"
#include "ui/SystemClock.h"
#include "ui/U_Zenthra2.h"
#include "ui/WindowSettings.h"

namespace zenthra::ui::testing {

// The clock and time zone a test stands in.
class TFakeClock : public ISystemClock {
 public:
  bool HasInfo = true;
  bool Daylight = false;
  int32_t Bias = 300;
  int32_t DaylightBias = -60;
  std::string Zone = "America/New_York";  // the system zone's IANA id, empty for none
  QDate NowDate{2024, 6, 21};
  QTime NowTime{14, 30, 15};

  bool HasTimeZoneInfo() const override { return HasInfo; }
  bool DaylightInEffect() const override { return Daylight; }
  int32_t BiasMinutes() const override { return Bias; }
  int32_t DaylightBiasMinutes() const override { return DaylightBias; }
  std::string ZoneId() const override { return Zone; }
  double LocalNow() const override;
  // The local date and time less the offset in force: Bias, and DaylightBias while Daylight.
  int64_t UtcNowMilliseconds() const override;
};

// The settings the window under test was built with.
TInstallSettings TestSettings();

class FormTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Makes the window, shows it and waits until it is active, as SetUp does.
  void StartForm();
  // The memory the window is made with: none, unless a test says otherwise.
  virtual std::unique_ptr<TWindowSettings> MakeMemory();

  // The lines of Memo1 as it holds them.
  std::vector<std::string> MemoLines() const;
  // How many sun reports Memo1 holds: each begins with a line of 34 asterisks.
  int ReportCount() const;
  // Line 2 of the last sun report in Memo1 ("ZENTHRA: Longitude:..."), empty when none.
  std::string LastReportPlaceLine() const;
  // The lines of Memo1 from the last sun report's line of asterisks on, empty when none.
  std::vector<std::string> FromLastReport() const;

  // Keyboard focus to a control, then its whole text replaced by typing `text` key by key.
  void Retype(QWidget* control, const QString& text);
  // Its whole text replaced at once, by pasting `text` from the clipboard.
  void Paste(QWidget* control, const QString& text);
  // A mouse click on item `index` of a radio group.
  void ClickRadio(TRadioGroup* group, int index);
  // Opens the zone list and clicks entry `index`.
  void ChooseZone(int index);
  // Types `text` over the zone field's text and ends the typing with Enter.
  void TypeZone(const QString& text);
  // A key that ends the typing in the zone field (Enter, Tab), pressed where the keyboard is:
  // in the completion's list while it shows, else in the field.
  void EndZoneTyping(Qt::Key key);
  // Types a date in the C locale's month/day/year over the date picker's text, then Enter.
  void TypeDate(const QString& text);
  void Click(QWidget* button);

  std::unique_ptr<TForm1> Form;
  TFakeClock* Clock = nullptr;  // owned by Form
  std::vector<std::string> Messages;  // ShowMessage texts, in order
  std::vector<std::string> Errors;    // texts of the error box, in order
};

// The small location file the window's place search reads in the tests (ZENTHRA_LOCATIONS_FILE).
extern const char* const kFixtureLocationsPath;

// The 14 lines of version notes Memo1 starts with.
extern const std::vector<std::string> kVersionNoteLines;

}  // namespace zenthra::ui::testing
