// SPDX-License-Identifier: MIT
// Zones by name in the window: a zone name typed into the zone field (or taken from its
// completion) joins the list after its 30 entries; each date's own offset and daylight saving
// then apply, the daylight-saving choice shows them, disabled, and the report's first line names
// the zone and the offset. A typed longitude guesses no entry over a named zone; a text that
// names neither an entry nor a zone is refused.
#include "FormFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

#include "app/ZoneChoice.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

constexpr int kEntryCount = 30;
constexpr int kBerlinEntry = 14;  // GMT+01:00 Berlin, ...
constexpr size_t kReportLineCount = 12;

// The report's lines but the first of place and date, which alone names the zone.
std::vector<std::string> TimesOf(const std::vector<std::string>& report) {
  std::vector<std::string> times = report;
  if (times.size() > 1) times.erase(times.begin() + 1);
  return times;
}

class NamedZoneTest : public FormTest {
 protected:
  // Berlin: 52 31 North, 13 24 East.
  void PlaceInBerlin() {
    Paste(Form->LatEdt, QStringLiteral("52 31"));
    ClickRadio(Form->NSRGrp, 0);
    Paste(Form->LongEdt, QStringLiteral("13 24"));
    ClickRadio(Form->EWRGrp, 0);
  }
};

TEST_F(NamedZoneTest, BerlinAcrossBothChangesOf2026GivesEachDateItsOwnOffset) {
  PlaceInBerlin();
  TypeZone(QStringLiteral("Europe/Berlin"));
  ASSERT_EQ(Form->NamedZoneId(), QByteArray("Europe/Berlin"));
  ASSERT_EQ(Form->TzBox->count(), kEntryCount + 1);
  EXPECT_EQ(Form->TzBox->currentIndex(), kEntryCount);
  EXPECT_EQ(Form->TzBox->currentText(), QStringLiteral("Europe/Berlin"));
  const struct {
    const char* date;  // typed into the date picker
    const char* header;
    int32_t daylight;  // the hours the zone adds that date
  } cases[] = {
      {"3/28/2026", "3/28/2026  Europe/Berlin (UTC+01:00)", 0},
      {"3/29/2026", "3/29/2026  Europe/Berlin (UTC+02:00)", 1},
      {"10/24/2026", "10/24/2026  Europe/Berlin (UTC+02:00)", 1},
      {"10/25/2026", "10/25/2026  Europe/Berlin (UTC+01:00)", 0},
      {"1/15/2026", "1/15/2026  Europe/Berlin (UTC+01:00)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const int reports = ReportCount();
    TypeDate(QString::fromLatin1(c.date));
    // The date change repeats the sun report, in the date's own offset.
    ASSERT_EQ(ReportCount(), reports + 1);
    EXPECT_EQ(LastReportPlaceLine(),
              std::string("ZENTHRA: Longitude: 13 24  0.00, Latitude: 52 31  0.00  ") + c.header);
    EXPECT_FALSE(Form->DLSRGrp->isEnabled());
    EXPECT_EQ(Form->DLSRGrp->ItemIndex(), c.daylight);
    EXPECT_EQ(Form->DLSRGrp->title(), QStringLiteral("Daylight Saving (zone)"));
    EXPECT_EQ(Form->State().Input.ZoneHours, 1);
    EXPECT_EQ(Form->State().Input.DaylightHours, c.daylight);
    const std::vector<std::string> named = FromLastReport();
    ASSERT_EQ(named.size(), kReportLineCount);

    // The same times as the entry GMT+01:00 with that daylight saving chosen by hand.
    ChooseZone(kBerlinEntry);
    EXPECT_TRUE(Form->DLSRGrp->isEnabled());
    if (Form->DLSRGrp->ItemIndex() != c.daylight) ClickRadio(Form->DLSRGrp, c.daylight);
    EXPECT_EQ(TimesOf(FromLastReport()), TimesOf(named));
    ChooseZone(kEntryCount);
    ASSERT_EQ(Form->NamedZoneId(), QByteArray("Europe/Berlin"));
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(NamedZoneTest, ATimeTheClocksSkipIsTheTimeAfterTheChange) {
  PlaceInBerlin();
  TypeZone(QStringLiteral("Europe/Berlin"));
  TypeDate(QStringLiteral("3/29/2026"));
  Form->TimePicker->SetTime(2.5 / 24);  // 02:30, which the clocks skip that night
  Click(Form->ShowBtn);
  const std::vector<std::string> report = FromLastReport();
  ASSERT_EQ(report.size(), kReportLineCount);
  EXPECT_EQ(report[1], "ZENTHRA: Longitude: 13 24  0.00, Latitude: 52 31  0.00  3/29/2026  "
                       "Europe/Berlin (UTC+02:00)");
  EXPECT_EQ(report[10].rfind("3:30:00 AM local time", 0), 0u) << report[10];
  EXPECT_EQ(Form->DLSRGrp->ItemIndex(), 1);
  // The picker keeps what the user set.
  EXPECT_EQ(Form->TimePicker->time(), QTime(2, 30));
}

TEST_F(NamedZoneTest, KathmanduTakesItsOffsetOfNoEntry) {
  Paste(Form->LatEdt, QStringLiteral("27 42"));
  Paste(Form->LongEdt, QStringLiteral("85 19"));
  ClickRadio(Form->EWRGrp, 0);
  ClickRadio(Form->DLSRGrp, 2);  // the user's choice, which the zone stands for
  // The last part of the name is enough where one zone has it; the case does not count.
  TypeZone(QStringLiteral("kathmandu"));
  ASSERT_EQ(Form->NamedZoneId(), QByteArray("Asia/Kathmandu"));
  EXPECT_EQ(Form->TzBox->currentText(), QStringLiteral("Asia/Kathmandu"));
  EXPECT_EQ(Form->State().Input.ZoneHours, 5.75L);
  EXPECT_EQ(Form->State().Input.DaylightHours, 0);
  EXPECT_EQ(Form->DLSRGrp->ItemIndex(), 0);
  EXPECT_FALSE(Form->DLSRGrp->isEnabled());
  const std::vector<std::string> report = FromLastReport();
  ASSERT_EQ(report.size(), kReportLineCount);
  EXPECT_EQ(report[1], "ZENTHRA: Longitude: 85 19  0.00, Latitude: 27 42  0.00  6/21/2024  "
                       "Asia/Kathmandu (UTC+05:45)");
  // The zone's meridian, 86 15 E, lies a degree east of the city: on 21 June (the equation of
  // time near -1.6 minutes) the sun culminates at 12:05 on the zone's clock.
  EXPECT_EQ(report[6].rfind("Solar noon: 12:05:", 0), 0u) << report[6];
  // An entry again: the user's own choice comes back.
  ChooseZone(21);
  EXPECT_TRUE(Form->DLSRGrp->isEnabled());
  EXPECT_EQ(Form->DLSRGrp->ItemIndex(), 2);
  EXPECT_EQ(Form->State().Input.DaylightHours, 2);
  EXPECT_EQ(Form->DLSRGrp->title(), QStringLiteral("Daylight Saving"));
}

TEST_F(NamedZoneTest, LordHowesHalfHourIsShownInTheCaptionAndUsed) {
  TypeZone(QStringLiteral("Australia/Lord_Howe"));
  const struct {
    const char* date;
    int32_t wantIndex;  // -1: no item says so
    const char* wantTitle;
    long double wantZoneHours;
    const char* wantOffset;
  } cases[] = {
      {"1/15/2026", -1, "Daylight Saving: 0.5 h (zone)", 11, "(UTC+11:00)"},
      {"7/15/2026", 0, "Daylight Saving (zone)", 10.5L, "(UTC+10:30)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    TypeDate(QString::fromLatin1(c.date));
    EXPECT_EQ(Form->DLSRGrp->ItemIndex(), c.wantIndex);
    EXPECT_EQ(Form->DLSRGrp->title().toStdString(), c.wantTitle);
    // The caption is seen whole within its group's frame.
    EXPECT_LT(Form->DLSRGrp->fontMetrics().horizontalAdvance(Form->DLSRGrp->title()),
              Form->DLSRGrp->width() - 16);
    EXPECT_FALSE(Form->DLSRGrp->isEnabled());
    EXPECT_EQ(Form->State().Input.ZoneHours, c.wantZoneHours);
    EXPECT_EQ(Form->State().Input.DaylightHours, 0);
    const std::string line = LastReportPlaceLine();
    EXPECT_EQ(line.substr(line.size() - std::string(c.wantOffset).size()), c.wantOffset) << line;
  }
}

TEST_F(NamedZoneTest, ATypedLongitudeGuessesNoEntryOverANamedZone) {
  TypeZone(QStringLiteral("Europe/Berlin"));
  for (const char* longitude : {"74", "13 24", "151.2093"}) {
    SCOPED_TRACE(longitude);
    const int reports = ReportCount();
    Paste(Form->LongEdt, QString::fromLatin1(longitude));
    EXPECT_EQ(Form->NamedZoneId(), QByteArray("Europe/Berlin"));
    EXPECT_EQ(ReportCount(), reports + 1);
    EXPECT_EQ(Form->State().Input.ZoneName, "Europe/Berlin");
  }
  // With an entry chosen again the guess is made as ever.
  ChooseZone(3);
  Paste(Form->LongEdt, QStringLiteral("75"));
  EXPECT_EQ(Form->TzBox->currentIndex(), 7);
}

TEST_F(NamedZoneTest, AnalemmaWithANamedZoneTakesThePickedDatesOffset) {
  TypeDate(QStringLiteral("7/1/2026"));
  TypeZone(QStringLiteral("Europe/Berlin"));
  Click(Form->AnalemmaBtn);
  const std::vector<TPlotPoint> named = Form->State().Plot.AnalemmaPoints;
  ASSERT_FALSE(named.empty());
  EXPECT_EQ(Form->State().Input.ZoneHours + Form->State().Input.DaylightHours, 2);
  ChooseZone(kBerlinEntry);  // the sun report, which ClickRadio's change repeats
  ClickRadio(Form->DLSRGrp, 1);
  Click(Form->AnalemmaBtn);
  EXPECT_EQ(Form->State().Plot.AnalemmaPoints, named);
}

TEST_F(NamedZoneTest, TextThatNamesNoZoneIsRefusedAndTheFieldShowsTheZoneInUse) {
  const std::string eastern = "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima ";
  const struct {
    const char* typed;
    bool leaveWithTab;  // else Enter
  } cases[] = {
      {"GMT+5:45", false}, {"Europe/Berlinn", false}, {"Paris 2", true},
      {"x", true},  // while the completion offers the names that hold it
      {"Berl", false},  // the completion offers Europe/Berlin, but no item of it was taken
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Messages.clear();
    const int reports = ReportCount();
    Retype(Form->TzBox, QString::fromLatin1(c.typed));
    EndZoneTyping(c.leaveWithTab ? Qt::Key_Tab : Qt::Key_Return);
    EXPECT_EQ(Messages, std::vector<std::string>{UnknownZoneMessage(c.typed)});
    EXPECT_EQ(Form->TzBox->currentIndex(), 7);
    EXPECT_EQ(Form->TzBox->lineEdit()->text().toStdString(), eastern);
    EXPECT_EQ(Form->TzBox->count(), kEntryCount);
    EXPECT_EQ(ReportCount(), reports);  // nothing computed with a zone not shown
  }
  // While a text is typed nothing is computed; an emptied field shows the zone in use again.
  Messages.clear();
  Retype(Form->TzBox, QString());
  EndZoneTyping(Qt::Key_Tab);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(Form->TzBox->lineEdit()->text().toStdString(), eastern);
  EXPECT_EQ(ReportCount(), 0);
}

TEST_F(NamedZoneTest, TheCompletionOffersZoneNamesAndEntries) {
  QCompleter* completer = Form->TzBox->lineEdit()->completer();
  ASSERT_NE(completer, nullptr);
  Retype(Form->TzBox, QStringLiteral("kathm"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(completer->popup()));
  EXPECT_EQ(completer->completionCount(), 1);
  EXPECT_EQ(completer->currentCompletion(), QStringLiteral("Asia/Kathmandu"));
  // Taken from the list with the keys.
  QTest::keyClick(completer->popup(), Qt::Key_Down);
  QTest::keyClick(completer->popup(), Qt::Key_Return);
  EXPECT_EQ(Form->NamedZoneId(), QByteArray("Asia/Kathmandu"));
  EXPECT_EQ(ReportCount(), 1);
  // A part of an entry's text offers the entry, beside the zones that hold it.
  Retype(Form->TzBox, QStringLiteral("berlin"));
  QStringList offered;
  for (int i = 0; completer->setCurrentRow(i); ++i) offered << completer->currentCompletion();
  EXPECT_TRUE(offered.contains(QStringLiteral("Europe/Berlin")));
  EXPECT_TRUE(offered.contains(QString::fromLatin1(
      "GMT+01:00 Berlin, Stockholm, Rome, Bern, Brussels, Vienna, Paris, Madrid, Amsterdam, "
      "Prague, Warsaw, Budapest")));
  completer->popup()->hide();
}

TEST_F(NamedZoneTest, ChooseNamedZoneAddsEachZoneOnceAndGivesNoOutput) {
  EXPECT_FALSE(Form->ChooseNamedZone("Europe/Nowhere"));
  EXPECT_FALSE(Form->ChooseNamedZone(""));
  EXPECT_EQ(Form->TzBox->count(), kEntryCount);
  EXPECT_EQ(Form->TzBox->currentIndex(), 7);
  ASSERT_TRUE(Form->ChooseNamedZone("America/St_Johns"));
  ASSERT_TRUE(Form->ChooseNamedZone("Asia/Tokyo"));
  ASSERT_TRUE(Form->ChooseNamedZone("America/St_Johns"));
  EXPECT_EQ(Form->TzBox->count(), kEntryCount + 2);
  EXPECT_EQ(Form->TzBox->currentIndex(), kEntryCount);
  EXPECT_EQ(Form->TzBox->itemText(kEntryCount + 1), QStringLiteral("Asia/Tokyo"));
  // Newfoundland in June: daylight time, an hour on -03:30; shown at once, computed on output.
  EXPECT_EQ(Form->DLSRGrp->ItemIndex(), 1);
  EXPECT_EQ(ReportCount(), 0);
  Form->PlotLastClick();
  EXPECT_EQ(ReportCount(), 1);
  EXPECT_EQ(Form->State().Input.ZoneHours, -3.5L);
  EXPECT_EQ(Form->State().Input.DaylightHours, 1);
  // Picked from the list again, a named zone is chosen as an entry is, with the sun report.
  ChooseZone(kEntryCount + 1);
  EXPECT_EQ(Form->NamedZoneId(), QByteArray("Asia/Tokyo"));
  EXPECT_EQ(ReportCount(), 2);
  EXPECT_EQ(Form->State().Input.ZoneHours, 9);
}

}  // namespace
}  // namespace zenthra::ui::testing
