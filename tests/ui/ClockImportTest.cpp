// SPDX-License-Identifier: MIT
// "Set date/time to now": the daylight-saving choice from the daylight shift (none added when no
// daylight saving is in force), the zone from the standard offset (the system's zone by its name
// where no entry has it, and a line saying so where it has no name either), then the clock's
// time and date, and one output for all of them; its messages go to the report area. The clock
// is the test's own, whatever zone the machine is in.
#include "FormFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <QTimeZone>

#include <cstdlib>
#include <functional>
#include <optional>

#include "core/ZoneOffset.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

const QDate kImportDate(2025, 3, 10);
const QTime kImportTime(9, 15, 30);
constexpr size_t kReportLineCount = 12;
constexpr size_t kExplanationLineCount = 15;

struct ImportCase {
  const char* what;
  bool hasInfo;
  bool daylight;
  int32_t bias;
  int32_t daylightBias;
  const char* zoneId;  // the system zone's IANA id, "" for none
  int32_t wantDaylightIndex;
  const char* wantZone;  // the text of the zone list's item selected after the import
  long double wantZoneHours;
  int32_t wantDaylightHours;
  bool wantsClockSet;                  // time and date taken from the clock
  std::vector<std::string> wantLines;  // what the import itself appends to Memo1
};

// The user has chosen "Added 2 hours to local" and the zone "GMT-09:00 Alaska" before.
constexpr int32_t kUserDaylightIndex = 2;
constexpr int kUserZone = 3;
constexpr const char* kUserZoneText = "GMT-09:00 Alaska";

TEST_F(FormTest, SetDateTimeToNowFollowsTheSystemsTimeZone) {
  const std::string unexpectedShift =
      std::string("Unexpected Daylight Savings Time bias = -30 minutes.") +
      "\u2028" +  // the carriage return, shown as a break inside the one line
      "Please, notify feedback@zenthra.example.org";
  const char* const eastern = "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima ";
  const char* const gmt =
      "GMT-00:00 GMT, Dublin, Edinburgh, London, Lisbon, Monrovia, Casablanca";
  const ImportCase cases[] = {
      {"UTC-5 with daylight time", true, true, 300, -60, "America/New_York", 1, eastern, -5, 1,
       true, {}},
      {"UTC-5 with two hours of daylight time", true, true, 300, -120, "America/New_York", 2,
       eastern, -5, 2, true, {}},
      // No daylight saving in force: the choice is "Added 0 hours to local", whatever it was.
      {"UTC+5:30 in standard time", true, false, -330, -60, "Asia/Kolkata", 0,
       "GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo", 5.5L, 0, true, {}},
      // No entry has the offset: the system's zone by its name, which applies its own.
      {"UTC+5:45: the system's zone by its name", true, false, -345, 0, "Asia/Kathmandu", 0,
       "Asia/Kathmandu", 5.75L, 0, true, {}},
      {"UTC-3:30", true, false, 210, -60, "America/St_Johns", 0, "GMT-03:30 Newfoundland", -3.5L,
       0, true, {}},
      {"Bias 0", true, false, 0, -60, "Etc/UTC", 0, gmt, 0, 0, true, {}},
      {"UTC+14: beyond the list, by its name", true, false, -840, 0, "Pacific/Kiritimati", 0,
       "Pacific/Kiritimati", 14, 0, true, {}},
      // No entry and no name: the zone stays as it was, and the import says so.
      {"UTC+5:45 with no name", true, false, -345, 0, "", 0, kUserZoneText, -9, 0, true,
       {"", "The system's time zone, UTC+05:45, is no entry of the list and has no zone name: "
            "the time zone is left as it was"}},
      {"a 30-minute daylight shift", true, true, 0, -30, "Europe/London", kUserDaylightIndex, gmt,
       0, kUserDaylightIndex, true, {"", unexpectedShift}},
      {"no time-zone information", false, true, 300, -60, "America/New_York", kUserDaylightIndex,
       kUserZoneText, -9, kUserDaylightIndex, false,
       {"", "Time zone information not available in  this system"}},
  };
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.what);
    ChooseZone(kUserZone);
    ClickRadio(Form->DLSRGrp, kUserDaylightIndex);
    ASSERT_EQ(Form->DLSRGrp->ItemIndex(), kUserDaylightIndex);
    Form->DatePicker->SetDate(DateSerialOf(QDate(2024, 6, 21)));
    Form->TimePicker->SetTime(0.5);
    Clock->HasInfo = c.hasInfo;
    Clock->Daylight = c.daylight;
    Clock->Bias = c.bias;
    Clock->DaylightBias = c.daylightBias;
    Clock->Zone = c.zoneId;
    Clock->NowDate = kImportDate;
    Clock->NowTime = kImportTime;
    const std::vector<std::string> before = MemoLines();

    Click(Form->GetSystimeBtn);

    const bool named = Form->TzBox->currentIndex() >= 30;
    EXPECT_EQ(Form->DLSRGrp->ItemIndex(), c.wantDaylightIndex);
    EXPECT_EQ(Form->DLSRGrp->isEnabled(), !named);
    EXPECT_EQ(Form->TzBox->currentText().toStdString(), c.wantZone);
    EXPECT_EQ(Form->NamedZoneId().toStdString(), named ? c.wantZone : "");
    EXPECT_EQ(Form->TimePicker->time(), c.wantsClockSet ? kImportTime : QTime(12, 0));
    EXPECT_EQ(Form->DatePicker->date(), c.wantsClockSet ? kImportDate : QDate(2024, 6, 21));

    std::vector<std::string> after = MemoLines();
    ASSERT_GE(after.size(), before.size());
    std::vector<std::string> added(after.begin() + static_cast<long>(before.size()), after.end());
    if (c.wantsClockSet) {
      // One output, the sun report that came last, with every imported value; the new daylight
      // choice raised none of its own. The import's lines follow it.
      ASSERT_EQ(added.size(), kReportLineCount + c.wantLines.size());
      const std::vector<std::string> report(added.begin(), added.begin() + kReportLineCount);
      EXPECT_EQ(report[0], kAsteriskLine);
      EXPECT_EQ(report[1].rfind(
                    "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  3/10/2025", 0),
                0u)
          << report[1];
      EXPECT_EQ(report[10].rfind("9:15:30 AM local time", 0), 0u) << report[10];
      EXPECT_EQ(std::vector<std::string>(added.begin() + kReportLineCount, added.end()),
                c.wantLines);
      EXPECT_EQ(Form->State().Input.ZoneHours, c.wantZoneHours);
      EXPECT_EQ(Form->State().Input.DaylightHours, c.wantDaylightHours);
      // The very report the button gives for the controls as the import left them.
      Click(Form->ShowBtn);
      EXPECT_EQ(FromLastReport(), report);
    } else {
      // Nothing was imported and nothing is computed.
      EXPECT_EQ(added, c.wantLines);
    }
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(FormTest, AfterTheSystemsNamedZoneAnEntryBringsTheImportedDaylightChoiceBack) {
  // In Nepal in standard time the import chooses Asia/Kathmandu and no daylight saving; an
  // entry chosen afterwards computes with the choice the import made, not the one from before.
  ClickRadio(Form->DLSRGrp, kUserDaylightIndex);
  Clock->Bias = -345;
  Clock->Daylight = false;
  Clock->Zone = "Asia/Kathmandu";
  Click(Form->GetSystimeBtn);
  ASSERT_EQ(Form->NamedZoneId(), QByteArray("Asia/Kathmandu"));
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  6/21/2024  "
            "Asia/Kathmandu (UTC+05:45)");
  ChooseZone(kUserZone);
  EXPECT_TRUE(Form->DLSRGrp->isEnabled());
  EXPECT_EQ(Form->DLSRGrp->ItemIndex(), 0);
  EXPECT_EQ(Form->State().Input.DaylightHours, 0);
  EXPECT_EQ(Form->State().Input.ZoneHours, -9);
}

TEST_F(FormTest, ASecondPressChangesNoChoiceAndReportsTheTimeMovedOn) {
  Clock->Daylight = true;
  Clock->Bias = 300;
  Clock->DaylightBias = -60;
  Click(Form->GetSystimeBtn);
  ASSERT_EQ(Form->DLSRGrp->ItemIndex(), 1);
  const std::vector<std::string> first = FromLastReport();
  ASSERT_EQ(ReportCount(), 1);
  EXPECT_EQ(first[10].rfind("2:30:15 PM local time", 0), 0u) << first[10];

  Clock->NowTime = QTime(14, 31, 0);
  Click(Form->GetSystimeBtn);
  EXPECT_EQ(ReportCount(), 2);
  const std::vector<std::string> second = FromLastReport();
  ASSERT_EQ(second.size(), kReportLineCount);
  // The same day, place, zone and daylight choice; only the instant moved on.
  EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + 10),
            std::vector<std::string>(first.begin(), first.begin() + 10));
  EXPECT_EQ(second[10].rfind("2:31:00 PM local time", 0), 0u) << second[10];
  EXPECT_EQ(Form->DLSRGrp->ItemIndex(), 1);
  EXPECT_EQ(Form->TzBox->currentIndex(), 7);
  EXPECT_EQ(Form->TimePicker->time(), QTime(14, 31, 0));
}

TEST_F(FormTest, AfterTheAnalemmaTheImportRepeatsTheAnalemmaWithTheImportedValues) {
  const struct {
    const char* what;
    bool daylight;
    int32_t daylightBias;
    std::vector<std::string> wantLines;
  } cases[] = {
      {"standard time", false, -60, {}},
      {"a one-hour daylight shift", true, -60, {}},
      {"a 30-minute daylight shift", true, -30,
       {"", "Unexpected Daylight Savings Time bias = -30 minutes.\u2028Please, notify "
            "feedback@zenthra.example.org"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Form->DatePicker->SetDate(DateSerialOf(QDate(2024, 6, 21)));
    Form->TimePicker->SetTime(0.5);
    ChooseZone(kUserZone);
    Click(Form->AnalemmaBtn);
    ASSERT_EQ(Form->State().Plot.LastReport, 'A');
    Clock->Daylight = c.daylight;
    Clock->Bias = 300;
    Clock->DaylightBias = c.daylightBias;
    Clock->NowDate = kImportDate;
    Clock->NowTime = kImportTime;

    Click(Form->GetSystimeBtn);
    const std::vector<std::string> lines = MemoLines();
    ASSERT_EQ(lines.size(), kExplanationLineCount + c.wantLines.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + kExplanationLineCount, lines.end()),
              c.wantLines);
    EXPECT_EQ(ReportCount(), 0);
    EXPECT_EQ(Form->TzBox->currentIndex(), 7);
    EXPECT_EQ(Form->State().Input.DateSerial, DateSerialOf(kImportDate));
    EXPECT_DOUBLE_EQ(Form->State().Input.ClockTime, DayFractionOf(kImportTime));
    EXPECT_EQ(Form->State().Input.ZoneHours, -5);
    // The very figure the button gives for the controls as the import left them.
    const std::vector<TPlotPoint> imported = Form->State().Plot.AnalemmaPoints;
    ASSERT_FALSE(imported.empty());
    Click(Form->AnalemmaBtn);
    EXPECT_EQ(Form->State().Plot.AnalemmaPoints, imported);
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(FormTest, MessagesOfTheImportAreAppendedAgainOnEveryPress) {
  Clock->HasInfo = false;
  Click(Form->GetSystimeBtn);
  Click(Form->GetSystimeBtn);
  std::vector<std::string> want = kVersionNoteLines;
  for (int press = 0; press < 2; ++press) {
    want.push_back("");
    want.push_back("Time zone information not available in  this system");
  }
  EXPECT_EQ(MemoLines(), want);
}

TEST_F(FormTest, AfterTheImportTheNextChangeUsesTheImportedValues) {
  Clock->Bias = -330;
  Clock->NowDate = kImportDate;
  Clock->NowTime = kImportTime;
  Click(Form->GetSystimeBtn);
  Click(Form->ShowBtn);
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  3/10/2025");
  EXPECT_EQ(Form->State().Input.ZoneHours, 5.5L);
  EXPECT_DOUBLE_EQ(Form->State().Input.ClockTime, (9 * 3600 + 15 * 60 + 30) / 86400.0);
}

struct NamedNowCase {
  const char* what;
  std::function<void(FormTest&)> choose;  // how the user chose the zone by its name
  const char* zone;
  int32_t bias;  // the system's zone: UTC, or Berlin in winter
  const char* systemZone;
  QDate wantDate;  // the instant 2027-01-04 07:50 UTC on the chosen zone's clock
  QTime wantTime;
  const char* wantZoneLabel;
};

TEST_F(FormTest, NowWithAZoneChosenByNameIsTheInstantOnThatZonesClock) {
  const auto typed = [](const char* zone) {
    return [zone](FormTest& t) { t.TypeZone(QString::fromLatin1(zone)); };
  };
  const auto place = [](const char* name) {
    return [name](FormTest& t) {
      ASSERT_TRUE(QTest::qWaitFor([&t] { return t.Form->PlacesLoaded(); }, 10000));
      t.Retype(t.Form->PlaceEdt, QString::fromLatin1(name));
      QTest::keyClick(t.Form->PlaceEdt, Qt::Key_Return);
    };
  };
  const NamedNowCase cases[] = {
      {"Anchorage typed, the system in UTC", typed("America/Anchorage"), "America/Anchorage", 0,
       "Etc/UTC", {2027, 1, 3}, {22, 50}, "America/Anchorage (UTC-09:00)"},
      {"Anchorage typed, the system in Berlin", typed("America/Anchorage"), "America/Anchorage",
       -60, "Europe/Berlin", {2027, 1, 3}, {22, 50}, "America/Anchorage (UTC-09:00)"},
      {"the place Kathmandu, the system in Berlin", place("Kathmandu"), "Asia/Kathmandu", -60,
       "Europe/Berlin", {2027, 1, 4}, {13, 35}, "Asia/Kathmandu (UTC+05:45)"},
  };
  for (const NamedNowCase& c : cases) {
    SCOPED_TRACE(c.what);
    ChooseZone(kUserZone);
    ClickRadio(Form->DLSRGrp, kUserDaylightIndex);
    c.choose(*this);
    ASSERT_EQ(Form->NamedZoneId().toStdString(), c.zone);
    Clock->Daylight = false;
    Clock->Bias = c.bias;
    Clock->Zone = c.systemZone;
    Clock->NowDate = QDate(2027, 1, 4);
    Clock->NowTime = QTime(7, 50).addSecs(-60 * c.bias);
    const std::vector<std::string> before = MemoLines();

    Click(Form->GetSystimeBtn);

    // The zone stays, and the pickers show the instant on its clock.
    EXPECT_EQ(Form->NamedZoneId().toStdString(), c.zone);
    EXPECT_EQ(Form->DatePicker->date(), c.wantDate);
    EXPECT_EQ(Form->TimePicker->time(), c.wantTime);
    // One output, naming the zone, and no line of the import's own.
    const std::vector<std::string> after = MemoLines();
    ASSERT_EQ(after.size(), before.size() + kReportLineCount);
    const std::vector<std::string> report = FromLastReport();
    const std::string placeLine = report.at(1);
    EXPECT_EQ(placeLine.substr(placeLine.size() - std::string(c.wantZoneLabel).size()),
              c.wantZoneLabel)
        << placeLine;
    // The very report the button gives for that date and time picked by hand.
    Form->DatePicker->SetDate(DateSerialOf(c.wantDate));
    Form->TimePicker->SetTime(DayFractionOf(c.wantTime));
    Click(Form->ShowBtn);
    EXPECT_EQ(FromLastReport(), report);
    // The user's own daylight-saving choice comes back with an entry.
    ChooseZone(kUserZone);
    EXPECT_EQ(Form->DLSRGrp->ItemIndex(), kUserDaylightIndex);
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(FormTest, AZoneTheImportChoseByNameFollowsTheSystemAtTheNextImport) {
  // The system's zone by its name is the system's, not the user's choice: the next import
  // follows the system as it is then.
  Clock->Bias = -345;
  Clock->Zone = "Asia/Kathmandu";
  Click(Form->GetSystimeBtn);
  ASSERT_EQ(Form->NamedZoneId(), QByteArray("Asia/Kathmandu"));
  Clock->Bias = 300;
  Clock->Zone = "America/New_York";
  Click(Form->GetSystimeBtn);
  EXPECT_TRUE(Form->NamedZoneId().isEmpty());
  EXPECT_EQ(Form->TzBox->currentIndex(), 7);
}

TEST(SystemClock, ReadsTheSystemsTimeZone) {
  // Whatever zone this machine is in, its offsets are whole minutes within a day, and a
  // system without daylight saving in effect has nothing to add.
  TSystemClock clock;
  if (!clock.HasTimeZoneInfo()) GTEST_SKIP() << "no time zone information on this machine";
  EXPECT_LE(std::abs(clock.BiasMinutes()), 24 * 60);
  if (!clock.DaylightInEffect()) {
    EXPECT_EQ(clock.DaylightBiasMinutes(), 0);
  }
  // The local date read just before and just after: one of them is the clock's, also when the
  // day changes between the readings.
  const QDate before = QDate::currentDate();
  const double now = clock.LocalNow();
  const QDate after = QDate::currentDate();
  EXPECT_GT(now, DateSerialOf(QDate(2020, 1, 1)));
  const QDate date = DateOfSerial(now);
  EXPECT_TRUE(date == before || date == after)
      << date.toString(Qt::ISODate).toStdString() << " is neither "
      << before.toString(Qt::ISODate).toStdString() << " nor "
      << after.toString(Qt::ISODate).toStdString();
}

TEST(SystemClock, FollowsTheZoneNamedByTZ) {
  const QByteArray saved = qgetenv("TZ");
  const struct {
    const char* tz;
    int32_t bias;
  } cases[] = {{"UTC", 0}, {"Asia/Kolkata", -330}, {"Asia/Kathmandu", -345},
               {"America/St_Johns", 210}};
  for (const auto& c : cases) {
    qputenv("TZ", c.tz);
    TSystemClock clock;
    if (!QTimeZone(c.tz).isValid()) continue;  // the zone database lacks it
    ASSERT_TRUE(clock.HasTimeZoneInfo()) << c.tz;
    EXPECT_EQ(clock.BiasMinutes(), c.bias) << c.tz;
  }
  if (saved.isNull()) {
    qunsetenv("TZ");
  } else {
    qputenv("TZ", saved);
  }
}

}  // namespace
}  // namespace zenthra::ui::testing
