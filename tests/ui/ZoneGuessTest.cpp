// SPDX-License-Identifier: MIT
// The zone guessed from a typed longitude: rounded whole degrees, halves to the even neighbour,
// divided by 15 and truncated toward zero; the sign from East/West alone, whatever sign the
// text carries; no guess when the longitude is the one last gathered.
#include "FormFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/ZoneList.h"
#include "core/ZoneOffset.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

constexpr int kStartZone = 3;  // "GMT-09:00 Alaska", guessed by none of the longitudes below

struct GuessCase {
  const char* text;  // pasted into the longitude field at once
  int32_t eastWest;  // 0 East, 1 West
  int wantZone;      // kStartZone: the zone stays as it was
  const char* why;
};

TEST_F(FormTest, ALongitudeTextGuessesItsZoneThenGivesTheSunReport) {
  const GuessCase cases[] = {
      {"74", 1, 8, "-74 / 15 truncates to -4"},
      {"75", 1, 7, "-75 / 15 is -5"},
      {"7 30", 1, 13, "-7.5 rounds to -8, hour 0"},
      {"14 30", 1, 13, "-14.5 rounds to the even -14, hour 0"},
      {"15", 1, 12, "-15 gives hour -1"},
      {"22 30", 1, 12, "-22.5 rounds to -22, hour -1"},
      {"29 30", 1, 11, "-29.5 rounds to the even -30, hour -2"},
      {"0 0 1", 1, 13, "a second west of Greenwich"},
      {"140", 0, 25, "140 / 15 truncates to 9"},
      {"180", 0, 29, "hour 12, the last entry"},
      {"200", 0, kStartZone, "hour 13: no entry"},
      {"194", 1, 0, "-194 / 15 truncates to -12, the first entry"},
      {"195", 1, kStartZone, "hour -13: no entry"},
      {"-70 11", 1, 8, "the minus sign does not turn West into East"},
      {"-140", 0, 25, "the minus sign does not turn East into West"},
      {"82 30", 0, 20, "+5:30 is never guessed: hour 5 is entry 20"},
      {"151.2093", 0, 27, "decimal degrees: 151 / 15 truncates to 10"},
      {"-74.006", 1, 8, "decimal degrees; the minus sign does not turn West into East"},
      {"82 30.5", 0, 20, "decimal minutes: 82.51 rounds to 83, hour 5"},
  };
  for (const GuessCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.eastWest == 0 ? " East: " : " West: ") + c.why);
    ClickRadio(Form->EWRGrp, c.eastWest);
    ChooseZone(kStartZone);
    const int reports = ReportCount();
    Paste(Form->LongEdt, QString::fromLatin1(c.text));
    EXPECT_EQ(Form->TzBox->currentIndex(), c.wantZone)
        << Form->TzBox->currentText().toStdString();
    // One sun report follows, made with the guessed zone and the hemisphere chosen.
    EXPECT_EQ(ReportCount(), reports + 1);
    EXPECT_EQ(Form->State().Input.ZoneHours, ZoneHoursOf(kTimeZoneEntries[c.wantZone]));
    EXPECT_EQ(Form->State().Input.Longitude < 0, c.eastWest == 1);
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(FormTest, ZeroDegreesEastGuessesGreenwichOnceALongitudeWasGathered) {
  ClickRadio(Form->EWRGrp, 0);  // gathers 70 11 East
  ASSERT_GT(Form->State().Input.Longitude, 70);
  Paste(Form->LongEdt, QStringLiteral("0"));
  EXPECT_EQ(Form->TzBox->currentText().toStdString(),
            "GMT-00:00 GMT, Dublin, Edinburgh, London, Lisbon, Monrovia, Casablanca");
  EXPECT_EQ(ReportCount(), 2);
}

TEST_F(FormTest, ZeroDegreesBeforeAnyGatheringLeavesTheZone) {
  // Nothing has been gathered yet: the last longitude is 0, the same as the text's.
  ASSERT_EQ(Form->State().Input.Longitude, 0);
  Paste(Form->LongEdt, QStringLiteral("0"));
  EXPECT_EQ(Form->TzBox->currentIndex(), 7);
  EXPECT_EQ(ReportCount(), 1);  // the change still repeats the output
}

TEST_F(FormTest, TheLongitudeLastGatheredLeavesTheZone) {
  Click(Form->ShowBtn);  // gathers 70 11 West
  ChooseZone(kStartZone);
  Paste(Form->LongEdt, QStringLiteral("70 11"));  // another text, the same longitude
  EXPECT_EQ(Form->TzBox->currentIndex(), kStartZone);
  Paste(Form->LongEdt, QStringLiteral("-70 11"));  // its sign is the choice's, still the same
  EXPECT_EQ(Form->TzBox->currentIndex(), kStartZone);
  EXPECT_EQ(ReportCount(), 4);
}

TEST_F(FormTest, SwitchingTheHemisphereGuessesNothing) {
  ChooseZone(kStartZone);
  ClickRadio(Form->EWRGrp, 0);
  EXPECT_EQ(Form->TzBox->currentIndex(), kStartZone);
  ClickRadio(Form->EWRGrp, 1);
  EXPECT_EQ(Form->TzBox->currentIndex(), kStartZone);
  EXPECT_EQ(ReportCount(), 3);
}

TEST_F(FormTest, EveryKeystrokeOfTheLongitudeGuessesAgain) {
  ChooseZone(kStartZone);
  // "1" -> hour 0; "12" -> hour 0; "120" -> -8; each keystroke also repeats the report.
  Retype(Form->LongEdt, QStringLiteral("120"));
  EXPECT_EQ(Form->TzBox->currentText().toStdString(),
            "GMT-08:00 Pacific Time (US & Canada); Tijuana");
  EXPECT_EQ(ReportCount(), 4);
}

TEST_F(FormTest, AnUnreadableLongitudeLeavesTheZoneAndShowsWhy) {
  ChooseZone(kStartZone);
  Paste(Form->LongEdt, QStringLiteral("70 1a"));
  EXPECT_EQ(Form->TzBox->currentIndex(), kStartZone);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Form->LongReasonLbl->isVisible());
  EXPECT_EQ(Form->LongReasonLbl->text().toStdString(),
            "Invalid longitude, must be 1 to 3 numbers separated by spaces");
  EXPECT_EQ(ReportCount(), 1);  // the one of ChooseZone
}

TEST_F(FormTest, ALongitudeBeyondTheIntegerRangeStopsBeforeTheReport) {
  Paste(Form->LongEdt, QStringLiteral("0 0 1e30"));
  EXPECT_EQ(Errors, std::vector<std::string>{"Invalid floating point operation"});
  EXPECT_EQ(Form->TzBox->currentIndex(), 7);
  EXPECT_EQ(ReportCount(), 0);
  EXPECT_TRUE(Messages.empty());
  // The window goes on: the next change reports as usual.
  Paste(Form->LongEdt, QStringLiteral("75"));
  EXPECT_EQ(ReportCount(), 1);
  EXPECT_EQ(Form->TzBox->currentIndex(), 7);
}

}  // namespace
}  // namespace zenthra::ui::testing
