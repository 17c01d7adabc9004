// SPDX-License-Identifier: MIT
// The charts' window: "Charts..." opens one window of its own, not modal, and covers no control;
// its charts follow the main window's place, date, time, zone and elevation as they change
// (their data and the bands' colours where the sky has them, at the size the tab is shown);
// unreadable inputs keep the charts; "Export..." offers a save dialog for PNG, SVG and PDF and
// writes valid files, and refuses a place it cannot write with a message naming the cause,
// leaving nothing behind.
#include "FormFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/PainterCanvas.h"
#include "core/DateSerial.h"
#include "ui/ChartWindow.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

// A pixel is a band's colour when it lies this close to it (of 441 across the colour cube): a
// faint grid line over it is still the band, a blend with a neighbour is not.
constexpr double kSameColour = 40;
// The zone entries of the default GMT-05:00 and of GMT+01:00.
constexpr int kEasternZone = 7;
constexpr int kCentralEuropeanZone = 14;

class ChartWindowTest : public FormTest {
 public:
  // "Charts..." clicked, and the window it opened once it is on the screen.
  TChartWindow* OpenCharts() {
    Click(Form->ChartsBtn);
    TChartWindow* charts = Form->ChartWindow();
    EXPECT_NE(charts, nullptr);
    if (charts != nullptr) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(charts));
    }
    return charts;
  }

  // A latitude in the northern hemisphere, typed.
  void TypeLatitude(const char* degrees) {
    Retype(Form->LatEdt, QString::fromLatin1(degrees));
    ClickRadio(Form->NSRGrp, 0);
  }

  // A date typed into the date picker in the C locale's short format, ended with Enter.
  void TypeDate(const char* date) {
    Retype(Form->DatePicker, QString::fromLatin1(date));
    QTest::keyClick(Form->DatePicker, Qt::Key_Return);
  }
};

double Distance(const QColor& a, TChartColor b) {
  return std::hypot(a.red() - b.R, a.green() - b.G, a.blue() - b.B);
}

std::optional<TSkyBand> BandOfColour(const QColor& colour) {
  for (size_t b = 0; b < kSkyBandCount; ++b) {
    if (Distance(colour, SkyBandColor(static_cast<TSkyBand>(b))) < kSameColour) {
      return static_cast<TSkyBand>(b);
    }
  }
  return std::nullopt;
}

size_t IndexOf(const TYearChartData& data, TCivilDate date) {
  return static_cast<size_t>(EncodeDateSerial(date.Year, date.Month, date.Day) -
                             data.Days.front().DateSerial);
}

// The band the year tab shows at a date and clock time, as the widget paints itself at its size:
// the point and a hair above and below it (a grid line may run through the hour) agree, else
// none.
std::optional<TSkyBand> ShownBandAt(TChartView* view, const TYearChartData& data,
                                    TCivilDate date, double hours) {
  const QImage shown = view->grab().toImage();
  EXPECT_EQ(shown.size(), view->size());
  QImage probe(1, 1, QImage::Format_RGB32);
  QPainter painter(&probe);
  const TPainterCanvas canvas(painter);
  const TYearChartLayout layout = YearChartLayoutOf(canvas, data, view->ChartSize());
  const TChartPoint p = layout.PointOf(IndexOf(data, date), hours);
  EXPECT_TRUE(layout.Plot.Contains(p));
  std::optional<TSkyBand> band;
  for (const double dy : {-2.0, 0.0, 2.0}) {
    const std::optional<TSkyBand> here = BandOfColour(
        shown.pixelColor(static_cast<int>(p.X), static_cast<int>(std::lround(p.Y + dy))));
    if (!here || (dy > -2.0 && here != band)) return std::nullopt;
    band = here;
  }
  return band;
}

// The sun's highest apparent altitude on a path, in degrees.
double HighestOf(const TDayPath& path) {
  double highest = -90;
  for (const TSkyTrack& track : path.Tracks) {
    for (const TSkyPoint& p : track) highest = std::max(highest, p.AltitudeDeg);
  }
  return highest;
}

TEST_F(ChartWindowTest, ChartsOpensOneWindowOfItsOwnRaisedWhenAskedAgain) {
  EXPECT_EQ(Form->ChartWindow(), nullptr);
  TChartWindow* charts = OpenCharts();
  ASSERT_NE(charts, nullptr);
  EXPECT_TRUE(charts->isVisible());
  EXPECT_TRUE(charts->isWindow());
  EXPECT_FALSE(charts->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowActive(charts));

  // Three tabs: the year, and the sun path in each projection.
  ASSERT_EQ(charts->Tabs->count(), 3);
  const std::vector<std::pair<TChartKind, const char*>> tabs = {
      {TChartKind::Year, "Year of daylight"},
      {TChartKind::SunPath, "Sun path (polar)"},
      {TChartKind::SunPathCylindrical, "Sun path (cylindrical)"}};
  for (int i = 0; i < 3; ++i) {
    charts->Tabs->setCurrentIndex(i);
    EXPECT_EQ(charts->ShownKind(), tabs[static_cast<size_t>(i)].first);
    EXPECT_EQ(charts->Tabs->tabText(i).toStdString(), tabs[static_cast<size_t>(i)].second);
    EXPECT_NE(charts->ViewOf(charts->ShownKind())->Chart(), nullptr) << i;
  }

  // The main window goes on taking the user's clicks.
  Click(Form->ShowBtn);
  EXPECT_EQ(ReportCount(), 1);

  // Closed, then asked for again: the same window, raised above the main window; asked for
  // while open, again the one window.
  charts->close();
  EXPECT_FALSE(charts->isVisible());
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  EXPECT_EQ(OpenCharts(), charts);
  EXPECT_TRUE(charts->isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(charts));
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  EXPECT_EQ(OpenCharts(), charts);
  EXPECT_TRUE(QTest::qWaitForWindowActive(charts));
  EXPECT_EQ(Form->findChildren<TChartWindow*>().size(), 1);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ChartWindowTest, ChartsStandsInTheFreeCornerBesideAnalemmaCoveringNothing) {
  const QPushButton* button = Form->ChartsBtn;
  EXPECT_EQ(button->text().toStdString(), "C&harts...");
  EXPECT_EQ(button->parentWidget(), Form.get());
  EXPECT_TRUE(button->isVisibleTo(Form.get()));
  EXPECT_GT(button->x(), Form->AnalemmaBtn->geometry().right());
  EXPECT_EQ(button->y(), Form->AnalemmaBtn->y());
  // Within the window at its design size, clear of every control of the window and the panel.
  EXPECT_TRUE(QRect(0, 0, Form->minimumWidth(), Form->minimumHeight()).contains(button->geometry()));
  QList<QWidget*> controls = Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : Form->Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    controls.push_back(w);
  }
  int compared = 0;
  for (const QWidget* other : controls) {
    if (other == button || other->isWindow() || !other->isVisibleTo(Form.get())) continue;
    const QRect place(other->mapTo(Form.get(), QPoint(0, 0)), other->size());
    EXPECT_FALSE(place.intersects(button->geometry())) << other->objectName().toStdString();
    ++compared;
  }
  // The panel and the window's 11 other controls (the place search and its label among them), the
  // panel's 21 shown (the elevation's and the shadow's labels and fields and the horizon's two
  // buttons among them).
  EXPECT_EQ(compared, 1 + 11 + 21);
}

TEST_F(ChartWindowTest, TheYearChartFollowsTheLatitudeAndTheDate) {
  // The picked date away from the solstices, whose bands are looked at: its line would cover
  // them.
  TypeDate("3/10/2024");
  TypeLatitude("52");
  TChartWindow* charts = OpenCharts();
  ASSERT_NE(charts, nullptr);
  ASSERT_EQ(charts->ShownKind(), TChartKind::Year);
  ASSERT_NE(charts->YearData(), nullptr);
  EXPECT_EQ(charts->YearData()->Year, 2024);
  EXPECT_EQ(charts->YearData()->PickedSerial, EncodeDateSerial(2024, 3, 10));
  EXPECT_DOUBLE_EQ(charts->Request()->LatitudeDeg, 52.0);

  struct Case {
    const char* latitude;  // north
    TCivilDate date;
    double hours;  // local clock
    TSkyBand band;
    const char* what;
  };
  const Case cases[] = {
      // Half an hour after midnight: the plot's frame runs along midnight itself.
      {"52", {2024, 12, 21}, 0.5, TSkyBand::Night, "midnight of the winter solstice at 52 N"},
      {"52", {2024, 12, 21}, 23.5, TSkyBand::Night, "its last half hour"},
      {"52", {2024, 6, 21}, 12.0, TSkyBand::Day, "noon of the summer solstice"},
      // The sun never sinks 18 degrees at 52 N in June.
      {"52", {2024, 6, 21}, 0.5, TSkyBand::Astronomical, "the short night of June"},
      {"78", {2024, 6, 21}, 0.5, TSkyBand::Day, "polar day at 78 N"},
      {"78", {2024, 6, 21}, 12.0, TSkyBand::Day, "polar day at noon"},
      {"78", {2024, 12, 21}, 0.5, TSkyBand::Night, "polar night"},
      // The noon sun 11.4 degrees below the horizon.
      {"78", {2024, 12, 21}, 12.0, TSkyBand::Nautical, "the twilight of a polar night's noon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypeLatitude(c.latitude);
    const auto data = charts->YearData();
    ASSERT_NE(data, nullptr);
    EXPECT_DOUBLE_EQ(charts->Request()->LatitudeDeg, std::atof(c.latitude));
    EXPECT_EQ(ShownBandAt(charts->YearView, *data, c.date, c.hours), c.band);
  }
  // Polar day is one band from midnight to midnight.
  const auto polar = charts->YearData();
  const TYearChartDay& june = polar->Days[IndexOf(*polar, {2024, 6, 21})];
  ASSERT_EQ(june.Bands.size(), 1U);
  EXPECT_EQ(june.Bands.front().Band, TSkyBand::Day);

  // Another year picked: the charts show it, and at 52 N its solstices as before. The day is
  // probed at 13:00, between the grid's lines, whose antialiased pixels read as no band.
  TypeLatitude("52");
  TypeDate("3/10/2025");
  const auto next = charts->YearData();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Year, 2025);
  EXPECT_EQ(next->Days.front().Date, (TCivilDate{2025, 1, 1}));
  EXPECT_EQ(ShownBandAt(charts->YearView, *next, {2025, 12, 21}, 0.5), TSkyBand::Night);
  EXPECT_EQ(ShownBandAt(charts->YearView, *next, {2025, 6, 21}, 13.0), TSkyBand::Day);

  // Drawn at the tab's size, however large the window is made. Half past noon: at this size
  // noon's hour line can fall on the probed pixel.
  charts->resize(1500, 1000);
  QTest::qWait(0);
  EXPECT_GT(charts->YearView->width(), 1400);
  EXPECT_EQ(ShownBandAt(charts->YearView, *next, {2025, 12, 21}, 0.5), TSkyBand::Night);
  EXPECT_EQ(ShownBandAt(charts->YearView, *next, {2025, 6, 21}, 13.0), TSkyBand::Day);
  // And never smaller than the least size the charts are laid out for.
  charts->resize(200, 150);
  QTest::qWait(0);
  EXPECT_GE(charts->YearView->width(), kLeastChartViewWidthPx);
  EXPECT_GE(charts->YearView->height(), kLeastChartViewHeightPx);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ChartWindowTest, TheSunPathFollowsTheLatitudeTheDateAndTheTime) {
  TypeLatitude("52");
  TChartWindow* charts = OpenCharts();
  ASSERT_NE(charts, nullptr);
  charts->ShowKind(TChartKind::SunPath);
  const auto first = charts->SunPathData();
  ASSERT_NE(first, nullptr);
  // The June path culminates at 90 - (52 - 23.44) degrees, a little raised by the air.
  constexpr double kCulminationToleranceDeg = 0.2;
  EXPECT_NEAR(HighestOf(first->Months[5]), 61.44, kCulminationToleranceDeg);
  EXPECT_EQ(first->Picked.Date, (TCivilDate{2024, 6, 21}));
  EXPECT_EQ(first->InstantText.rfind("12:00", 0), 0U) << first->InstantText;

  // Changed while the year is shown: the sun-path tabs catch up as they are shown.
  charts->ShowKind(TChartKind::Year);
  TypeLatitude("78");
  charts->ShowKind(TChartKind::SunPathCylindrical);
  const auto north = charts->SunPathData();
  ASSERT_NE(north, nullptr);
  EXPECT_NEAR(HighestOf(north->Months[5]), 35.44, kCulminationToleranceDeg);
  EXPECT_NE(charts->CylindricalView->Chart(), nullptr);
  charts->ShowKind(TChartKind::SunPath);
  EXPECT_EQ(charts->SunPathData(), north);  // one computation serves both projections

  // The picked date and the clock time: the highlighted path and the sun's mark.
  TypeDate("12/21/2024");
  EXPECT_EQ(charts->SunPathData()->Picked.Date, (TCivilDate{2024, 12, 21}));
  Form->TimePicker->setFocus();
  QTest::keyClick(Form->TimePicker, Qt::Key_Home);
  QTest::keyClick(Form->TimePicker, Qt::Key_Up);
  ASSERT_EQ(Form->TimePicker->time(), QTime(13, 0));
  EXPECT_EQ(charts->SunPathData()->InstantText.rfind("13:00", 0), 0U)
      << charts->SunPathData()->InstantText;
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ChartWindowTest, TheMoonBoxDrawsTheMoonAndStandsBesideExportCoveringNothing) {
  TypeLatitude("52");
  TChartWindow* charts = OpenCharts();
  ASSERT_NE(charts, nullptr);
  QCheckBox* box = charts->MoonChk;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(), "&Moon");
  EXPECT_FALSE(box->isChecked());
  ASSERT_TRUE(charts->Request());
  EXPECT_FALSE(charts->Request()->Moon);
  ASSERT_NE(charts->YearData(), nullptr);
  EXPECT_FALSE(charts->YearData()->Basis.Moon);

  // At the window's smallest size the box stands whole in the bottom row, clear of the tabs, the
  // status line and "Export...".
  charts->resize(charts->minimumSizeHint());
  QTest::qWait(50);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->parentWidget(), charts);
  EXPECT_TRUE(QRect(QPoint(0, 0), charts->size()).contains(box->geometry()));
  EXPECT_GE(box->width(), box->sizeHint().width());
  EXPECT_GE(box->height(), box->sizeHint().height());
  for (const QWidget* other : {static_cast<QWidget*>(charts->Tabs),
                               static_cast<QWidget*>(charts->StatusLbl),
                               static_cast<QWidget*>(charts->ExportBtn)}) {
    EXPECT_FALSE(other->geometry().intersects(box->geometry())) << other->objectName().toStdString();
  }
  EXPECT_LT(box->geometry().right(), charts->ExportBtn->geometry().left());
  // Next in the tab order after the tabs, before "Export...".
  ASSERT_TRUE(QTest::qWaitForWindowActive(charts));
  charts->Tabs->tabBar()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), box);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), charts->ExportBtn);

  // Ticked: the request asks for the moon, the shown year chart lights its nights, and the sun
  // paths draw its path.
  Click(box);
  EXPECT_TRUE(box->isChecked());
  ASSERT_TRUE(charts->Request());
  EXPECT_TRUE(charts->Request()->Moon);
  charts->ShowKind(TChartKind::Year);
  ASSERT_NE(charts->YearData(), nullptr);
  EXPECT_TRUE(charts->YearData()->Basis.Moon);
  EXPECT_TRUE(std::any_of(charts->YearData()->Days.begin(), charts->YearData()->Days.end(),
                          [](const TYearChartDay& d) { return !d.Moonlit.empty(); }));
  charts->ShowKind(TChartKind::SunPath);
  ASSERT_NE(charts->SunPathData(), nullptr);
  EXPECT_TRUE(charts->SunPathData()->Moon);

  // The main window's inputs change: the moon stays asked for.
  TypeLatitude("60");
  ASSERT_TRUE(charts->Request());
  EXPECT_DOUBLE_EQ(charts->Request()->LatitudeDeg, 60);
  EXPECT_TRUE(charts->Request()->Moon);
  EXPECT_TRUE(charts->SunPathData()->Moon);
  // Closed and opened again: the window keeps its box, as it keeps its tab.
  charts->close();
  EXPECT_EQ(OpenCharts(), charts);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(charts->Request()->Moon);
  EXPECT_EQ(charts->ShownKind(), TChartKind::SunPath);

  // Cleared: the charts of the same inputs without the moon.
  Click(box);
  EXPECT_FALSE(charts->Request()->Moon);
  ASSERT_NE(charts->SunPathData(), nullptr);
  EXPECT_FALSE(charts->SunPathData()->Moon);
  EXPECT_TRUE(charts->SunPathData()->MoonTracks.empty());
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ChartWindowTest, TheChartsFollowTheZoneTheDaylightSavingAndTheElevation) {
  TypeLatitude("52");
  TChartWindow* charts = OpenCharts();
  ASSERT_NE(charts, nullptr);
  const auto noonOf = [charts] {
    const auto data = charts->YearData();
    const TYearChartDay& day = data->Days[IndexOf(*data, {2024, 6, 21})];
    return day.NoonHours.value_or(-1);
  };
  const double eastern = noonOf();
  EXPECT_EQ(charts->YearData()->ZoneName.rfind("GMT-05:00 ", 0), 0U);
  constexpr double kSameInstantHours = 1e-6;

  ChooseZone(kCentralEuropeanZone);
  EXPECT_NEAR(noonOf(), eastern + 6, kSameInstantHours);
  EXPECT_EQ(charts->YearData()->ZoneName.rfind("GMT+01:00 ", 0), 0U);
  ClickRadio(Form->DLSRGrp, 1);
  EXPECT_NEAR(noonOf(), eastern + 7, kSameInstantHours);
  const std::string zone = charts->YearData()->ZoneName;
  EXPECT_EQ(zone.substr(zone.size() - 21), ", daylight saving 1 h") << zone;
  ClickRadio(Form->DLSRGrp, 0);

  // A zone by its name brings each date's own offset: standard time in January, summer time in
  // June, the clocks' changes between.
  Retype(Form->TzBox->lineEdit(), QStringLiteral("Europe/Berlin"));
  QTest::keyClick(Form->TzBox->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(Form->NamedZoneId(), QByteArrayLiteral("Europe/Berlin"));
  EXPECT_EQ(charts->YearData()->ZoneName, "Europe/Berlin");
  EXPECT_NEAR(noonOf(), eastern + 7, 1e-3);
  const auto data = charts->YearData();
  EXPECT_NEAR(data->Days[IndexOf(*data, {2024, 1, 21})].NoonHours.value_or(-1) -
                  data->Days[IndexOf(*data, {2024, 6, 21})].NoonHours.value_or(-1),
              -1 + (12 + 11 / 60.0 - (12 + 2 / 60.0)), 0.05);
  ChooseZone(kEasternZone);

  // The observer 1000 m up sees the sun rise over the dipped horizon minutes earlier.
  const auto sunriseOf = [charts] {
    const auto data = charts->YearData();
    return data->Days[IndexOf(*data, {2024, 6, 21})].Sunrises.at(0);
  };
  const double level = sunriseOf();
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  Retype(Form->ElevationEdt, QStringLiteral("1000"));
  QTest::keyClick(Form->ElevationEdt, Qt::Key_Return);
  ASSERT_EQ(Form->State().Observer.ElevationMetres, 1000.0);
  EXPECT_EQ(charts->Request()->Observer.ElevationMetres, 1000.0);
  constexpr double kLeastEarlierHours = 5.0 / 60;
  EXPECT_LT(sunriseOf(), level - kLeastEarlierHours);
  // And the titles say why.
  EXPECT_NE(YearChartTitleOf(*charts->YearData()).find(" \u2014 elevation 1000 m \u2014 "),
            std::string::npos)
      << YearChartTitleOf(*charts->YearData());
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

// A place taken from the place search names the charts, as --city names the command line's; the
// user's own coordinates afterwards are named by their degrees again.
TEST_F(ChartWindowTest, TheChartsNameAPlaceChosenByItsName) {
  TChartWindow* charts = OpenCharts();
  ASSERT_NE(charts, nullptr);
  EXPECT_TRUE(charts->Request()->PlaceName.empty());
  constexpr int kLoadWaitMs = 10000;
  ASSERT_TRUE(QTest::qWaitFor([this] { return Form->PlacesLoaded(); }, kLoadWaitMs));
  Retype(Form->PlaceEdt, QStringLiteral("Berl"));
  auto* completer = Form->findChild<QCompleter*>(QStringLiteral("PlaceCompleter"));
  ASSERT_NE(completer, nullptr);
  ASSERT_GT(completer->model()->rowCount(), 0);
  const QString berlin = completer->model()->index(0, 0).data().toString();
  ASSERT_EQ(berlin, QStringLiteral("Berlin, Berlin, Germany"));
  // Taken as a click on it takes it.
  emit completer->activated(berlin);
  ASSERT_EQ(Form->PlaceName(), berlin);
  EXPECT_EQ(charts->Request()->PlaceName, "Berlin, Berlin, Germany");
  EXPECT_EQ(YearChartTitleOf(*charts->YearData()),
            "Daylight and twilight in 2024 \u2014 Berlin, Berlin, Germany \u2014 Europe/Berlin");
  charts->ShowKind(TChartKind::SunPath);
  EXPECT_EQ(SunPathTitleOf(*charts->SunPathData(), TSkyProjection::Polar),
            "Sun path 2024 \u2014 Berlin, Berlin, Germany \u2014 Europe/Berlin \u2014 polar projection");

  TypeLatitude("52");
  EXPECT_TRUE(charts->Request()->PlaceName.empty());
  EXPECT_EQ(SunPathTitleOf(*charts->SunPathData(), TSkyProjection::Polar).rfind(
                "Sun path 2024 \u2014 52.0000\u00b0 N, 13.4000\u00b0 E \u2014 ", 0),
            0U)
      << SunPathTitleOf(*charts->SunPathData(), TSkyProjection::Polar);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ChartWindowTest, InputsThatCannotBeChartedLeaveNoWrongChart) {
  TChartWindow* charts = OpenCharts();
  ASSERT_NE(charts, nullptr);
  const auto drawn = charts->YearData();
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(charts->StatusLbl->text().isEmpty());

  // The same inputs again compute nothing.
  Click(Form->ShowBtn);
  Click(Form->AnalemmaBtn);
  EXPECT_EQ(charts->YearData(), drawn);

  // A latitude being typed, unreadable for now: the main window says so under the field, the
  // charts stay.
  Paste(Form->LatEdt, QStringLiteral("4x"));
  EXPECT_TRUE(Form->LatReasonLbl->isVisible());
  EXPECT_EQ(charts->YearData(), drawn);
  EXPECT_NE(charts->YearView->Chart(), nullptr);
  EXPECT_NE(charts->StatusLbl->text().indexOf(QStringLiteral("cannot be read")), -1)
      << charts->StatusLbl->text().toStdString();
  Paste(Form->LatEdt, QStringLiteral("40"));
  ASSERT_NE(charts->YearData(), nullptr);
  EXPECT_NE(charts->YearData(), drawn);
  EXPECT_TRUE(charts->StatusLbl->text().isEmpty());

  // A longitude the day table cannot place (2.8e9 degrees): no chart rather than the last one,
  // and the cause on the status line; no box of the charts' own.
  const size_t messages = Messages.size();
  Paste(Form->LongEdt, QStringLiteral("0 0 1e13"));
  EXPECT_EQ(charts->YearData(), nullptr);
  EXPECT_EQ(charts->YearView->Chart(), nullptr);
  EXPECT_NE(charts->StatusLbl->text().indexOf(QStringLiteral("No chart for these inputs: ")), -1)
      << charts->StatusLbl->text().toStdString();
  EXPECT_EQ(Messages.size(), messages);
  Paste(Form->LongEdt, QStringLiteral("70 11"));
  EXPECT_NE(charts->YearData(), nullptr);
  EXPECT_TRUE(charts->StatusLbl->text().isEmpty());
}

// The folder a test writes into, and what it holds besides.
class ChartExportTest : public ChartWindowTest {
 public:
  void SetUp() override {
    ChartWindowTest::SetUp();
    ASSERT_TRUE(Folder.isValid());
  }
  QString PathOf(const char* name) const { return Folder.filePath(QString::fromLatin1(name)); }
  // Every name in the folder, hidden ones too, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const QString& name : QDir(Folder.path()).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
      names.push_back(name.toStdString());
    }
    return names;
  }
  static QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir Folder;
};

// An SVG document's root element and its size, read by Qt's XML reader; empty when it is no
// well-formed XML.
struct TSvgRoot {
  std::string Name;
  QString Width;
  QString Height;
  int Groups = 0;
};
TSvgRoot ReadSvg(const QByteArray& bytes) {
  TSvgRoot root;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (root.Name.empty()) {
      root.Name = xml.name().toString().toStdString();
      root.Width = xml.attributes().value(QLatin1String("width")).toString();
      root.Height = xml.attributes().value(QLatin1String("height")).toString();
    }
    root.Groups += xml.name() == QLatin1String("g") ? 1 : 0;
  }
  if (xml.hasError()) return {};
  return root;
}

TEST_F(ChartExportTest, EachFormatOfTheShownChartIsWrittenWhole) {
  TChartWindow* charts = OpenCharts();
  ASSERT_NE(charts, nullptr);
  const struct {
    TChartKind kind;
    const char* name;
    TChartFormat format;
  } cases[] = {
      {TChartKind::Year, "year.png", TChartFormat::Png},
      {TChartKind::SunPath, "sunpath.svg", TChartFormat::Svg},
      {TChartKind::SunPathCylindrical, "cylindrical.PDF", TChartFormat::Pdf},
      {TChartKind::Year, "year.pdf", TChartFormat::Pdf},
      {TChartKind::SunPathCylindrical, "cylindrical.Svg", TChartFormat::Svg},
      {TChartKind::SunPath, "year.png", TChartFormat::Png},  // over the earlier file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    charts->ShowKind(c.kind);
    const QSize shown = charts->ViewOf(c.kind)->size();
    ASSERT_TRUE(charts->ExportTo(PathOf(c.name)));
    const QByteArray bytes = ReadWhole(PathOf(c.name));
    switch (c.format) {
      case TChartFormat::Png: {
        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
        EXPECT_EQ(image.size(), shown);
        break;
      }
      case TChartFormat::Svg: {
        const TSvgRoot svg = ReadSvg(bytes);
        EXPECT_EQ(svg.Name, "svg");
        EXPECT_EQ(svg.Width.toDouble(), shown.width());
        EXPECT_EQ(svg.Height.toDouble(), shown.height());
        EXPECT_GT(svg.Groups, 0);
        break;
      }
      case TChartFormat::Pdf:
        EXPECT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(16).toStdString();
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
        break;
    }
  }
  // The files, and no temporary file left beside them.
  EXPECT_EQ(Names(), (std::vector<std::string>{"cylindrical.PDF", "cylindrical.Svg",
                                               "sunpath.svg", "year.pdf", "year.png"}));
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ChartExportTest, APlaceThatCannotBeWrittenIsRefusedWithItsCause) {
  TChartWindow* charts = OpenCharts();
  ASSERT_NE(charts, nullptr);
  const QByteArray kept = "an earlier picture";
  {
    QFile earlier(PathOf("kept.png"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write(kept);
  }
  ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("folder.png")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), PathOf("device.png")));
  struct Case {
    QString path;
    const char* cause;
  };
  std::vector<Case> cases = {
      {PathOf("missing/chart.png"), "No such file or directory"},
      {PathOf("folder.png"), "not a regular file"},
      {PathOf("device.png"), "not a regular file"},  // a link to a device
      {PathOf("kept.png/chart.svg"), "Not a directory"},
      {PathOf("chart.txt"), "the file's name must end in .png, .svg or .pdf"},
      {PathOf("chart"), "the file's name must end in .png, .svg or .pdf"},
  };
  // Root may write anywhere: a folder it cannot write to only for others.
  const bool root = geteuid() == 0;
  if (!root) {
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("locked")));
    QFile::setPermissions(PathOf("locked"), QFile::ReadOwner | QFile::ExeOwner);
    cases.push_back({PathOf("locked/chart.pdf"), "Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    Messages.clear();
    EXPECT_FALSE(charts->ExportTo(c.path));
    ASSERT_EQ(Messages.size(), 1U);
    const std::string& message = Messages.front();
    EXPECT_NE(message.find("\"" + c.path.toStdString() + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.cause), std::string::npos) << message;
  }
  // Nothing left behind, and the earlier file as it was.
  std::vector<std::string> want = {"device.png", "folder.png", "kept.png"};
  if (!root) want.push_back("locked");
  EXPECT_EQ(Names(), want);
  EXPECT_TRUE(QDir(PathOf("folder.png")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
  EXPECT_EQ(ReadWhole(PathOf("kept.png")), kept);
  if (!root) {
    EXPECT_TRUE(QDir(PathOf("locked")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    QFile::setPermissions(PathOf("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  EXPECT_TRUE(Errors.empty());
}

// Runs `act` on the save dialog once it is up, from the event loop it runs; true once it ran.
class TDialogAnswerer {
 public:
  explicit TDialogAnswerer(std::function<void(QFileDialog&)> act) : m_act(std::move(act)) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      m_timer.stop();
      Answered = true;
      m_act(*dialog);
    });
    m_timer.start();
  }
  bool Answered = false;

 private:
  std::function<void(QFileDialog&)> m_act;
  QTimer m_timer;
};

TEST_F(ChartExportTest, ExportOffersASaveDialogForTheThreeFormats) {
  // The dialog of Qt's own widgets, which a test can find and type into, on every desktop.
  struct TQtDialogs {
    TQtDialogs() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true); }
    ~TQtDialogs() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }
    TQtDialogs(const TQtDialogs&) = delete;
    TQtDialogs& operator=(const TQtDialogs&) = delete;
  } qtDialogs;
  TChartWindow* charts = OpenCharts();
  ASSERT_NE(charts, nullptr);
  charts->ShowKind(TChartKind::SunPath);

  // A name typed without an extension, the SVG filter chosen from the list of types.
  QStringList filters;
  QString offered;
  TDialogAnswerer answer([&](QFileDialog& dialog) {
    filters = dialog.nameFilters();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (name == nullptr || types == nullptr) {
      dialog.reject();
      return;
    }
    offered = name->text();
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);  // the second type, SVG
    name->setText(PathOf("picture"));
    QTest::keyClick(name, Qt::Key_Return);
  });
  Click(charts->ExportBtn);
  ASSERT_TRUE(answer.Answered);
  EXPECT_EQ(filters, (QStringList{QStringLiteral("PNG image (*.png)"),
                                  QStringLiteral("SVG drawing (*.svg)"),
                                  QStringLiteral("PDF document (*.pdf)")}));
  EXPECT_EQ(offered.toStdString(), "zenthra-sunpath-2024.png");
  EXPECT_EQ(Names(), std::vector<std::string>{"picture.svg"});
  EXPECT_EQ(ReadSvg(ReadWhole(PathOf("picture.svg"))).Name, "svg");

  // Cancelled: nothing written, nothing said.
  TDialogAnswerer cancel([](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  Click(charts->ExportBtn);
  ASSERT_TRUE(cancel.Answered);
  EXPECT_EQ(Names(), std::vector<std::string>{"picture.svg"});
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace zenthra::ui::testing
