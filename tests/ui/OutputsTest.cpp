// SPDX-License-Identifier: MIT
// The two outputs and what repeats them: the buttons, every input change repeating the output
// that came last, the zone and daylight choices always giving the sun report, an unreadable
// latitude (its reason under the field while typing, a message box for the buttons), one in
// decimal degrees and one beyond a pole, a typed date and the credit line.
#include "FormFixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <functional>

#include "core/ZoneOffset.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

// Drives a live form through widget events and reads back the report area, the caption, the plot
// state and the fixture's collected messages. The form keeps which output came last in
// `Plot.LastReport`, 'S' or 'A', and most input changes repeat that one. A sun report is appended
// below existing lines unless the analemma came last; the analemma replaces the whole area. Line
// counts therefore tell the two paths apart, and tests click one button first to fix the starting
// state.
constexpr const char* kSunPathCaption =
    "Sun path mapped onto earth's surface and viewed from directly above current Latitude";
// Lines in the area before any output. A first sun report therefore ends at 14 + 12 = 26 lines.
constexpr size_t kNoteLineCount = 14;
constexpr size_t kReportLineCount = 12;
// The analemma's text replaces the area, so this is the full line count after it, not an addition
// to the notes.
constexpr size_t kExplanationLineCount = 15;

TEST_F(FormTest, ComputeButtonAppendsTheReportBelowTheNotes) {
  Click(Form->ShowBtn);
  std::vector<std::string> lines = MemoLines();
  ASSERT_EQ(lines.size(), kNoteLineCount + kReportLineCount);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + kNoteLineCount),
            kVersionNoteLines);
  EXPECT_EQ(lines[kNoteLineCount], "**********************************");
  EXPECT_EQ(lines[kNoteLineCount + 1],
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  6/21/2024");
  // `rfind(prefix, 0) == 0` is a starts-with test. The azimuth figures after the prefix are left
  // open.
  EXPECT_EQ(lines[kNoteLineCount + 10].rfind("12:00:00 PM local time,  Azimuth: ", 0), 0u)
      << lines[kNoteLineCount + 10];
  EXPECT_EQ(Form->ImageLbl->text().toStdString(), kSunPathCaption);
  EXPECT_EQ(Form->State().Plot.LastReport, 'S');
  EXPECT_EQ(Form->State().Plot.PlotMode, TPlotMode::SunPath);

  // The repaint that follows draws the sun path: black outside the earth disc.
  QTest::qWait(0);
  // The `qWait(0)` above lets queued events run before the grab. The colours are compared exactly,
  // so shifting or blending the drawing at these two points fails the test.
  const QImage box = Form->PBox->grab().toImage();
  EXPECT_EQ(box.pixelColor(2, 2), QColor(Qt::black));
  EXPECT_EQ(box.pixelColor(132, 60), QColor(87, 194, 226));

  // A second report follows the first.
  Click(Form->ShowBtn);
  lines = MemoLines();
  // 14 + 2 * 12 = 38: the second report adds its lines and neither the notes nor the first report
  // are touched.
  EXPECT_EQ(lines.size(), kNoteLineCount + 2 * kReportLineCount);
  EXPECT_EQ(ReportCount(), 2);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(FormTest, EachLatitudeKeystrokeAppendsAReportWhileTheSunReportCameLast) {
  Click(Form->ShowBtn);
  ASSERT_EQ(ReportCount(), 1);
  // Four keystrokes, four readable texts: "4", "45", "45 ", "45 3".
  Retype(Form->LatEdt, QStringLiteral("45 3"));
  EXPECT_EQ(ReportCount(), 5);
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 45  3  0.00  6/21/2024");
  EXPECT_TRUE(Messages.empty());

  // A keystroke that leaves an unreadable text keeps its key, shows why under the field and
  // appends nothing; no message box takes the keyboard.
  QTest::keyClicks(Form->LatEdt, QStringLiteral("x"));
  EXPECT_EQ(Form->LatEdt->text(), QStringLiteral("45 3x"));
  EXPECT_EQ(ReportCount(), 5);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Form->LatReasonLbl->isVisible());
  EXPECT_EQ(Form->LatReasonLbl->text().toStdString(),
            "Invalid latitude, must be 1 to 3 numbers separated by spaces");
}

TEST_F(FormTest, AnalemmaReplacesTheAreaAndADateChangeRepeatsIt) {
  Click(Form->AnalemmaBtn);
  // Appending would have given 14 + 15 = 29 lines, so 15 shows that the notes were replaced.
  EXPECT_EQ(MemoLines().size(), kExplanationLineCount);
  EXPECT_EQ(MemoLines().front(), "An analemma describes the shape of a figure formed by the sun's");
  EXPECT_EQ(Form->ImageLbl->text(), QStringLiteral("Shadow analemma"));
  EXPECT_EQ(Form->State().Plot.LastReport, 'A');
  EXPECT_EQ(Form->State().Plot.PlotMode, TPlotMode::Analemma);
  QTest::qWait(0);
  EXPECT_EQ(Form->PBox->grab().toImage().pixelColor(130, 2), QColor(Qt::blue));

  // Another view takes effect only with the next analemma.
  ClickRadio(Form->AnTypegrp, 1);
  EXPECT_EQ(Form->ImageLbl->text(), QStringLiteral("Shadow analemma"));
  // A copy, kept to show below that the figure was recomputed and not just given a new caption.
  const std::vector<TPlotPoint> shadowPoints = Form->State().Plot.AnalemmaPoints;

  Form->DatePicker->setFocus();
  QTest::keyClick(Form->DatePicker, Qt::Key_Up);  // a month later
  EXPECT_EQ(Form->DatePicker->date(), QDate(2024, 7, 21));
  EXPECT_EQ(Form->ImageLbl->text(), QStringLiteral("Analemma - Camera facing South"));
  EXPECT_EQ(MemoLines().size(), kExplanationLineCount);
  // The date change went to the analemma alone; no sun report was written on the way.
  EXPECT_EQ(ReportCount(), 0);
  EXPECT_NE(Form->State().Plot.AnalemmaPoints, shadowPoints);
  // 31 + 29 + 31 + 30 + 31 + 30 = 182 days up to the end of June, plus 21.
  EXPECT_EQ(Form->State().Input.DayOfYear, 203);  // 21 July 2024, a leap year
}

TEST_F(FormTest, AfterTheSunReportADateChangeRepeatsTheSunReport) {
  Click(Form->ShowBtn);
  Form->DatePicker->setFocus();
  QTest::keyClick(Form->DatePicker, Qt::Key_Up);
  // The same key press as in the analemma test, but with 'S' as the last output it adds a second
  // report.
  EXPECT_EQ(ReportCount(), 2);
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  7/21/2024");
}

TEST_F(FormTest, ADayPickedFromTheCalendarIsADateChange) {
  Click(Form->ShowBtn);
  // The arrow at the right end of the field opens the calendar.
  QTest::mouseClick(Form->DatePicker, Qt::LeftButton, {},
                    QPoint(Form->DatePicker->width() - 6, Form->DatePicker->height() / 2));
  QCalendarWidget* calendar = Form->DatePicker->calendarWidget();
  // The popup is a window of its own and must be on screen before keys are sent to its day grid.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(calendar->window()));
  // `QCalendarWidget` has no public accessor for its day grid, so the grid is found as the table
  // view among its children.
  QWidget* days = calendar->findChild<QTableView*>();
  ASSERT_NE(days, nullptr);
  QTest::keyClick(days, Qt::Key_Right);
  QTest::keyClick(days, Qt::Key_Return);
  EXPECT_EQ(Form->DatePicker->date(), QDate(2024, 6, 22));
  // Moving to the 22nd and confirming it with Return together count as one date change, hence one
  // more report.
  EXPECT_EQ(ReportCount(), 2);
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  6/22/2024");
}

// One input change with the label that failures print. The action reaches the form through a
// `FormTest&`, so the fixture members it uses must be public: a derived test may not use protected
// ones through a base reference.
struct ChoiceCase {
  const char* what;
  std::function<void(FormTest&)> choose;
};

TEST_F(FormTest, ZoneAndDaylightChoicesAlwaysGiveTheSunReport) {
  const ChoiceCase cases[] = {
      {"a zone entry picked from the list", [](FormTest& t) { t.ChooseZone(21); }},
      {"a zone entry chosen with the arrow key",
       [](FormTest& t) {
         t.Form->TzBox->setFocus();
         QTest::keyClick(t.Form->TzBox, Qt::Key_Down);
       }},
      {"an entry's text typed into the zone field and Enter",
       [](FormTest& t) {
         t.Retype(t.Form->TzBox, QStringLiteral("gmt+05:30 bombay, calcutta, madras, new delhi, "
                                                "colombo"));
         QTest::keyClick(t.Form->TzBox, Qt::Key_Return);
       }},
      {"a daylight-saving choice", [](FormTest& t) { t.ClickRadio(t.Form->DLSRGrp, 2); }},
  };
  for (const ChoiceCase& c : cases) {
    Click(Form->AnalemmaBtn);
    ASSERT_EQ(Form->State().Plot.LastReport, 'A') << c.what;
    c.choose(*this);
    // The area is emptied and holds the sun report alone.
    const std::vector<std::string> lines = MemoLines();
    EXPECT_EQ(lines.size(), kReportLineCount) << c.what;
    EXPECT_EQ(ReportCount(), 1) << c.what;
    EXPECT_EQ(Form->State().Plot.LastReport, 'S') << c.what;
    EXPECT_EQ(Form->State().Plot.PlotMode, TPlotMode::SunPath) << c.what;
    EXPECT_EQ(Form->ImageLbl->text().toStdString(), kSunPathCaption) << c.what;
    // The choice made is the one the report used.
    EXPECT_EQ(Form->State().Input.ZoneHours,
              ZoneHoursOf(Form->TzBox->itemText(Form->TzBox->currentIndex()).toStdString()))
        << c.what;
    EXPECT_EQ(Form->State().Input.DaylightHours, Form->DLSRGrp->ItemIndex()) << c.what;
  }
  EXPECT_TRUE(Messages.empty());
}

TEST_F(FormTest, ChoosingTheCheckedDaylightItemAgainChangesNothing) {
  Click(Form->ShowBtn);
  // Item 0 is the form's starting choice, so this click changes no value and must not repeat the
  // report.
  ClickRadio(Form->DLSRGrp, 0);
  EXPECT_EQ(ReportCount(), 1);
}

TEST_F(FormTest, HemisphereAndLatitudeChangesAfterTheAnalemmaRepeatTheAnalemma) {
  // In this order each change leaves the sun above the horizon at some of the samples, until
  // the last: East of Greenwich the Eastern zone's noon falls in the night.
  const ChoiceCase cases[] = {
      {"latitude text", [](FormTest& t) { QTest::keyClicks(t.Form->LatEdt, QStringLiteral("1")); }},
      {"time",
       [](FormTest& t) {
         t.Form->TimePicker->setFocus();
         QTest::keyClick(t.Form->TimePicker, Qt::Key_Down);
       }},
      {"South", [](FormTest& t) { t.ClickRadio(t.Form->NSRGrp, 1); }},
      {"East", [](FormTest& t) { t.ClickRadio(t.Form->EWRGrp, 0); }},
  };
  // The form is not reset between cases, so each one starts from the inputs the earlier ones left.
  for (const ChoiceCase& c : cases) {
    Click(Form->AnalemmaBtn);
    const std::vector<TPlotPoint> points = Form->State().Plot.AnalemmaPoints;
    // A marker line. The area already holds 15 lines, so without it an analemma that never ran
    // again would pass the count below; with it, such an area has 16.
    Form->Memo1->appendPlainText(QStringLiteral("typed by the user"));
    c.choose(*this);
    // The analemma ran again: its explanation replaced the area, the figure was recomputed.
    EXPECT_EQ(MemoLines().size(), kExplanationLineCount) << c.what;
    EXPECT_EQ(Form->State().Plot.LastReport, 'A') << c.what;
    EXPECT_NE(Form->State().Plot.AnalemmaPoints, points) << c.what;
  }
}

TEST_F(FormTest, UnreadableLatitudeShowsWhyUnderItsFieldAndChangesNothingElse) {
  Click(Form->ShowBtn);
  const std::vector<std::string> memo = MemoLines();
  const TZenthraState before = Form->State();
  const QString caption = Form->ImageLbl->text();

  Retype(Form->LatEdt, QString());  // deleting the whole text

  // The reason stands under the field, which keeps the keyboard; no message box opened.
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Form->LatReasonLbl->isVisible());
  EXPECT_EQ(Form->LatReasonLbl->text().toStdString(),
            "Invalid latitude, must be 1 to 3 numbers separated by spaces");
  EXPECT_FALSE(Form->LongReasonLbl->isVisible());
  EXPECT_TRUE(Form->LatEdt->hasFocus());
  EXPECT_TRUE(Form->LatEdt->text().isEmpty());
  EXPECT_EQ(MemoLines(), memo);
  EXPECT_EQ(Form->ImageLbl->text(), caption);
  EXPECT_EQ(Form->State().Plot.LastReport, before.Plot.LastReport);
  EXPECT_EQ(Form->State().Plot.PlotMode, before.Plot.PlotMode);
  EXPECT_EQ(Form->LongEdt->text(), QStringLiteral("70 11 "));
  EXPECT_EQ(Form->EWRGrp->ItemIndex(), 1);
  EXPECT_EQ(Form->NSRGrp->ItemIndex(), 0);
  EXPECT_EQ(Form->TzBox->currentIndex(), 7);
  EXPECT_EQ(Form->DLSRGrp->ItemIndex(), 0);
  EXPECT_EQ(Form->DatePicker->date(), QDate(2024, 6, 21));
  EXPECT_EQ(Form->TimePicker->time(), QTime(12, 0));
  EXPECT_TRUE(Errors.empty());

  // The button asks for the report: its refusal is the message box, and nothing is appended.
  Click(Form->ShowBtn);
  EXPECT_EQ(Messages,
            std::vector<std::string>{"Invalid latitude, must be 1 to 3 numbers separated by spaces"});
  EXPECT_EQ(MemoLines(), memo);
}

TEST_F(FormTest, ALatitudeInDecimalDegreesComputesAndOneBeyondAPoleShowsWhy) {
  Click(Form->ShowBtn);
  Paste(Form->LatEdt, QStringLiteral("52.52"));
  EXPECT_EQ(ReportCount(), 2);
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 52 31 12.00  6/21/2024");
  Paste(Form->LatEdt, QStringLiteral("52 31.2"));
  EXPECT_EQ(ReportCount(), 3);
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 52 31 12.00  6/21/2024");
  EXPECT_TRUE(Messages.empty());

  // Beyond a pole: its reason under the field, and nothing computed, appended or switched.
  const std::vector<std::string> memo = MemoLines();
  const TZenthraState before = Form->State();
  for (const char* beyond : {"95", "90.0001", "-95"}) {
    Paste(Form->LatEdt, QString::fromLatin1(beyond));
    EXPECT_TRUE(Messages.empty()) << beyond;
    EXPECT_EQ(Form->LatReasonLbl->text().toStdString(), "Invalid latitude, must be 0 to 90 degrees")
        << beyond;
    EXPECT_TRUE(Form->LatReasonLbl->isVisible()) << beyond;
    EXPECT_EQ(MemoLines(), memo) << beyond;
    EXPECT_EQ(Form->State().Plot.LastReport, before.Plot.LastReport) << beyond;
    EXPECT_EQ(Form->State().Plot.PlotMode, before.Plot.PlotMode) << beyond;
  }
  // The analemma's button refuses it with the message box.
  Click(Form->AnalemmaBtn);
  EXPECT_EQ(Messages, std::vector<std::string>{"Invalid latitude, must be 0 to 90 degrees"});
  EXPECT_EQ(MemoLines(), memo);

  // A pole itself is a latitude; the refused analemma left the sun report the last output.
  Messages.clear();
  Paste(Form->LatEdt, QStringLiteral("90"));
  EXPECT_TRUE(Messages.empty());
  EXPECT_FALSE(Form->LatReasonLbl->isVisible());
  EXPECT_EQ(ReportCount(), 4);
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 90  0  0.00  6/21/2024");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(FormTest, KeysTypedIntoTheDateAndTheTimeGiveTheDateAndTimeMeant) {
  Click(Form->ShowBtn);
  // Tabbed into from the model's box, the date's month is highlighted: the digits fill the
  // month, the day and the year in turn.
  Form->PreciseBox->setFocus();
  QTest::keyClick(Form->PreciseBox, Qt::Key_Tab);
  ASSERT_TRUE(Form->DatePicker->hasFocus());
  QTest::keyClicks(Form->DatePicker, QStringLiteral("6212027"));
  QTest::keyClick(Form->DatePicker, Qt::Key_Tab);
  EXPECT_EQ(Form->DatePicker->date(), QDate(2027, 6, 21));
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  6/21/2027");
  // A time typed over the whole selected time.
  Retype(Form->TimePicker, QStringLiteral("3:00:00 PM"));
  EXPECT_EQ(Form->TimePicker->time(), QTime(15, 0));
  const std::vector<std::string> report = FromLastReport();
  ASSERT_GT(report.size(), 10u);
  EXPECT_EQ(report[10].rfind("3:00:00 PM local time", 0), 0u) << report[10];
  EXPECT_TRUE(Messages.empty());
}

struct TypedDateCase {
  const char* typed;
  Qt::Key ending;
  QDate want;        // the picked date afterwards
  bool wantsReport;  // whether the change repeated the sun report
};

// The cases run on one form and build on each other: a refused text must leave the date of the
// last accepted row, here 4 March 2024. Adding or moving an accepted row changes what the refused
// rows after it should expect.
TEST_F(FormTest, TypedDatesAreReadByTheShortDateFormatOrRefusedSilently) {
  const TypedDateCase cases[] = {
      {"12/25/2005", Qt::Key_Return, {2005, 12, 25}, true},
      {"2/29/2000", Qt::Key_Enter, {2000, 2, 29}, true},
      {"1/2/05", Qt::Key_Return, {2005, 1, 2}, true},   // two digits: near the clock's year
      {"3/4", Qt::Key_Tab, {2024, 3, 4}, true},         // no year: the clock's year
      {"2/30/2001", Qt::Key_Return, {2024, 3, 4}, false},
      {"nonsense", Qt::Key_Return, {2024, 3, 4}, false},
      {"13/1/2001", Qt::Key_Tab, {2024, 3, 4}, false},
  };
  Click(Form->ShowBtn);
  // The expected running total, raised only by rows whose date is accepted.
  int reports = ReportCount();
  for (const TypedDateCase& c : cases) {
    Retype(Form->DatePicker, QString::fromLatin1(c.typed));
    // Return, Enter and Tab each end the edit.
    QTest::keyClick(Form->DatePicker, c.ending);
    EXPECT_EQ(Form->DatePicker->date(), c.want) << c.typed;
    if (c.wantsReport) ++reports;
    // The total rises by exactly one per accepted date, so the keystrokes that typed it must not
    // have produced reports of their own.
    EXPECT_EQ(ReportCount(), reports) << c.typed;
    // The field is rewritten in full form either way: "1/2/05" becomes "1/2/2005", and "nonsense"
    // gives way to the date still picked.
    EXPECT_EQ(Form->DatePicker->text(), c.want.toString(QStringLiteral("M/d/yyyy"))) << c.typed;
    if (c.wantsReport) {
      EXPECT_NE(LastReportPlaceLine().find(c.want.toString(QStringLiteral("M/d/yyyy")).toStdString()),
                std::string::npos)
          << c.typed << ": " << LastReportPlaceLine();
    }
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

// Records the addresses the desktop was asked to open, in place of a browser.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  std::vector<QUrl> Opened;

 public slots:
  // `setUrlHandler` calls this by the string "Open" through the meta-object, so it must stay a
  // slot taking one `QUrl`. Renaming it alone still compiles but records nothing.
  void Open(const QUrl& url) { Opened.push_back(url); }
};

TEST(CreditLine, OpensOnlyAWebPageAndNeverAnythingElse) {
  const struct {
    const char* address;
    bool opens;
  } cases[] = {
      {"https://zenthra.example.org/", true},
      {"http://zenthra.example.org/about", true},
      {"HTTPS://zenthra.example.org/", true},
      {"file:///etc/passwd", false},
      {"mailto:feedback@zenthra.example.org", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"zenthra.example.org", false},
      {"\"; rm -rf ~; \"", false},
      {"", false},
  };
  UrlRecorder recorder;
  // Schemes that must not open are registered as well, so a wrong attempt lands in the recorder
  // and fails the test instead of reaching the desktop.
  const char* schemes[] = {"http", "https", "file", "mailto", "javascript"};
  for (const char* scheme : schemes) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "Open");
  }
  for (const auto& c : cases) {
    recorder.Opened.clear();
    // The address is handed over when the form is constructed, so each case needs new settings and
    // a new form.
    TInstallSettings settings = TestSettings();
    settings.WebPageAddress = c.address;
    TForm1 form(TRegionalSettings{}, std::make_unique<TFakeClock>(), settings);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.StaticText1, Qt::LeftButton);
    // Fatal on a mismatch, which also guards the access to `Opened[0]` below.
    ASSERT_EQ(recorder.Opened.size(), c.opens ? 1u : 0u) << c.address;
    if (c.opens) {
      // Both sides are lowered because `QUrl` normalises the scheme, turning "HTTPS" into "https".
      EXPECT_EQ(recorder.Opened[0].toString().toLower().toStdString(),
                QString::fromLatin1(c.address).toLower().toStdString());
    }
  }
  // URL handlers are process-wide, so they are removed before other tests run.
  for (const char* scheme : schemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

}  // namespace
}  // namespace zenthra::ui::testing

#include "OutputsTest.moc"
