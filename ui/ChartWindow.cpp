// SPDX-License-Identifier: MIT
#include "ui/ChartWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <tuple>
#include <utility>

#include "chart/AtomicFile.h"
#include "chart/ChartFrame.h"
#include "report/QtText.h"
#include "ui/Application.h"

namespace zenthra::ui {

namespace {

// Shows charts of the latest readable inputs in tabs and exports the one in view. Follow stores a
// request and raises a generation number when the charts would differ; Refresh compares that
// number with the one kept beside each computed result and recomputes only what the current tab
// needs. The finished chart goes to the tab's view, which paints it on the next paint event.
// Export refreshes first, then turns the view's own chart into bytes and writes them.
constexpr const char* kWindowCaption = "Zenthra charts";
// The window's first size: the charts a little larger than their least size.
constexpr int kFirstWidthPx = 1000;
constexpr int kFirstHeightPx = 720;

// The tabs, in their order, with the kind of chart each shows.
struct TTab {
  TChartKind Kind;
  const char* Caption;
};
// Row i describes tab i: the constructor adds the tabs in this order, and ShownKind and ViewOf
// translate between index and kind by it.
constexpr std::array<TTab, 3> kTabs{{
    {TChartKind::Year, "Year of daylight"},
    {TChartKind::SunPath, "Sun path (polar)"},
    {TChartKind::SunPathCylindrical, "Sun path (cylindrical)"},
}};

// The save dialog's filters, one to a format, with the extension each gives a bare name.
struct TFormatFilter {
  TChartFormat Format;
  const char* Filter;
  const char* Extension;
};
// The first row supplies the dialog's starting suffix. Extensions stay in lower case, since
// ChartFormatOfPath lowers a path's suffix before comparing.
constexpr std::array<TFormatFilter, 3> kFormatFilters{{
    {TChartFormat::Png, "PNG image (*.png)", "png"},
    {TChartFormat::Svg, "SVG drawing (*.svg)", "svg"},
    {TChartFormat::Pdf, "PDF document (*.pdf)", "pdf"},
}};

constexpr const char* kUnreadableInputsText =
    "The main window's place cannot be read: the charts show its last readable inputs.";

QColor ColorOf(TChartColor color) { return QColor(color.R, color.G, color.B, color.A); }

// "/home/ann/sun.png" in double quotes, as a message names a file.
std::string QuotedPath(const QString& path) { return "\"" + path.toStdString() + "\""; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TChartView

TChartView::TChartView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(kLeastChartViewWidthPx, kLeastChartViewHeightPx);
  // Qt no longer clears the background, so paintEvent has to cover the whole rectangle itself,
  // even without a chart.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartView::SetChart(std::optional<TChart> chart) {
  m_chart = std::move(chart);
  update();
}

// Export passes this size on as well, so a file is laid out for the view's current size.
TChartSize TChartView::ChartSize() const {
  return {static_cast<double>(width()), static_cast<double>(height())};
}

void TChartView::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter painter(this);
  painter.fillRect(rect(), ColorOf(kPaperColor));
  if (!m_chart) return;
  try {
    PaintChart(painter, *m_chart, ChartSize());
  } catch (const std::exception& error) {
    // Said on the paper rather than in a box, which the repaint it causes would fail again.
    painter.fillRect(rect(), ColorOf(kPaperColor));
    painter.setPen(ColorOf(kInkColor));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("The chart cannot be drawn: %1").arg(QStringOf(error.what())));
  }
}

// ---------------------------------------------------------------------------------------------
// TChartWindow

TChartWindow::TChartWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChartWindow"));
  setWindowTitle(QString::fromUtf8(kWindowCaption));
  // A window of its own, which can be maximised, beside the main window and above it.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setModal(false);
  setSizeGripEnabled(true);

  Tabs = new QTabWidget(this);
  Tabs->setObjectName(QStringLiteral("Tabs"));
  Tabs->setDocumentMode(true);
  for (const TTab& tab : kTabs) {
    auto* view = new TChartView(Tabs);
    view->setObjectName(QString::fromLatin1(ChartKindName(tab.Kind)));
    Tabs->addTab(view, QString::fromUtf8(tab.Caption));
  }
  YearView = ViewOf(TChartKind::Year);
  SunPathView = ViewOf(TChartKind::SunPath);
  CylindricalView = ViewOf(TChartKind::SunPathCylindrical);

  StatusLbl = new QLabel(this);
  StatusLbl->setObjectName(QStringLiteral("StatusLbl"));
  StatusLbl->setWordWrap(true);

  MoonChk = new QCheckBox(QStringLiteral("&Moon"), this);
  MoonChk->setObjectName(QStringLiteral("MoonChk"));
  MoonChk->setToolTip(QStringLiteral(
      "Draw the moon too: its path and place on the sun paths, on the year chart the hours "
      "of night and twilight it is up, lighter the fuller it is"));

  ExportBtn = new QPushButton(QStringLiteral("Export..."), this);
  ExportBtn->setObjectName(QStringLiteral("ExportBtn"));
  // Enter in the window opens no dialog.
  ExportBtn->setAutoDefault(false);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(StatusLbl, 1);
  bottom->addWidget(MoonChk);
  bottom->addWidget(ExportBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tabs, 1);
  layout->addLayout(bottom);

  connect(Tabs, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { Refresh(); }); });
  connect(MoonChk, &QCheckBox::toggled, this, [this] { RunHandler([this] { MoonChkClick(); }); });
  connect(ExportBtn, &QPushButton::clicked, this,
          [this] { RunHandler([this] { ExportBtnClick(); }); });
  // From the tabs to the box and on to "Export...".
  setTabOrder(Tabs, MoonChk);
  setTabOrder(MoonChk, ExportBtn);
  resize(kFirstWidthPx, kFirstHeightPx);
  ShowStatus();
}

TChartWindow::~TChartWindow() = default;

void TChartWindow::SetMessageSink(TShowMessage sink) { m_messageSink = std::move(sink); }

void TChartWindow::Follow(std::optional<TChartRequest> request) {
  m_readable = request.has_value();
  if (request) request->Moon = MoonChk->isChecked();
  if (request && (!m_request || !DrawsTheSameCharts(*m_request, *request))) {
    m_request = std::move(request);
    ++m_generation;
  }
  Refresh();
}

void TChartWindow::MoonChkClick() {
  if (m_request && m_request->Moon != MoonChk->isChecked()) {
    m_request->Moon = MoonChk->isChecked();
    ++m_generation;
  }
  Refresh();
}

TChartKind TChartWindow::ShownKind() const {
  const int index = Tabs->currentIndex();
  // QTabWidget gives -1 when it has no current tab; Year stands in for that.
  return index >= 0 && index < static_cast<int>(kTabs.size()) ? kTabs[static_cast<size_t>(index)].Kind
                                                               : TChartKind::Year;
}

// A change of tab refreshes through currentChanged; asking for the tab already shown does nothing.
void TChartWindow::ShowKind(TChartKind kind) { Tabs->setCurrentWidget(ViewOf(kind)); }

TChartView* TChartWindow::ViewOf(TChartKind kind) const {
  for (size_t i = 0; i < kTabs.size(); ++i) {
    // The cast holds because each page added to Tabs is a TChartView. A kind without a row in
    // kTabs yields nullptr, so each kind asked for needs one.
    if (kTabs[i].Kind == kind) return static_cast<TChartView*>(Tabs->widget(static_cast<int>(i)));
  }
  return nullptr;
}

void TChartWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt already counts the window as visible here, so Refresh passes its isVisible test and catches
  // up on requests followed while hidden.
  RunHandler([this] { Refresh(); });
}

void TChartWindow::Refresh() {
  // A hidden window computes nothing; it catches up as it is shown.
  const TChartKind kind = ShownKind();
  if (isVisible() && m_request) {
    // Brings one cached result up to the current generation. With m_generation at 5, a year result
    // at 5 is reused, while a sun path result at 4 is computed again.
    const auto compute = [this](auto& computed, auto dataOf) {
      if (computed.Generation == m_generation) return;
      // Marked before the attempt, so a failure is remembered too and the same inputs are not
      // tried again at each refresh.
      computed.Generation = m_generation;
      try {
        computed.Data = dataOf(*m_request);
        computed.Failure.clear();
      } catch (const std::exception& error) {
        // No chart rather than one of other inputs; the status line says why.
        computed.Data = nullptr;
        computed.Failure = error.what();
      }
    };
    std::optional<TChart> chart;
    if (kind == TChartKind::Year) {
      compute(m_year, [](const TChartRequest& r) {
        return std::make_shared<const TYearChartData>(YearChartDataOf(r));
      });
      if (m_year.Data) chart = ChartOf(m_year.Data);
    } else {
      // Both sun path tabs draw from this one result; switching between them changes only the
      // projection.
      compute(m_sunPath, [](const TChartRequest& r) {
        return std::make_shared<const TSunPathData>(SunPathDataOf(r));
      });
      if (m_sunPath.Data) {
        chart = ChartOf(m_sunPath.Data, kind == TChartKind::SunPath ? TSkyProjection::Polar
                                                                     : TSkyProjection::Cylindrical);
      }
    }
    // Only the current tab's view is updated; the others catch up when selected. An empty chart
    // clears the view after a failure.
    ViewOf(kind)->SetChart(std::move(chart));
  }
  ShowStatus();
}

void TChartWindow::ShowStatus() {
  const std::string& failure =
      ShownKind() == TChartKind::Year ? m_year.Failure : m_sunPath.Failure;
  std::string text;
  if (!m_readable) {
    text = kUnreadableInputsText;
  } else if (!failure.empty()) {
    text = "No chart for these inputs: " + failure;
  }
  StatusLbl->setText(QStringOf(text));
}

bool TChartWindow::ExportTo(const QString& path) {
  const std::optional<TChartFormat> format = ChartFormatOfPath(path);
  if (!format) {
    ShowMessage("Cannot export to " + QuotedPath(path) +
                ": the file's name must end in .png, .svg or .pdf.");
    return false;
  }
  // Brings the view and the status line up to date while the window is visible, because both are
  // read below.
  Refresh();
  const TChartView* view = ViewOf(ShownKind());
  if (view->Chart() == nullptr) {
    ShowMessage("There is no chart to export: " + StatusLbl->text().toStdString());
    return false;
  }
  QByteArray bytes;
  std::string cause;
  // The whole file is made in memory first, so a chart that cannot be rendered returns before
  // anything is written to the path.
  if (!ChartFileBytes(*view->Chart(), *format, view->ChartSize(), bytes, cause)) {
    ShowMessage(std::string("The chart cannot be made as ") + ChartFormatName(*format) + ": " +
                cause + ".");
    return false;
  }
  if (!SaveFileAtomically(bytes, QFile::encodeName(path).toStdString(), cause)) {
    ShowMessage("Cannot write " + QuotedPath(path) + ": " + cause + ".");
    return false;
  }
  // Remembered only after a successful write; the next export dialog opens there instead of in the
  // home folder.
  m_exportFolder = QFileInfo(path).absolutePath();
  return true;
}

void TChartWindow::ExportBtnClick() {
  QFileDialog dialog(this, QStringLiteral("Export chart"));
  dialog.setObjectName(QStringLiteral("ExportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const TFormatFilter& f : kFormatFilters) filters << QString::fromLatin1(f.Filter);
  dialog.setNameFilters(filters);
  // A name typed without an extension takes the chosen filter's.
  dialog.setDefaultSuffix(QString::fromLatin1(kFormatFilters.front().Extension));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    for (const TFormatFilter& f : kFormatFilters) {
      if (filter == QLatin1String(f.Filter)) dialog.setDefaultSuffix(QString::fromLatin1(f.Extension));
    }
  });
  dialog.setDirectory(m_exportFolder.isEmpty() ? QDir::homePath() : m_exportFolder);
  std::string name = std::string("zenthra-") + ChartKindName(ShownKind());
  if (m_request) name += "-" + std::to_string(ChartYearOf(*m_request));
  dialog.selectFile(QStringOf(name + "." + kFormatFilters.front().Extension));
  int answer = QDialog::Rejected;
  {
    TNestedEventLoop nested;
    answer = dialog.exec();
  }
  if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportTo(dialog.selectedFiles().front());
}

void TChartWindow::ShowMessage(const std::string& text) {
  ShowMessageBox(TMessageIcon::Warning, text, this, m_messageSink);
}

// ---------------------------------------------------------------------------------------------

bool DrawsTheSameCharts(const TChartRequest& a, const TChartRequest& b) {
  const auto observer = [](const TObserverSettings& o) {
    return std::tie(o.ElevationMetres, o.PressureHpa, o.TemperatureC, o.BlueHour.LowDeg,
                    o.BlueHour.HighDeg, o.GoldenHour.LowDeg, o.GoldenHour.HighDeg,
                    o.AltitudesDeg, o.Horizon);
  };
  return a.LatitudeDeg == b.LatitudeDeg && a.LongitudeDeg == b.LongitudeDeg &&
         a.PlaceName == b.PlaceName && observer(a.Observer) == observer(b.Observer) &&
         a.PickedSerial == b.PickedSerial && a.PickedSecondsOfDay == b.PickedSecondsOfDay &&
         a.ZoneName == b.ZoneName && a.Moon == b.Moon;
}

std::optional<TChartFormat> ChartFormatOfPath(const QString& path) {
  // Only the part after the last dot counts, in any case: "sun.2024.PNG" gives Png, while "sun"
  // has an empty suffix and no format.
  const QString extension = QFileInfo(path).suffix().toLower();
  for (const TFormatFilter& f : kFormatFilters) {
    if (extension == QLatin1String(f.Extension)) return f.Format;
  }
  return std::nullopt;
}

}  // namespace zenthra::ui
