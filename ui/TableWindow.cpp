// SPDX-License-Identifier: MIT
#include "ui/TableWindow.h"

#include <QBrush>
#include <QColor>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>
#include <utility>

#include "chart/AtomicFile.h"
#include "cli/CsvOutput.h"
#include "cli/DayColumns.h"
#include "cli/NightTable.h"
#include "cli/OptionValues.h"
#include "cli/RunContext.h"
#include "cli/TextTable.h"
#include "core/DateSerial.h"
#include "core/DmsText.h"
#include "report/QtText.h"
#include "ui/Application.h"

namespace zenthra::ui {

namespace {

constexpr const char* kWindowCaption = "Zenthra table";
constexpr int kFirstWidthPx = 1100;
constexpr int kFirstHeightPx = 640;
// How long one step of the rows' computation runs before the event loop goes on.
constexpr int kStepMilliseconds = 30;

constexpr const char* kGroupCaptions[kDayGroupCount] = {
    "Sun", "Twilights", "Golden and blue hour", "Day length", "Noon", "Moon"};
// The clock choices, in TClockFace's order.
constexpr const char* kClockCaptions[] = {"Regional", "12-hour", "24-hour", "UTC"};

// The background of the picked date's row.
const QColor kMarkColour(255, 232, 150);

constexpr const char* kUnreadableInputsText =
    "The main window's place cannot be read: the table shows its last readable inputs.";

// The group of a day column, by its name.
TDayGroup GroupOf(const std::string& key) {
  const auto starts = [&key](const char* prefix) { return key.rfind(prefix, 0) == 0; };
  if (starts("sunrise") || starts("sunset") || starts("altitude_")) return TDayGroup::Sun;
  if (starts("civil_") || starts("nautical_") || starts("astronomical_")) {
    return TDayGroup::Twilights;
  }
  if (starts("blue_") || starts("golden_")) return TDayGroup::GoldenBlue;
  if (starts("day_length")) return TDayGroup::DayLength;
  if (starts("moon") || starts("dark_")) return TDayGroup::Moon;
  return TDayGroup::Noon;
}

// "Sunrise azimuth" of "sunrise_azimuth_deg": the words of a column's name.
std::string HeadingOf(std::string key) {
  for (const char* unit : {"_deg", "_min", "_h"}) {
    const std::string u = unit;
    if (key.size() > u.size() && key.compare(key.size() - u.size(), u.size(), u) == 0) {
      key.resize(key.size() - u.size());
      break;
    }
  }
  std::replace(key.begin(), key.end(), '_', ' ');
  if (!key.empty()) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

// The states' words as a reader says them: "polar day, no civil sunset".
std::string SpokenStates(std::string states) {
  std::replace(states.begin(), states.end(), '-', ' ');
  return states;
}

// "+2:31" of a change of minutes and seconds.
std::string ChangeText(long double hours) {
  const long long seconds = std::llround(hours * 3600);
  const long long whole = seconds < 0 ? -seconds : seconds;
  return std::string(seconds < 0 ? "-" : "+") + std::to_string(whole / 60) + ":" +
         TwoDigits(whole % 60);
}

double FirstOfMonth(const TCivilDate& date) { return EncodeDateSerial(date.Year, date.Month, 1); }
double LastOfMonth(const TCivilDate& date) {
  return date.Month == 12 ? EncodeDateSerial(date.Year, 12, 31)
                          : EncodeDateSerial(date.Year, date.Month + 1, 1) - 1;
}

QDate QDateOf(double serial) {
  const TCivilDate d = DecodeDateSerial(serial);
  return QDate(d.Year, d.Month, d.Day);
}
double SerialOf(const QDate& date) { return EncodeDateSerial(date.year(), date.month(), date.day()); }

std::string QuotedPath(const QString& path) { return "\"" + path.toStdString() + "\""; }

// The page size the regional settings' country prints on.
QPageSize RegionalPageSize(const TRegionalSettings& regional) {
  const QLocale locale(QStringOf(regional.LocaleName));
  const QLocale::Territory t = locale.territory();
  const bool letter = t == QLocale::UnitedStates || t == QLocale::Canada || t == QLocale::Mexico ||
                      t == QLocale::Chile || t == QLocale::Colombia ||
                      t == QLocale::Venezuela || t == QLocale::Philippines;
  return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

QTableWidget* MakeTable(QWidget* parent, const char* name) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  table->setWordWrap(false);
  return table;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The printed pages

std::vector<std::string> TableHeadingLines(const TObservation& observation, TTableTab tab,
                                           double first, double last, TClockFace face,
                                           const TRegionalSettings& regional) {
  const std::string period = IsoDateText(DecodeDateSerial(first)) + " to " +
                             IsoDateText(DecodeDateSerial(last));
  std::string place = "Longitude:" + FormatDMS(observation.Longitude, regional.DecimalSeparator) +
                      ", Latitude:" + FormatDMS(observation.Latitude, regional.DecimalSeparator);
  if (!observation.PlaceName.empty()) place = observation.PlaceName + ", " + place;
  const char* clock = face == TClockFace::Utc       ? "UTC"
                      : face == TClockFace::Hours12 ? "local, 12-hour"
                      : face == TClockFace::Hours24 ? "local, 24-hour"
                                                    : "local";
  return {
      std::string("Zenthra: ") + (tab == TTableTab::Days ? "days" : "nights") + ", " + period,
      "Place: " + place,
      "Time zone: " + observation.ZoneName + ", times: " + clock,
      std::string("Model: ") +
          (observation.Model == TSunModel::Precise ? "precise" : "closed formulas") +
          (observation.Observer.ElevationMetres > 0
               ? ", elevation " + std::to_string(std::lround(observation.Observer.ElevationMetres)) +
                     " m"
               : std::string()),
  };
}

bool PaintTablePages(QPagedPaintDevice& device, const std::vector<std::string>& heading,
                     const TTableText& table, std::string& cause) {
  // The least size the lines stay readable at, and the size they start from.
  constexpr double kLeastPoints = 6;
  constexpr double kPoints = 9;
  constexpr double kGapEm = 1.2;  // between columns, in the font's height
  const auto widths = [&](const QFontMetricsF& metrics) {
    std::vector<double> w(table.Headings.size(), 0);
    for (size_t c = 0; c < w.size(); ++c) {
      w[c] = metrics.horizontalAdvance(QStringOf(table.Headings[c]));
      for (const auto& row : table.Rows) {
        if (c < row.size()) w[c] = std::max(w[c], metrics.horizontalAdvance(QStringOf(row[c])));
      }
    }
    return w;
  };
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  // Portrait where the columns fit at the starting size, else landscape; smaller where they
  // fit neither.
  device.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
  double points = kPoints;
  bool fits = false;
  for (const QPageLayout::Orientation orientation :
       {QPageLayout::Portrait, QPageLayout::Landscape}) {
    device.setPageOrientation(orientation);
    const double pageWidthPt = device.pageLayout().paintRect(QPageLayout::Point).width();
    for (points = kPoints; points >= kLeastPoints; points -= 0.5) {
      font.setPointSizeF(points);
      // Measured in points: the device's resolution scales both alike.
      QFontMetricsF metrics(font);
      const std::vector<double> w = widths(metrics);
      double total = 0;
      for (const double x : w) total += x + kGapEm * metrics.height();
      // The metrics are the screen's: a point of the font is (logicalDpiX / 72) of its pixels.
      const double scale = 72.0 / metrics.fontDpi();
      if (total * scale <= pageWidthPt) {
        fits = true;
        break;
      }
    }
    if (fits) break;
  }
  if (!fits) points = kLeastPoints;
  QPainter painter;
  if (!painter.begin(&device)) {
    cause = "the pages cannot be painted";
    return false;
  }
  font.setPointSizeF(points);
  painter.setFont(font);
  const QFontMetricsF metrics(font, &device);
  const std::vector<double> w = widths(metrics);
  const double gap = kGapEm * metrics.height();
  const QRectF area(QPointF(0, 0), QSizeF(device.width(), device.height()));
  const double line = metrics.lineSpacing();
  QFont bold = font;
  bold.setBold(true);
  size_t next = 0;
  int page = 1;
  do {
    if (page > 1 && !device.newPage()) {
      cause = "a new page cannot be begun";
      return false;
    }
    double y = area.top() + metrics.ascent();
    painter.setFont(bold);
    for (const std::string& text : heading) {
      painter.drawText(QPointF(area.left(), y), QStringOf(text));
      y += line;
    }
    painter.setFont(font);
    y += line / 2;
    const auto drawRow = [&](const std::vector<std::string>& cells) {
      double x = area.left();
      for (size_t c = 0; c < w.size(); ++c) {
        const QString text = c < cells.size() ? QStringOf(cells[c]) : QString();
        // The date and the states from the left, every other cell right-aligned.
        const bool left = c == 0 || c + 1 == w.size();
        const double dx = left ? 0 : w[c] - metrics.horizontalAdvance(text);
        painter.drawText(QPointF(x + dx, y), text);
        x += w[c] + gap;
      }
      y += line;
    };
    painter.setFont(bold);
    drawRow(table.Headings);
    painter.setFont(font);
    painter.drawLine(QPointF(area.left(), y - line + metrics.descent() + 1),
                     QPointF(area.right(), y - line + metrics.descent() + 1));
    while (next < table.Rows.size() && y + metrics.descent() <= area.bottom() - line) {
      drawRow(table.Rows[next++]);
    }
    const QString footer = QStringLiteral("Page %1").arg(page);
    painter.drawText(QPointF(area.right() - metrics.horizontalAdvance(footer), area.bottom() -
                                                                                   metrics.descent()),
                     footer);
    ++page;
  } while (next < table.Rows.size());
  painter.end();
  return true;
}

// ---------------------------------------------------------------------------------------------
// TTableWindow

TTableWindow::TTableWindow(const TRegionalSettings& regional, QWidget* parent)
    : QDialog(parent), m_regional(regional), m_timer(new QTimer(this)) {
  setObjectName(QStringLiteral("TableWindow"));
  setWindowTitle(QString::fromUtf8(kWindowCaption));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setModal(false);
  setSizeGripEnabled(true);

  PeriodBox = new QComboBox(this);
  PeriodBox->setObjectName(QStringLiteral("PeriodBox"));
  PeriodBox->addItems({QStringLiteral("Month"), QStringLiteral("Year"), QStringLiteral("Range")});
  FromEdit = new QDateEdit(this);
  FromEdit->setObjectName(QStringLiteral("FromEdit"));
  ToEdit = new QDateEdit(this);
  ToEdit->setObjectName(QStringLiteral("ToEdit"));
  for (QDateEdit* edit : {FromEdit, ToEdit}) {
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setMinimumDate(QDateOf(FirstDateSerial() + 1));
    edit->setMaximumDate(QDateOf(LastDateSerial() - 1));
    edit->setEnabled(false);
  }
  ClockBox = new QComboBox(this);
  ClockBox->setObjectName(QStringLiteral("ClockBox"));
  for (const char* caption : kClockCaptions) ClockBox->addItem(QString::fromLatin1(caption));

  auto* top = new QHBoxLayout;
  auto* periodLbl = new QLabel(QStringLiteral("&Dates:"), this);
  periodLbl->setBuddy(PeriodBox);
  auto* toLbl = new QLabel(QStringLiteral("to"), this);
  auto* clockLbl = new QLabel(QStringLiteral("&Clock:"), this);
  clockLbl->setBuddy(ClockBox);
  top->addWidget(periodLbl);
  top->addWidget(PeriodBox);
  top->addWidget(FromEdit);
  top->addWidget(toLbl);
  top->addWidget(ToEdit);
  top->addStretch(1);
  top->addWidget(clockLbl);
  top->addWidget(ClockBox);

  Tabs = new QTabWidget(this);
  Tabs->setObjectName(QStringLiteral("Tabs"));
  Tabs->setDocumentMode(true);
  auto* daysPage = new QWidget(Tabs);
  auto* groups = new QHBoxLayout;
  for (size_t g = 0; g < kDayGroupCount; ++g) {
    GroupBoxes[g] = new QCheckBox(QString::fromLatin1(kGroupCaptions[g]), daysPage);
    GroupBoxes[g]->setObjectName(QStringLiteral("Group%1").arg(g));
    GroupBoxes[g]->setChecked(true);
    groups->addWidget(GroupBoxes[g]);
  }
  groups->addStretch(1);
  DaysTable = MakeTable(daysPage, "DaysTable");
  auto* daysLayout = new QVBoxLayout(daysPage);
  daysLayout->setContentsMargins(0, 4, 0, 0);
  daysLayout->addLayout(groups);
  daysLayout->addWidget(DaysTable, 1);
  Tabs->addTab(daysPage, QStringLiteral("Days"));
  NightsTable = MakeTable(Tabs, "NightsTable");
  Tabs->addTab(NightsTable, QStringLiteral("Nights"));

  StatusLbl = new QLabel(this);
  StatusLbl->setObjectName(QStringLiteral("StatusLbl"));
  StatusLbl->setWordWrap(true);
  Progress = new QProgressBar(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setMaximumWidth(200);
  Progress->setVisible(false);
  ExportBtn = new QPushButton(QStringLiteral("&Export..."), this);
  ExportBtn->setObjectName(QStringLiteral("ExportBtn"));
  ExportBtn->setAutoDefault(false);
  PrintBtn = new QPushButton(QStringLiteral("&Print..."), this);
  PrintBtn->setObjectName(QStringLiteral("PrintBtn"));
  PrintBtn->setAutoDefault(false);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(StatusLbl, 1);
  bottom->addWidget(Progress);
  bottom->addWidget(ExportBtn);
  bottom->addWidget(PrintBtn);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Tabs, 1);
  layout->addLayout(bottom);

  m_timer->setSingleShot(true);
  m_timer->setInterval(0);
  connect(m_timer, &QTimer::timeout, this, [this] { RunHandler([this] { Step(); }); });
  connect(PeriodBox, &QComboBox::activated, this, [this](int index) {
    RunHandler([this, index] { SetPeriod(static_cast<TTablePeriod>(index)); });
  });
  const auto rangeEdited = [this] {
    RunHandler([this] { SetRange(SerialOf(FromEdit->date()), SerialOf(ToEdit->date())); });
  };
  connect(FromEdit, &QDateEdit::editingFinished, this, rangeEdited);
  connect(ToEdit, &QDateEdit::editingFinished, this, rangeEdited);
  connect(ClockBox, &QComboBox::activated, this, [this](int index) {
    RunHandler([this, index] {
      SetClock(static_cast<TClockFace>(index));
      if (OnClockChosen) OnClockChosen(m_face);
    });
  });
  for (size_t g = 0; g < kDayGroupCount; ++g) {
    connect(GroupBoxes[g], &QCheckBox::toggled, this, [this, g](bool on) {
      RunHandler([this, g, on] { ShowGroup(static_cast<TDayGroup>(g), on); });
    });
  }
  for (QTableWidget* table : {DaysTable, NightsTable}) {
    connect(table, &QTableWidget::cellClicked, this, [this, table](int row, int) {
      RunHandler([this, table, row] {
        const bool days = table == DaysTable;
        if (row < 0) return;
        const size_t i = static_cast<size_t>(row);
        if (days ? i >= m_dayRows.size() : i >= m_nights.size()) return;
        const double serial = days ? m_dayRows[i].DateSerial : m_nights[i].DateSerial;
        if (OnPickDate) OnPickDate(serial);
      });
    });
  }
  connect(Tabs, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { Mark(); }); });
  connect(ExportBtn, &QPushButton::clicked, this,
          [this] { RunHandler([this] { ExportBtnClick(); }); });
  connect(PrintBtn, &QPushButton::clicked, this,
          [this] { RunHandler([this] { PrintBtnClick(); }); });
  resize(kFirstWidthPx, kFirstHeightPx);
  ShowStatus();
}

TTableWindow::~TTableWindow() = default;

void TTableWindow::SetMessageSink(TShowMessage sink) { m_messageSink = std::move(sink); }

std::pair<double, double> TTableWindow::PeriodOf(const TObservation& observation) const {
  const TCivilDate date = DecodeDateSerial(observation.DateSerial);
  switch (m_period) {
    case TTablePeriod::Month: return {FirstOfMonth(date), LastOfMonth(date)};
    case TTablePeriod::Year:
      return {EncodeDateSerial(date.Year, 1, 1), EncodeDateSerial(date.Year, 12, 31)};
    case TTablePeriod::Range:
      if (m_rangeFirst <= m_rangeLast) return {m_rangeFirst, m_rangeLast};
      return {FirstOfMonth(date), LastOfMonth(date)};
  }
  return {observation.DateSerial, observation.DateSerial};
}

namespace {

// Whether two observations give the same rows over the same dates: the place, the zone and its
// clock, the observer and the model (the picked date and time only choose the period and mark).
bool SameRows(const TObservation& a, const TObservation& b) {
  const auto observer = [](const TObserverSettings& o) {
    return std::tie(o.ElevationMetres, o.PressureHpa, o.TemperatureC, o.BlueHour.LowDeg,
                    o.BlueHour.HighDeg, o.GoldenHour.LowDeg, o.GoldenHour.HighDeg,
                    o.AltitudesDeg);
  };
  // The zone's clocks are worked out over the dates shown: a named zone's by its id, a fixed
  // zone's the same on every date.
  return a.Latitude == b.Latitude && a.Longitude == b.Longitude && a.PlaceName == b.PlaceName &&
         a.ZoneName == b.ZoneName && a.NamedZone == b.NamedZone && a.Model == b.Model &&
         observer(a.Observer) == observer(b.Observer);
}

}  // namespace

void TTableWindow::Follow(std::optional<TObservation> observation) {
  m_readable = observation.has_value();
  if (!observation) {
    ShowStatus();
    return;
  }
  const bool sameRows = m_observation && SameRows(*m_observation, *observation) &&
                        PeriodOf(*observation) == std::make_pair(m_first, m_last);
  m_observation = std::move(observation);
  if (sameRows) {
    Mark();
    ShowStatus();
    return;
  }
  Restart();
}

void TTableWindow::SetPeriod(TTablePeriod period) {
  m_period = period;
  PeriodBox->setCurrentIndex(static_cast<int>(period));
  const bool range = period == TTablePeriod::Range;
  FromEdit->setEnabled(range);
  ToEdit->setEnabled(range);
  if (range && m_rangeFirst > m_rangeLast && m_observation) {
    // The range starts as the dates shown.
    m_rangeFirst = m_first;
    m_rangeLast = m_last;
    FromEdit->setDate(QDateOf(m_rangeFirst));
    ToEdit->setDate(QDateOf(m_rangeLast));
  }
  if (m_observation) Restart();
}

void TTableWindow::SetRange(double first, double last) {
  if (last < first) std::swap(first, last);
  m_rangeFirst = first;
  m_rangeLast = last;
  FromEdit->setDate(QDateOf(first));
  ToEdit->setDate(QDateOf(last));
  if (m_period != TTablePeriod::Range) {
    SetPeriod(TTablePeriod::Range);
  } else if (m_observation && std::make_pair(first, last) != std::make_pair(m_first, m_last)) {
    Restart();
  }
}

void TTableWindow::SetClock(TClockFace face) {
  m_face = face;
  ClockBox->setCurrentIndex(static_cast<int>(face));
  RedrawCells();
}

void TTableWindow::ShowGroup(TDayGroup group, bool shown) {
  m_groups[static_cast<size_t>(group)] = shown;
  QCheckBox* box = GroupBoxes[static_cast<size_t>(group)];
  if (box->isChecked() != shown) box->setChecked(shown);
  RebuildColumns();
}

void TTableWindow::ShowTab(TTableTab tab) { Tabs->setCurrentIndex(static_cast<int>(tab)); }

TTableTab TTableWindow::ShownTab() const {
  return Tabs->currentIndex() == 1 ? TTableTab::Nights : TTableTab::Days;
}

std::optional<std::pair<double, double>> TTableWindow::Dates() const {
  if (!m_observation) return std::nullopt;
  return std::make_pair(m_first, m_last);
}

bool TTableWindow::Filling() const { return m_observation && m_failure.empty() && m_next <= m_last; }

void TTableWindow::FillAll() {
  if (Filling()) Step(true);
}

void TTableWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RunHandler([this] {
    Mark();
    // A closed window computes nothing; it goes on as it is shown again.
    if (Filling()) m_timer->start();
  });
}

void TTableWindow::Restart() {
  m_timer->stop();
  const TObservation& o = *m_observation;
  std::tie(m_first, m_last) = PeriodOf(o);
  m_next = m_first;
  if (m_period != TTablePeriod::Range) {
    FromEdit->setDate(QDateOf(m_first));
    ToEdit->setDate(QDateOf(m_last));
  }
  m_failure.clear();
  m_dayRows.clear();
  m_nights.clear();
  m_before.reset();
  m_markedRow = -1;
  // With the precise model the moon's columns too, as the main window's report then shows it.
  const bool precise = o.Model == TSunModel::Precise;
  m_place = DayPlaceOf(o);  // its observer is the held observation's
  m_place->Moon = precise;
  m_dayColumns = DayColumns({precise, {}, precise});
  const QTimeZone zone = o.NamedZone ? ZoneNamed(o.ZoneName) : QTimeZone();
  try {
    m_dayClocks = std::make_unique<TRangeClocks>(o, zone, m_first - 1, m_last);
    m_nightClocks = std::make_unique<TRangeClocks>(o, zone, m_first, m_last + 1);
    m_before = ComputeDayRow(*m_place, m_first - 1, m_dayClocks->For(m_first - 1));
    m_eveningClock = m_nightClocks->For(m_first);
    m_evening = DateEventsOf(*m_place, m_first, m_eveningClock);
  } catch (const std::exception& error) {
    // The date before the first or after the last may lie beyond the calendar: the rows of
    // the dates themselves may still be computed, without the change or that night.
    m_before.reset();
    if (m_first - 1 >= FirstDateSerial() && m_last + 1 <= LastDateSerial()) {
      m_failure = error.what();
    }
  }
  DaysTable->setRowCount(0);
  NightsTable->setRowCount(0);
  RebuildColumns();
  ShowStatus();
  if (Filling()) m_timer->start();
}

void TTableWindow::Step(bool all) {
  if (!Filling() || (!all && !isVisible())) return;
  QElapsedTimer clock;
  clock.start();
  const size_t days = m_dayRows.size(), nights = m_nights.size();
  try {
    while (m_next <= m_last && (all || clock.elapsed() < kStepMilliseconds)) {
      const double serial = m_next;
      m_dayRows.push_back(ComputeDayRow(*m_place, serial, m_dayClocks->For(serial)));
      const TZoneClock& morningClock = m_nightClocks->For(serial + 1);
      TDateEvents morning = DateEventsOf(*m_place, serial + 1, morningClock);
      m_nights.push_back(NightOf(m_evening, morning, m_eveningClock, morningClock));
      m_evening = std::move(morning);
      m_eveningClock = morningClock;
      m_next = serial + 1;
    }
  } catch (const std::exception& error) {
    m_failure = error.what();
  }
  ShowNewRows(days, nights);
  Mark();
  ShowStatus();
  if (Filling() && !all) m_timer->start();
}

std::vector<std::string> TTableWindow::DayCells(size_t i) const {
  const TDayRow& row = m_dayRows[i];
  std::vector<std::string> cells;
  for (const TShownColumn& shown : m_shown) {
    if (shown.States) {
      cells.push_back(SpokenStates(DayStatesText(row)));
    } else if (shown.Change) {
      const TDayRow* before = i > 0 ? &m_dayRows[i - 1] : (m_before ? &*m_before : nullptr);
      cells.push_back(before == nullptr || before->Skipped || row.Skipped
                          ? "--"
                          : ChangeText(row.DayLengthHours - before->DayLengthHours));
    } else {
      const TDayColumn& column = m_dayColumns[static_cast<size_t>(shown.Column)];
      if (column.Text != TTextCell::None) {
        cells.push_back(DayTextCell(column, row, m_regional, m_face));
      } else {
        // The further levels' times, which the text table leaves out.
        const TDayEvent* e = EventIn(column, row);
        cells.push_back(AbsentFrom(column, row) || e == nullptr
                            ? "--"
                            : FaceClockText(m_face, e->Hours, e->OffsetSeconds, false, m_regional));
      }
    }
  }
  return cells;
}

std::vector<std::string> TTableWindow::NightCells(size_t i) const {
  const TNight& night = m_nights[i];
  std::vector<std::string> cells;
  for (const TNightColumn& column : NightColumns(m_place && m_place->Moon)) {
    if (!column.InText || column.Kind == TNightCellKind::State) continue;
    cells.push_back(NightTextCell(column, night, m_regional, m_face));
  }
  cells.push_back(SpokenStates(NightStatesText(night)));
  return cells;
}

void TTableWindow::RebuildColumns() {
  m_shown.clear();
  for (size_t c = 0; c < m_dayColumns.size(); ++c) {
    const TDayColumn& column = m_dayColumns[c];
    if (!column.InCsv || column.Kind == TDayCellKind::EventInstant ||
        column.Kind == TDayCellKind::SunState || column.Kind == TDayCellKind::TwilightState ||
        column.Kind == TDayCellKind::LevelState || column.Kind == TDayCellKind::Offset) {
      continue;
    }
    if (column.Kind != TDayCellKind::Date && !m_groups[static_cast<size_t>(GroupOf(column.Key))]) {
      continue;
    }
    m_shown.push_back({static_cast<int>(c), false, false, HeadingOf(column.Key)});
    if (column.Key == "day_length_h") m_shown.push_back({-1, true, false, "Change"});
  }
  m_shown.push_back({-1, false, true, "State"});
  QStringList days;
  for (const TShownColumn& shown : m_shown) days << QStringOf(shown.Heading);
  DaysTable->setColumnCount(static_cast<int>(days.size()));
  DaysTable->setHorizontalHeaderLabels(days);
  QStringList nights;
  for (const TNightColumn& column : NightColumns(m_place && m_place->Moon)) {
    if (column.InText && column.Kind != TNightCellKind::State) {
      nights << QStringOf(column.Kind == TNightCellKind::Event ? HeadingOf(column.Key)
                                                               : std::string(column.Heading));
    }
  }
  nights << QStringLiteral("State");
  NightsTable->setColumnCount(static_cast<int>(nights.size()));
  NightsTable->setHorizontalHeaderLabels(nights);
  RedrawCells();
}

void TTableWindow::RedrawCells() {
  DaysTable->setRowCount(0);
  NightsTable->setRowCount(0);
  ShowNewRows(0, 0);
  Mark();
}

void TTableWindow::ShowNewRows(size_t days, size_t nights) {
  const auto fill = [](QTableWidget* table, size_t from, size_t to, const auto& cellsOf,
                       const auto& dateOf) {
    table->setUpdatesEnabled(false);
    table->setRowCount(static_cast<int>(to));
    for (size_t i = from; i < to; ++i) {
      const std::vector<std::string> cells = cellsOf(i);
      for (size_t c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(QStringOf(cells[c]));
        const bool left = c == 0 || c + 1 == cells.size();
        item->setTextAlignment((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        if (c == 0) item->setData(Qt::UserRole, dateOf(i));
        table->setItem(static_cast<int>(i), static_cast<int>(c), item);
      }
    }
    if (from == 0 || to < 64) table->resizeColumnsToContents();
    table->setUpdatesEnabled(true);
  };
  fill(DaysTable, days, m_dayRows.size(), [this](size_t i) { return DayCells(i); },
       [this](size_t i) { return m_dayRows[i].DateSerial; });
  fill(NightsTable, nights, m_nights.size(), [this](size_t i) { return NightCells(i); },
       [this](size_t i) { return m_nights[i].DateSerial; });
}

void TTableWindow::Mark() {
  if (!m_observation) return;
  const double picked = m_observation->DateSerial;
  const auto mark = [picked](QTableWidget* table) {
    int marked = -1;
    for (int r = 0; r < table->rowCount(); ++r) {
      const QTableWidgetItem* first = table->item(r, 0);
      const bool on = first != nullptr && first->data(Qt::UserRole).toDouble() == picked;
      if (on) marked = r;
      for (int c = 0; c < table->columnCount(); ++c) {
        QTableWidgetItem* item = table->item(r, c);
        if (item == nullptr) continue;
        if (item->background().style() != Qt::NoBrush || on) {
          item->setBackground(on ? QBrush(kMarkColour) : QBrush());
        }
      }
    }
    return marked;
  };
  const int days = mark(DaysTable);
  const int nights = mark(NightsTable);
  const int marked = ShownTab() == TTableTab::Days ? days : nights;
  QTableWidget* shown = ShownTab() == TTableTab::Days ? DaysTable : NightsTable;
  if (marked >= 0 && marked != m_markedRow) {
    shown->scrollToItem(shown->item(marked, 0), QAbstractItemView::PositionAtCenter);
  }
  m_markedRow = marked;
}

void TTableWindow::ShowStatus() {
  std::string text;
  if (!m_readable) {
    text = kUnreadableInputsText;
  } else if (!m_failure.empty()) {
    text = "Rows only to " +
           (m_next > m_first ? IsoDateText(DecodeDateSerial(m_next - 1)) : std::string("none")) +
           ": " + m_failure;
  } else if (m_observation) {
    text = IsoDateText(DecodeDateSerial(m_first)) + " to " + IsoDateText(DecodeDateSerial(m_last)) +
           ", " + m_observation->ZoneName;
  }
  const bool filling = Filling();
  Progress->setVisible(filling);
  if (filling) {
    Progress->setRange(0, static_cast<int>(m_last - m_first + 1));
    Progress->setValue(static_cast<int>(m_next - m_first));
  }
  StatusLbl->setText(QStringOf(text));
}

std::string TTableWindow::CsvText() {
  FillAll();
  std::ostringstream out;
  if (ShownTab() == TTableTab::Days) {
    const bool precise = m_observation && m_observation->Model == TSunModel::Precise;
    std::unique_ptr<TRowWriter> writer = CsvRowWriter({precise, {}, precise}, m_face);
    writer->Begin(out);
    for (const TDayRow& row : m_dayRows) writer->Row(out, row);
    writer->End(out);
  } else {
    std::unique_ptr<TNightWriter> writer = CsvNightWriter(m_face, m_place && m_place->Moon);
    writer->Begin(out);
    for (const TNight& night : m_nights) writer->Night(out, night);
    writer->End(out);
  }
  return out.str();
}

TTableText TTableWindow::ShownText() const {
  const QTableWidget* table = ShownTab() == TTableTab::Days ? DaysTable : NightsTable;
  TTableText text;
  for (int c = 0; c < table->columnCount(); ++c) {
    text.Headings.push_back(Utf8Of(table->horizontalHeaderItem(c)->text()));
  }
  const size_t rows = ShownTab() == TTableTab::Days ? m_dayRows.size() : m_nights.size();
  for (size_t i = 0; i < rows; ++i) {
    text.Rows.push_back(ShownTab() == TTableTab::Days ? DayCells(i) : NightCells(i));
  }
  return text;
}

std::vector<std::string> TTableWindow::HeadingLines() const {
  if (!m_observation) return {};
  return TableHeadingLines(*m_observation, ShownTab(), m_first, m_last, m_face, m_regional);
}

bool TTableWindow::ExportTo(const QString& path, std::optional<QPageSize> pageSize) {
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension != QLatin1String("csv") && extension != QLatin1String("pdf")) {
    ShowMessage("Cannot export to " + QuotedPath(path) +
                ": the file's name must end in .csv or .pdf.");
    return false;
  }
  if (!m_observation) {
    ShowMessage("There is no table to export: " + StatusLbl->text().toStdString());
    return false;
  }
  FillAll();
  QByteArray bytes;
  std::string cause;
  if (extension == QLatin1String("csv")) {
    bytes = QByteArray::fromStdString(CsvText());
  } else {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringOf(HeadingLines().front()));
    writer.setCreator(QStringLiteral("Zenthra"));
    writer.setPageSize(pageSize.value_or(RegionalPageSize(m_regional)));
    writer.setResolution(300);
    if (!PaintTablePages(writer, HeadingLines(), ShownText(), cause)) {
      ShowMessage("The table cannot be made as PDF: " + cause + ".");
      return false;
    }
  }
  if (!SaveFileAtomically(bytes, QFile::encodeName(path).toStdString(), cause)) {
    ShowMessage("Cannot write " + QuotedPath(path) + ": " + cause + ".");
    return false;
  }
  m_exportFolder = QFileInfo(path).absolutePath();
  return true;
}

bool TTableWindow::PrintOn(QPrinter& printer) {
  if (!m_observation) {
    ShowMessage("There is no table to print: " + StatusLbl->text().toStdString());
    return false;
  }
  FillAll();
  std::string cause;
  if (!PaintTablePages(printer, HeadingLines(), ShownText(), cause)) {
    ShowMessage("The table cannot be printed: " + cause + ".");
    return false;
  }
  return true;
}

void TTableWindow::ExportBtnClick() {
  QFileDialog dialog(this, QStringLiteral("Export table"));
  dialog.setObjectName(QStringLiteral("ExportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QString csv = QStringLiteral("CSV table (*.csv)");
  const QString pdf = QStringLiteral("PDF document (*.pdf)");
  dialog.setNameFilters({csv, pdf});
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, pdf](const QString& filter) {
    dialog.setDefaultSuffix(filter == pdf ? QStringLiteral("pdf") : QStringLiteral("csv"));
  });
  dialog.setDirectory(m_exportFolder.isEmpty() ? QDir::homePath() : m_exportFolder);
  std::string name = ShownTab() == TTableTab::Days ? "zenthra-days" : "zenthra-nights";
  if (m_observation) name += "-" + IsoDateText(DecodeDateSerial(m_first));
  dialog.selectFile(QStringOf(name + ".csv"));
  int answer = QDialog::Rejected;
  {
    TNestedEventLoop nested;
    answer = dialog.exec();
  }
  if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportTo(dialog.selectedFiles().front());
}

void TTableWindow::PrintBtnClick() {
  QPrinter printer;
  printer.setPageSize(RegionalPageSize(m_regional));
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  int answer = QDialog::Rejected;
  {
    TNestedEventLoop nested;
    answer = dialog.exec();
  }
  if (answer != QDialog::Accepted) return;
  PrintOn(printer);
}

void TTableWindow::ShowMessage(const std::string& text) {
  ShowMessageBox(TMessageIcon::Warning, text, this, m_messageSink);
}

}  // namespace zenthra::ui
