// SPDX-License-Identifier: MIT
#include "app/ZenthraView.h"

#include <utility>

#include "core/Units.h"

namespace zenthra {

std::optional<TObservation> ObservationOfView(IZenthraView& view, const TZenthraState& state,
                                              TObserverInput& gathered) {
  TRawInputs raw = view.ReadRawInputs();
  TZoneClock namedClock;
  if (raw.NamedZone) {
    if (std::optional<TZoneClock> clock = view.NamedZoneClock(raw)) {
      namedClock = std::move(*clock);
    } else {
      // The zone's one offset at the picked time, read at the time its instant shows: the same
      // instant and clock time as the zone's own clock gives them.
      const TNamedZoneTime& named = *raw.NamedZone;
      namedClock = TZoneClock::Fixed(
          static_cast<long double>(named.StandardSeconds + named.DaylightSeconds) /
              kSecondsPerHour,
          0);
      raw.PickedTime = named.ClockTime;
    }
  }
  const TShowMessage showMessage = [&view](const std::string& text) { view.ShowMessage(text); };
  return ObservationOfControls(raw, state.Regional.DecimalSeparator, namedClock,
                               view.ChosenPlaceName(), state.Observer, state.Model, showMessage,
                               gathered);
}

}  // namespace zenthra
