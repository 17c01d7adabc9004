// SPDX-License-Identifier: MIT
// The table window, opened by the main window's "Table...": the days of a month (the picked
// date's by default), of its year or of a range of dates, one row each with the columns of
// zenthra-report's day table chosen in groups, and the nights of the same dates, each from the
// evening of its date to the next morning. It follows the main window's place, zone, model and
// observer; the picked date's row is marked, and a click on a row picks its date in the main
// window. The times are on the clock chosen (the regional one, the 12-hour or 24-hour local
// clock, or UTC). The shown tab is exported as CSV (the bytes zenthra-report writes for the same
// inputs) or PDF, or printed. A window of its own beside the main window, not modal.
//
// The rows are computed in steps from the event loop, a few tens of milliseconds at a time, so
// that a long range fills in with its progress shown while the windows go on working; a closed
// window computes nothing until it is shown again.
#pragma once

#include <QDialog>
#include <QPageSize>
#include <QString>
#include <QTimeZone>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Observation.h"
#include "cli/TableRun.h"
#include "core/Inputs.h"
#include "core/Regional.h"
#include "days/DateEvents.h"
#include "days/DayRow.h"
#include "days/Nights.h"
#include "report/TimeText.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace zenthra::ui {

// The dates a table shows: the picked date's month or year, or a range of the user's.
enum class TTablePeriod : uint8_t { Month, Year, Range };

// The groups of the days' columns (the date and the states always shown).
enum class TDayGroup : uint8_t { Sun, Twilights, GoldenBlue, DayLength, Noon, Moon };
inline constexpr size_t kDayGroupCount = 6;

// The tabs, in their order.
enum class TTableTab : uint8_t { Days, Nights };

// A table as it is shown and printed: its headings and each row's cells.
struct TTableText {
  std::vector<std::string> Headings;
  std::vector<std::vector<std::string>> Rows;
};

// The heading of a printed table: the table and its period, the place, the zone, the model and
// the clock, one line each.
std::vector<std::string> TableHeadingLines(const TObservation& observation, TTableTab tab,
                                           double first, double last, TClockFace face,
                                           const TRegionalSettings& regional);

// Paints a table on `device`'s pages under its heading lines: as many rows to a page as fit, the
// headings again on each page, the font made smaller (to a readable least) and the page turned
// to landscape where the columns are wider than the page. False with `cause` when it cannot be
// painted.
bool PaintTablePages(QPagedPaintDevice& device, const std::vector<std::string>& heading,
                     const TTableText& table, std::string& cause);

class TTableWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TTableWindow(const TRegionalSettings& regional, QWidget* parent = nullptr);
  ~TTableWindow() override;

  // Where the export's refusals go: a modal message box unless replaced (tests record them).
  void SetMessageSink(TShowMessage sink);

  // The main window's observation as it changes; none while its inputs cannot be read (the rows
  // stay as they were and the status line says why). Inputs of the same rows compute nothing;
  // another picked date of the same period only moves the mark.
  void Follow(std::optional<TObservation> observation);
  // Called with a row's date when the user clicks it.
  std::function<void(double dateSerial)> OnPickDate;
  // Called with the clock the user chooses, for the main window to remember.
  std::function<void(TClockFace face)> OnClockChosen;

  // The period, the clock and the groups; each refills or redraws the tables as needed.
  void SetPeriod(TTablePeriod period);
  void SetRange(double first, double last);
  void SetClock(TClockFace face);
  TClockFace Clock() const { return m_face; }
  void ShowGroup(TDayGroup group, bool shown);
  void ShowTab(TTableTab tab);
  TTableTab ShownTab() const;

  // The dates shown, first..last; none before the first readable inputs.
  std::optional<std::pair<double, double>> Dates() const;
  // Whether rows are still to be computed; FillAll computes them now (tests, export).
  bool Filling() const;
  void FillAll();
  // The rows computed so far.
  const std::vector<TDayRow>& DayRows() const { return m_dayRows; }
  const std::vector<TNight>& Nights() const { return m_nights; }
  // The row marked as the picked date's in the shown table; -1 for none.
  int MarkedRow() const { return m_markedRow; }

  // The shown tab as zenthra-report writes its CSV, every row computed first.
  std::string CsvText();
  // The shown tab's cells as shown.
  TTableText ShownText() const;
  // The heading lines of the shown tab's printed pages.
  std::vector<std::string> HeadingLines() const;

  // The shown tab written to `path` as CSV or PDF by its extension (.csv, .pdf in any case),
  // safely: an earlier file is replaced only by a whole new one. A refusal is shown as a message
  // naming its cause, and nothing is left behind. True once written. The PDF's pages are
  // `pageSize` (none: Letter where the regional settings' country uses it, else A4).
  bool ExportTo(const QString& path, std::optional<QPageSize> pageSize = std::nullopt);
  // The shown tab on a printer's pages; false with a message when it cannot be printed.
  bool PrintOn(QPrinter& printer);
  // "Export...": a save dialog for CSV and PDF; "Print...": the system's print dialog.
  void ExportBtnClick();
  void PrintBtnClick();

  QTabWidget* Tabs;
  QTableWidget* DaysTable;
  QTableWidget* NightsTable;
  QComboBox* PeriodBox;
  QDateEdit* FromEdit;
  QDateEdit* ToEdit;
  QComboBox* ClockBox;
  std::array<QCheckBox*, kDayGroupCount> GroupBoxes{};
  QProgressBar* Progress;
  QLabel* StatusLbl;
  QPushButton* ExportBtn;
  QPushButton* PrintBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // A day column shown: one of the day table's, the day's length's change from the day
  // before, or the states in words.
  struct TShownColumn {
    int Column = -1;  // index into m_dayColumns
    bool Change = false;
    bool States = false;
    std::string Heading;
  };

  // The dates of the period for the observation.
  std::pair<double, double> PeriodOf(const TObservation& observation) const;
  // Starts the rows of the period over.
  void Restart();
  // Computes rows for a few tens of milliseconds (all of them with `all`), then shows them.
  void Step(bool all = false);
  void ShowNewRows(size_t days, size_t nights);
  void RebuildColumns();
  void RedrawCells();
  void Mark();
  void ShowStatus();
  void ShowMessage(const std::string& text);
  std::vector<std::string> DayCells(size_t i) const;
  std::vector<std::string> NightCells(size_t i) const;

  TRegionalSettings m_regional;
  std::optional<TObservation> m_observation;
  bool m_readable = true;
  TTablePeriod m_period = TTablePeriod::Month;
  double m_rangeFirst = 0, m_rangeLast = -1;  // the user's range; none while first > last
  TClockFace m_face = TClockFace::Regional;
  std::array<bool, kDayGroupCount> m_groups{true, true, true, true, true, true};

  // The rows being computed: the period's dates, the next to compute, the clocks of the days
  // (from the day before the first, for the day's length's change) and of the nights (to the
  // day after the last, for the last night's morning).
  double m_first = 0, m_last = -1;
  double m_next = 0;
  std::unique_ptr<TRangeClocks> m_dayClocks, m_nightClocks;
  std::optional<TDayPlace> m_place;
  std::optional<TDayRow> m_before;  // the day before the first
  TDateEvents m_evening;            // the next night's evening
  TZoneClock m_eveningClock;
  std::string m_failure;
  std::vector<TDayColumn> m_dayColumns;
  std::vector<TShownColumn> m_shown;
  std::vector<TDayRow> m_dayRows;
  std::vector<TNight> m_nights;
  int m_markedRow = -1;
  QTimer* m_timer;
  TShowMessage m_messageSink;
  QString m_exportFolder;
};

}  // namespace zenthra::ui
