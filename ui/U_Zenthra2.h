// SPDX-License-Identifier: MIT
// The main window, Form1 of class TForm1: the input panel, the report area, the plot box with
// its caption, the analemma view choice and the credit line.
//
// The window adapts its widgets to the handlers' logic (report/, plot/) through IZenthraView
// and owns the one TZenthraState; it decides nothing that the logic decides. The place search
// (TPlaceSearch) and the zone list's choice of a named zone (TNamedZoneField) are objects of
// their own, which the window wires to its handlers. Control places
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
#include "app/WindowMemory.h"
#include "app/WindowState.h"
#include "app/ZenthraView.h"
#include "report/NamedZone.h"
#include "chart/ChartRequest.h"
#include "ui/NamedZoneField.h"
#include "ui/PlaceSearch.h"
#include "ui/SystemClock.h"
#include "ui/WindowSettings.h"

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
class TTableWindow;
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
  // gives today's date and the system's time zone. With `memory` the window starts with what it
  // remembered there and remembers the controls' values there again when it is closed; without
  // it (and with nothing stored) it starts with its start-up values.
  TForm1(const TRegionalSettings& regional, std::unique_ptr<ISystemClock> clock,
         const TInstallSettings& settings = TInstallSettings::Configured(),
         std::unique_ptr<TWindowSettings> memory = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  // Where ShowMessage goes: a modal message box with an OK button unless replaced (tests
  // answer it at once).
  void SetMessageSink(TShowMessage sink);

  TZenthraState& State() { return m_state; }
  const TZenthraState& State() const { return m_state; }

  // Chooses the zone named by its IANA id, one of QTimeZone::availableTimeZoneIds: it joins the
  // zone list after its 30 entries unless the list holds it already, and is selected; from then
  // on each date's own offset and daylight saving apply, which the daylight-saving choice shows,
  // disabled, and a typed longitude guesses no zone over it. No output follows: the caller gives
  // the one output for everything it changed (PlotLastClick), as the clock import does. False,
  // changing nothing, for an id Qt does not know.
  bool ChooseNamedZone(const QByteArray& ianaId);
  // The IANA id of the selected zone when it is a named one; empty while an entry is selected.
  QByteArray NamedZoneId() const;

  // The name of a place chosen by its name, remembered with the place's coordinates. Set it after
  // the coordinate texts and hemispheres: the user's change of any of them clears it.
  void SetPlaceName(const QString& name);
  QString PlaceName() const;

  // What the window remembers of itself now: what it writes to its memory when it is closed.
  TWindowMemory Remembered() const;

  // Whether the place search's data has been read (or found missing): it is read once, on a
  // thread of its own, after the window's first frame or when the search field first takes the
  // focus, whichever comes first.
  bool PlacesLoaded() const;
  // The place data's fault (the file missing or unreadable) once it was read; empty while the
  // search works.
  QString PlaceDataError() const;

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
  QPushButton* TableBtn;
  // The place search's caption and field, made and run by the search (TPlaceSearch).
  QLabel* Label6;
  QLineEdit* PlaceEdt;
  QLabel* Label7;
  QLineEdit* ShadowEdt;
  // The skyline's file for the precise model: "Horizon..." between the box and the elevation
  // (the chosen profile's name on it once chosen), and beside the elevation the button that
  // clears it.
  QPushButton* HorizonBtn;
  QPushButton* HorizonClearBtn;
  // Why a coordinate text cannot be read yet, under its field while it cannot; hidden otherwise.
  QLabel* LatReasonLbl;
  QLabel* LongReasonLbl;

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
  void TzBoxTypingEnd();
  void PlaceEdited();
  void ChartsBtnClick();
  void TableBtnClick();
  void LatEdtChange();
  void ShadowEdtChange();
  void HorizonBtnClick();
  void HorizonClearBtnClick();
  // Takes the profile in the file at `path` as the observer's skyline, its name on the button;
  // an empty path, or one that cannot be read (with its message where `tell`), none.
  void ApplyHorizonFile(const QString& path, bool tell);

  // What the charts are drawn for: the place, date, clock time and zone the inputs hold (read
  // as the outputs read them, without their messages) with the observer's elevation; none
  // while a coordinate cannot be read.
  std::optional<TChartRequest> ChartRequest() const;
  // The charts' window; none before the first "Charts...".
  TChartWindow* ChartWindow() const { return m_chartWindow; }
  // The observation of the controls as the outputs read them, without their messages; none
  // while a coordinate cannot be read: what the table window follows.
  std::optional<TObservation> ControlsObservation() const;
  // The table window; none before the first "Table...".
  TTableWindow* TableWindow() const { return m_tableWindow; }
  // Picks `dateSerial` in the date picker as the user would: the outputs follow it.
  void PickDate(double dateSerial);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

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
  std::optional<TZoneClock> NamedZoneClock(const TRawInputs& raw) const override;
  std::string ChosenPlaceName() const override;

  void CreateControls();
  // The steps of CreateControls, in the order the controls are created.
  void CreateButtonsReportAndPanel();
  void CreatePlaceControls();
  void CreateDateTimeAndZoneControls();
  // The model choice with the elevation and the shadow, open with it.
  void CreateModelControls();
  void CreatePlotAndCaptions();
  void SetTabOrder();
  void WireEvents();
  // The controls as `memory` remembers them, before any handler is connected; the zone is
  // selected at the first activation, on today's date.
  void Recall(const TWindowMemory& memory);
  // Where the window stood, when that is on one of the screens, moved to lie wholly on it;
  // placed again as the window is first shown, with its frame.
  void RecallPosition(const TWindowMemory& memory);
  void PlaceAtRecalledPosition();
  // The model the "Precise model" box chooses, and the elevation field open with it.
  void ApplyModelChoice();
  // A place the search chose, applied: its coordinates, its zone (else the entry its longitude
  // gives, noted in the report) and its name, with one output.
  void ChoosePlace(const TPlace& place);
  // What gave the output now running: its button, whose refusal of a coordinate text is a
  // message box, or an input's change, which leaves the last output standing while a coordinate
  // text cannot be read, its reason shown under the field.
  enum class TOutputCause : uint8_t { Button, InputChange };
  // Wraps a handler for an event of the user: it runs through RunHandler, and a change of any
  // input lets a paint failure be reported again. An output it gives has `cause`.
  std::function<void()> UserEvent(void (TForm1::*handler)(),
                                  TOutputCause cause = TOutputCause::InputChange);
  // The same for a handler that takes what its event gives (a completion's text).
  std::function<void()> UserEvent(std::function<void()> handler,
                                  TOutputCause cause = TOutputCause::InputChange);
  // Shows under each coordinate field why its text cannot be read, hides the reason of one that
  // can, and answers whether the output may run: always for its button, which shows the refusal
  // in a message box; for an input's change only while both texts can be read.
  bool CoordinatesAllowOutput();
  // The side a decimal text with a minus sign is taken on, South or West, shown by its
  // hemisphere choice (without the choice's click).
  void ShowSideOfText(const QLineEdit* field, TRadioGroup* sides, TCoordinateKind kind);
  // North or East chosen for a text whose minus sign takes it south or west: the minus sign
  // goes, and the text is the side chosen.
  void TakeSideChosen(QLineEdit* field, const TRadioGroup* sides, TCoordinateKind kind);
  // The shadow's height the field holds: none while it is empty or holds no height above 0.
  std::optional<double> ShadowHeightOfField() const;
  // The open charts' window follows the inputs as they are after a user's event.
  void ChartsFollowInputs();
  // The open table window follows them too.
  void TableFollowInputs();
  // An error raised while painting: shown once after the paint, and not again for the same
  // failure until an input changes.
  void PaintFailed(const std::string& message);

  TZenthraState m_state;
  std::unique_ptr<ISystemClock> m_clock;
  TInstallSettings m_settings;
  TShowMessage m_messageSink;
  QString m_horizonFile;  // the skyline's file, empty for none
  std::unique_ptr<TWindowSettings> m_memory;
  // The zone the first activation selects: a named one, else an entry.
  int32_t m_startZoneEntry;
  QByteArray m_startZoneName;
  bool m_activated = false;
  std::optional<TScreenPoint> m_recalledPosition;  // where the window stood in the last run
  std::optional<std::string> m_paintFailureShown;
  bool m_painted = false;
  // The place search beside the report area, and the zone list's choice of a zone by its name.
  TPlaceSearch* m_placeSearch = nullptr;
  TNamedZoneField* m_zoneField = nullptr;
  TChartWindow* m_chartWindow = nullptr;  // a child window, made by the first "Charts..."
  TTableWindow* m_tableWindow = nullptr;  // a child window, made by the first "Table..."
  std::optional<int32_t> m_tableClock;    // the table window's clock, as remembered
  int m_userEventDepth = 0;               // user events running, one inside another
  // Outside any user's event (code that calls a handler) an output is as its button's.
  TOutputCause m_outputCause = TOutputCause::Button;
};

}  // namespace zenthra::ui
