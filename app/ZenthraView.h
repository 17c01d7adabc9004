// SPDX-License-Identifier: MIT
// The narrow view of the main window that the handlers' logic works against: the input
// controls' values, the report area, the plot box, the label above it and the analemma view
// choice. The Qt window implements it by adapting its widgets; tests and the command line
// implement it with plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Observation.h"
#include "app/WindowState.h"
#include "app/ZoneClock.h"
#include "core/Inputs.h"

namespace zenthra {

class IZenthraView {
 public:
  virtual ~IZenthraView() = default;

  // The input controls' values as they stand now (date, zone entry, coordinate texts and
  // hemispheres, daylight-saving choice, clock time).
  virtual TRawInputs ReadRawInputs() const = 0;
  // A modal message box with an OK button; returns when the user closes it.
  virtual void ShowMessage(const std::string& text) = 0;

  // The report area (Memo1): remove all lines; append lines at the end (an empty text appends
  // an empty line).
  virtual void ClearReport() = 0;
  virtual void AppendReportLines(const std::vector<std::string>& lines) = 0;

  // The plot box (PBox): ask for a repaint that follows later; its size in pixels.
  virtual void InvalidatePlot() = 0;
  virtual int32_t PlotWidth() const = 0;
  virtual int32_t PlotHeight() const = 0;

  // The label above the plot box (ImageLbl).
  virtual void SetImageCaption(const std::string& caption) = 0;

  // The selected item of the analemma view group (AnTypegrp): 0, 1 or 2.
  virtual int32_t AnalemmaTypeIndex() const = 0;

  // The date and time pickers' own values (date serial, fraction of a day), read by the
  // sun-path paint.
  virtual double PickedDate() const = 0;
  virtual double PickedTime() const = 0;

  // The main window's outer width and height in pixels (817 x 600 as it starts).
  virtual int32_t WindowWidth() const = 0;
  virtual int32_t WindowHeight() const = 0;

  // The clock of the zone chosen by name in `raw` over its picked date's year (the window reads
  // it from Qt's zone data); none from a view without zone data.
  virtual std::optional<TZoneClock> NamedZoneClock(const TRawInputs& raw) const {
    static_cast<void>(raw);
    return std::nullopt;
  }
  // The name of the place chosen by its name; empty when it is known by its coordinates.
  virtual std::string ChosenPlaceName() const { return {}; }
};

// The observation the window's report and analemma compute: the view's controls as they stand
// (ObservationOfControls, with the view's named-zone clock and place name) for the state's
// observer and model. A refused coordinate's message is shown in the view's message box and
// none is returned. `gathered` receives the inputs as GatherInputs gathers them either way (a
// refused coordinate as 0): what the window's state holds after a refusal. From a view without
// zone data a named zone keeps the one offset it reads at the picked time, read at the clock
// time its instant shows.
std::optional<TObservation> ObservationOfView(IZenthraView& view, const TZenthraState& state,
                                              TObserverInput& gathered);

}  // namespace zenthra
