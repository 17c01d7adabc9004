// SPDX-License-Identifier: MIT
// The charts' window, opened by the main window's "Charts...": the year of daylight and the
// sun-path diagram in its polar and cylindrical projections, one chart to a tab, each drawn at
// its tab's size from the main window's inputs as they change, and "Export..." of the shown
// chart to a PNG, SVG or PDF file. A window of its own beside the main window, not modal.
//
// The charts are computed with the precise model (chart/): the shown tab's chart as soon as the
// inputs change, a hidden tab's when it is shown; the two sun-path tabs share their data. The
// "Moon" box draws the moon on them too (its path and place on the sun paths, its hours of the
// night on the year chart); the window keeps its choice, as it keeps its tab, while the program
// runs.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "chart/ChartExport.h"
#include "chart/Charts.h"
#include "core/Inputs.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace zenthra::ui {

// A chart drawn over the whole widget on white paper, at the widget's size; none: the paper
// alone.
class TChartView : public QWidget {
  Q_OBJECT

 public:
  explicit TChartView(QWidget* parent = nullptr);

  void SetChart(std::optional<TChart> chart);
  const TChart* Chart() const { return m_chart ? &*m_chart : nullptr; }
  // The widget's size in device-independent pixels, the size the chart is drawn at.
  TChartSize ChartSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<TChart> m_chart;
};

// The smallest size the charts are drawn at in the window.
inline constexpr int kLeastChartViewWidthPx = 640;
inline constexpr int kLeastChartViewHeightPx = 400;

class TChartWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TChartWindow(QWidget* parent = nullptr);
  ~TChartWindow() override;

  // Where the export's refusals go: a modal message box with an OK button unless replaced
  // (tests record them).
  void SetMessageSink(TShowMessage sink);

  // The inputs the charts are drawn for, the main window's as they change, with the moon where
  // the "Moon" box is ticked; none while they cannot be read (an unreadable coordinate): the
  // charts stay as they were and the status line says why. Inputs that draw the same charts as
  // before compute nothing.
  void Follow(std::optional<TChartRequest> request);

  // The request the charts are drawn for; none before the first readable inputs.
  const std::optional<TChartRequest>& Request() const { return m_request; }
  // The data of the year chart and of the sun-path charts as drawn now; null where the tab was
  // not yet shown for the inputs, or its chart cannot be computed for them.
  std::shared_ptr<const TYearChartData> YearData() const { return m_year.Data; }
  std::shared_ptr<const TSunPathData> SunPathData() const { return m_sunPath.Data; }

  // The chart of the shown tab, and the shown tab as a chart's kind.
  TChartKind ShownKind() const;
  void ShowKind(TChartKind kind);
  TChartView* ViewOf(TChartKind kind) const;

  // The shown tab's chart written at the size it is shown to `path`, as PNG, SVG or PDF by the
  // path's extension (.png, .svg, .pdf in any case), safely: an earlier file there is replaced
  // only by a whole new one. A refusal (another extension, no chart, a place that cannot be
  // written) is shown as a message naming its cause; nothing is left behind. True once written.
  bool ExportTo(const QString& path);
  // "Export...": asks for the file in a save dialog, its filters the three formats, and
  // exports to it; a name without an extension takes the chosen filter's.
  void ExportBtnClick();

  QTabWidget* Tabs;
  TChartView* YearView;
  TChartView* SunPathView;
  TChartView* CylindricalView;
  QLabel* StatusLbl;
  QCheckBox* MoonChk;  // "Moon": the charts draw the moon too
  QPushButton* ExportBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // A kind of chart data and the inputs it was computed for: `Generation` is the count of
  // changed inputs when it was computed; a failure keeps its message for the status line.
  template <typename TData>
  struct TComputed {
    std::shared_ptr<const TData> Data;
    uint64_t Generation = 0;  // 0: never computed
    std::string Failure;
  };

  // Computes what the shown tab draws, if its inputs changed since, and puts its chart on the
  // tab.
  void Refresh();
  void ShowStatus();
  // The "Moon" box ticked or cleared: the charts of the same inputs drawn with or without it.
  void MoonChkClick();
  void ShowMessage(const std::string& text);

  std::optional<TChartRequest> m_request;
  bool m_readable = true;     // the last inputs followed could be read
  uint64_t m_generation = 0;  // raised by every change of the inputs drawn for
  TComputed<TYearChartData> m_year;
  TComputed<TSunPathData> m_sunPath;
  TShowMessage m_messageSink;
  QString m_exportFolder;  // where the save dialog opens: the last folder exported to
};

// Whether two requests draw the same charts: the same place and its name, observer, picked
// date and clock time, zone (the zone's clock by the name it is given) and moon.
bool DrawsTheSameCharts(const TChartRequest& a, const TChartRequest& b);

// The chart's file format named by a path's extension, in any case; none for another.
std::optional<TChartFormat> ChartFormatOfPath(const QString& path);

}  // namespace zenthra::ui
