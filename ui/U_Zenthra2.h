// SPDX-License-Identifier: MIT
// The main window, Form1 of class TForm1: the input panel, the report area, the plot box with
// its caption, the analemma view choice and the credit line.
//
// The window adapts its widgets to the handlers' logic (report/, plot/) through IZenthraView
// and owns the one TZenthraState; it decides nothing that the logic decides. Control places
// and sizes are device-independent pixels of the client area (or of Panel1).
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Inputs.h"
#include "core/Regional.h"
#include "app/WindowState.h"
#include "app/ZenthraView.h"
#include "chart/ChartRequest.h"
#include "ui/SystemClock.h"

class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;

namespace zenthra::ui {

class TChartWindow;
class TComboBox;
class TDatePicker;
class TPaintBox;
class TRadioGroup;
class TStaticText;
class TTimePicker;

// The installation's settings: the credit line's text, the web page it opens and the address
// named in the message about an unexpected daylight-saving shift.
struct TInstallSettings {
  std::string CreditText;
  std::string WebPageAddress;
  std::string FeedbackAddress;

  // The values this build was configured with (ZENTHRA_CREDIT_TEXT, ZENTHRA_WEB_PAGE_ADDRESS,
  // ZENTHRA_FEEDBACK_ADDRESS).
  static TInstallSettings Configured();
};

class TForm1 : public QWidget, private IZenthraView {
  Q_OBJECT

 public:
  // `regional` are the settings numbers, times and dates are written and read with; `clock`
  // gives today's date and the system's time zone.
  TForm1(const TRegionalSettings& regional, std::unique_ptr<ISystemClock> clock,
         const TInstallSettings& settings = TInstallSettings::Configured(),
         QWidget* parent = nullptr);
  ~TForm1() override;

  // Where ShowMessage goes: a modal message box with an OK button unless replaced (tests
  // answer it at once).
  void SetMessageSink(TShowMessage sink);

  TZenthraState& State() { return m_state; }
  const TZenthraState& State() const { return m_state; }

  // Controls, in declaration order.
  QPushButton* ShowBtn;
  QPlainTextEdit* Memo1;
  QPushButton* AnalemmaBtn;
  QFrame* Panel1;
  QLabel* Label2;
  QLineEdit* LongEdt;
  TRadioGroup* EWRGrp;
  TRadioGroup* NSRGrp;
  QLineEdit* LatEdt;
  QLabel* Label1;
  QLabel* Label3;
  TDatePicker* DatePicker;
  QLabel* Label8;
  QLabel* Label9;
  TTimePicker* TimePicker;
  TRadioGroup* DLSRGrp;
  TPaintBox* PBox;
  TRadioGroup* AnTypegrp;
  TStaticText* StaticText1;
  TComboBox* TzBox;
  QLabel* ImageLbl;
  QPushButton* GetSystimeBtn;
  QLabel* Label4;
  QCheckBox* PreciseBox;
  QLabel* Label5;
  QDoubleSpinBox* ElevationEdt;
  QPushButton* ChartsBtn;

  // Event handlers, in declaration order.
  void ShowBtnClick();
  void FormActivate();
  void AnalemmaBtnClick();
  void DatePickerUserInput(const QString& userString, double& dateAndTime, bool& allowChange);
  void PBoxPaint(QPainter& painter);
  void LongEdtExit();
  void StaticText1Click();
  void GetSystimeBtnClick();
  void PlotLastClick();
  void PreciseBoxClick();
  void ElevationEdtChange();
  void ChartsBtnClick();

  // What the charts are drawn for: the place, date, clock time and zone the inputs hold (read
  // as the outputs read them, without their messages) with the observer's elevation; none
  // while a coordinate cannot be read.
  std::optional<TChartRequest> ChartRequest() const;
  // The charts' window; none before the first "Charts...".
  TChartWindow* ChartWindow() const { return m_chartWindow; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // IZenthraView
  TRawInputs ReadRawInputs() const override;
  void ShowMessage(const std::string& text) override;
  void ClearReport() override;
  void AppendReportLines(const std::vector<std::string>& lines) override;
  void InvalidatePlot() override;
  int32_t PlotWidth() const override;
  int32_t PlotHeight() const override;
  void SetImageCaption(const std::string& caption) override;
  int32_t AnalemmaTypeIndex() const override;
  double PickedDate() const override;
  double PickedTime() const override;
  int32_t WindowWidth() const override;
  int32_t WindowHeight() const override;

  void CreateControls();
  // The steps of CreateControls, in the order the controls are created.
  void CreateButtonsReportAndPanel();
  void CreatePlaceControls();
  void CreateDateTimeAndZoneControls();
  void CreatePlotAndCaptions();
  void SetTabOrder();
  void WireEvents();
  // Wraps a handler for an event of the user: it runs through RunHandler, and a change of any
  // input lets a paint failure be reported again.
  std::function<void()> UserEvent(void (TForm1::*handler)());
  // The open charts' window follows the inputs as they are after a user's event.
  void ChartsFollowInputs();
  // An error raised while painting: shown once after the paint, and not again for the same
  // failure until an input changes.
  void PaintFailed(const std::string& message);

  TZenthraState m_state;
  std::unique_ptr<ISystemClock> m_clock;
  TInstallSettings m_settings;
  TShowMessage m_messageSink;
  bool m_activated = false;
  std::optional<std::string> m_paintFailureShown;
  TChartWindow* m_chartWindow = nullptr;  // a child window, made by the first "Charts..."
  int m_userEventDepth = 0;               // user events running, one inside another
};

}  // namespace zenthra::ui
