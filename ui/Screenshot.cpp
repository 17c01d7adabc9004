// SPDX-License-Identifier: MIT
// Renders the window after "Compute Sunrise/Sunset", after "Analemma", with the "Precise model"
// box ticked after "Compute Sunrise/Sunset", with a zone chosen by its name (Berlin on 21
// June 2026), with a place chosen by its name in the place search (Sydney on the same date, from
// the installed location data), then the charts' window with each of its charts for Berlin on 16
// May 2026, with the "Moon" box ticked the year chart and, at the window's least size, the polar
// sun path on 24 May 2026 at 18:00, and last the window with a latitude being typed whose text cannot be read yet (its
// reason under the field) and with Anchorage chosen in the place search and "Set date/time to
// now" pressed (the instant on Anchorage's clock, its zone kept), and the table window's days and
// nights of La Palma in August 2026 with the precise model, into PNG files, for the
// documentation: zenthra-screenshot [output folder]. Run it on a real display (xvfb-run). The
// window remembers nothing: it shows its start-up values.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QTime>

#include <memory>

#include "report/TimeText.h"
#include "ui/Application.h"
#include "ui/ChartWindow.h"
#include "ui/Controls.h"
#include "ui/SystemClock.h"
#include "ui/TableWindow.h"
#include "ui/U_Zenthra2.h"

namespace {

constexpr int kActivationWaitMs = 5000;
constexpr int kSettleMs = 300;
constexpr int kBerlinZoneIndex = 14;  // "GMT+01:00 Berlin, Stockholm, ..."

void ProcessEventsFor(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Save(QWidget& window, const QString& path) {
  ProcessEventsFor(kSettleMs);
  const bool saved = window.grab().save(path, "PNG");
  QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << '\n';
  return saved;
}

// The sun report, the analemma, the precise model's report, and Berlin in summer with its zone
// by name.
bool SaveOutputs(zenthra::ui::TForm1& form, const QDir& folder) {
  form.ShowBtn->click();
  bool saved = Save(form, folder.filePath(QStringLiteral("screenshot.png")));
  form.AnalemmaBtn->click();
  saved = Save(form, folder.filePath(QStringLiteral("screenshot-analemma.png"))) && saved;
  // The sun report again, then the box ticked: the report is repeated by the precise model.
  form.ShowBtn->click();
  form.PreciseBox->click();
  saved = Save(form, folder.filePath(QStringLiteral("screenshot-precise.png"))) && saved;
  // Berlin in summer with its zone by name, the closed formulas again: the place, the date and
  // the zone set, then an analemma and the sun report, which replaces its explanation.
  form.PreciseBox->click();
  form.LatEdt->setText(QStringLiteral("52 31"));
  form.LongEdt->setText(QStringLiteral("13 24"));
  form.EWRGrp->setItemIndex(0);
  form.DatePicker->SetDate(zenthra::ui::DateSerialOf(QDate(2026, 6, 21)));
  form.ChooseNamedZone(QByteArrayLiteral("Europe/Berlin"));
  form.AnalemmaBtn->click();
  form.ShowBtn->click();
  return Save(form, folder.filePath(QStringLiteral("screenshot-named-zone.png"))) && saved;
}

// The charts of Berlin in its standard time, GMT+01:00, on 16 May 2026 at 15:00 (north again
// after Sydney), each chart of the charts' window.
bool SaveCharts(zenthra::ui::TForm1& form, const QDir& folder) {
  form.LatEdt->setText(QStringLiteral("52 31"));
  form.NSRGrp->setItemIndex(0);
  form.EWRGrp->setItemIndex(0);
  form.LongEdt->setText(QStringLiteral("13 24"));
  form.TzBox->setCurrentIndex(kBerlinZoneIndex);
  form.DatePicker->SetDate(zenthra::ui::DateSerialOf(QDate(2026, 5, 16)));
  form.TimePicker->SetTime(zenthra::ui::DayFractionOf(QTime(15, 0)));
  form.ShowBtn->click();
  form.ChartsBtn->click();
  zenthra::ui::TChartWindow& charts = *form.ChartWindow();
  const struct {
    zenthra::TChartKind Kind;
    const char* File;
  } shots[] = {{zenthra::TChartKind::Year, "screenshot-charts-year.png"},
               {zenthra::TChartKind::SunPath, "screenshot-charts-sunpath.png"},
               {zenthra::TChartKind::SunPathCylindrical, "screenshot-charts-cylindrical.png"}};
  bool saved = true;
  for (const auto& shot : shots) {
    charts.ShowKind(shot.Kind);
    saved = Save(charts, folder.filePath(QString::fromLatin1(shot.File))) && saved;
  }
  // The moon: its light over the year's nights, and its path and place in the evening of a
  // first quarter, the window at its least size.
  charts.MoonChk->click();
  charts.ShowKind(zenthra::TChartKind::Year);
  saved = Save(charts, folder.filePath(QStringLiteral("screenshot-charts-moon-year.png"))) && saved;
  const QSize size = charts.size();
  form.DatePicker->SetDate(zenthra::ui::DateSerialOf(QDate(2026, 5, 24)));
  form.TimePicker->SetTime(zenthra::ui::DayFractionOf(QTime(18, 0)));
  form.ShowBtn->click();
  charts.Follow(form.ChartRequest());
  charts.ShowKind(zenthra::TChartKind::SunPath);
  charts.resize(charts.minimumSizeHint());
  saved = Save(charts, folder.filePath(QStringLiteral("screenshot-charts-moon-sunpath.png"))) &&
          saved;
  charts.resize(size);
  charts.MoonChk->click();
  charts.close();
  return saved;
}

// The days and the nights of La Palma's observatory in August 2026, precise, on its own clock.
bool SaveTable(zenthra::ui::TForm1& form, const QDir& folder) {
  form.LatEdt->setText(QStringLiteral("28 45 36"));
  form.NSRGrp->setItemIndex(0);
  form.LongEdt->setText(QStringLiteral("17 53 24"));
  form.EWRGrp->setItemIndex(1);
  form.DatePicker->SetDate(zenthra::ui::DateSerialOf(QDate(2026, 8, 12)));
  form.ChooseNamedZone(QByteArrayLiteral("Atlantic/Canary"));
  if (!form.PreciseBox->isChecked()) form.PreciseBox->click();
  form.TableBtn->click();
  zenthra::ui::TTableWindow& table = *form.TableWindow();
  table.FillAll();
  table.ShowTab(zenthra::ui::TTableTab::Days);
  bool saved = Save(table, folder.filePath(QStringLiteral("screenshot-table-days.png")));
  table.ShowTab(zenthra::ui::TTableTab::Nights);
  saved = Save(table, folder.filePath(QStringLiteral("screenshot-table-nights.png"))) && saved;
  table.close();
  form.PreciseBox->click();
  return saved;
}

// A latitude being typed, then Anchorage from the place search with "Set date/time to now".
bool SaveTypingAndNow(zenthra::ui::TForm1& form, const QDir& folder, QCompleter* completer) {
  // A southern latitude being typed over the whole text: after its first key, the minus sign,
  // the text cannot be read yet; the reason stands under the field and the report above stays.
  form.activateWindow();
  form.LatEdt->setFocus();
  QTest::keyClick(form.LatEdt, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(form.LatEdt, Qt::Key_Minus);
  bool saved = Save(form, folder.filePath(QStringLiteral("screenshot-typing.png")));

  // Anchorage taken from the place search, then "Set date/time to now": the date and time are
  // the instant now on Anchorage's clock, and its zone stays.
  form.PlaceEdt->setFocus();
  QTest::keyClick(form.PlaceEdt, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(form.PlaceEdt, QStringLiteral("Anchorage"));
  QTest::keyClick(completer->popup(), Qt::Key_Down);
  QTest::keyClick(completer->popup(), Qt::Key_Return);
  form.GetSystimeBtn->click();
  form.ShowBtn->setFocus();
  return Save(form, folder.filePath(QStringLiteral("screenshot-now-named-zone.png"))) && saved;
}

}  // namespace

int main(int argc, char** argv) {
  zenthra::ui::TZenthraApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zenthra"));
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

  zenthra::ui::TForm1 form(zenthra::SystemRegionalSettings(),
                           std::make_unique<zenthra::ui::TSystemClock>());
  form.show();
  form.activateWindow();
  QElapsedTimer waited;
  waited.start();
  while (!form.isActiveWindow() && waited.elapsed() < kActivationWaitMs) ProcessEventsFor(20);

  bool saved = SaveOutputs(form, folder);
  // Sydney typed into the place search and taken from its list, as a user does: the coordinates,
  // the hemispheres and the zone are the place's, and the sun report is repeated for it.
  waited.restart();
  while (!form.PlacesLoaded() && waited.elapsed() < kActivationWaitMs) ProcessEventsFor(20);
  if (!form.PlaceDataError().isEmpty()) {
    QTextStream(stderr) << form.PlaceDataError() << '\n';
    return 1;
  }
  form.PlaceEdt->setFocus();
  QTest::keyClicks(form.PlaceEdt, QStringLiteral("Sydney"));
  auto* completer = form.findChild<QCompleter*>(QStringLiteral("PlaceCompleter"));
  QTest::keyClick(completer->popup(), Qt::Key_Down);
  QTest::keyClick(completer->popup(), Qt::Key_Return);
  form.ShowBtn->setFocus();
  saved = Save(form, folder.filePath(QStringLiteral("screenshot-named-place.png"))) && saved;

  saved = SaveCharts(form, folder) && saved;
  saved = SaveTypingAndNow(form, folder, completer) && saved;
  saved = SaveTable(form, folder) && saved;
  return saved ? 0 : 1;
}
