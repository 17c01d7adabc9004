// SPDX-License-Identifier: MIT
// The zone field's choice of a zone by its IANA name, over the window's zone list and its
// daylight-saving choice: a named zone joins the list after its entries and is selected, the
// daylight-saving choice then shows the zone's own, disabled, and the user's own comes back
// with an entry. It completes what is typed over the entries and the zone names Qt knows.
//
// The list and the choice stay the window's controls; this object keeps what they show right.
// It gives no output: the window's handlers do.
#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/NamedZone.h"

class QCompleter;
class QStringListModel;

namespace zenthra::ui {

class TComboBox;
class TDatePicker;
class TRadioGroup;
class TTimePicker;

// The daylight-saving choice's caption while it shows the user's own choice.
inline constexpr const char* kDaylightCaption = "Daylight Saving";

// How a place's zone was taken: by its name, guessed from its longitude, or none (the zone
// stays as it was).
enum class TPlaceZone : uint8_t { Named, Guessed, Kept };

// What a text typed into the zone field chose: nothing new (the field shows the zone in use),
// a zone (selected now), or nothing known, with the message that says so.
struct TZoneTyping {
  bool Chosen = false;
  std::optional<std::string> Refusal;
};

class TNamedZoneField : public QObject {
  Q_OBJECT

 public:
  // Over the window's zone list, its daylight-saving choice and the date and time a zone's
  // daylight saving is read at; the list's completion is set up now, filled later.
  TNamedZoneField(TComboBox* zones, TRadioGroup* daylight, const TDatePicker* date,
                  const TTimePicker* time, std::string decimalSeparator, QObject* parent);

  // The zone named by its IANA id chosen (see TForm1::ChooseNamedZone); false, changing
  // nothing, for an id Qt does not know.
  bool Choose(const QByteArray& ianaId);
  // The IANA id of the selected zone when it is a named one; empty while an entry is selected.
  QByteArray Id() const;
  // The list's item `index` selected by code, and the daylight-saving choice shown for it.
  void Select(int index);
  // What the selected named zone reads at the picked date and time; none for an entry.
  std::optional<TNamedZoneReading> Reading() const;
  // The daylight-saving choice for the selected zone: the user's own for an entry; for a named
  // zone the zone's daylight saving at the picked date and time, disabled. The user's choice is
  // kept meanwhile and comes back with an entry.
  void ShowDaylight();
  // The user's own daylight-saving choice: shown, or kept for later while a named zone shows
  // its own; and read back, wherever it is kept.
  void SetUserDaylightIndex(int32_t index);
  int32_t UserDaylightIndex() const;

  // The text typed into the field, read as its typing ends: an entry of the list or a zone name
  // selects it; an emptied field or an unknown text shows the zone in use again.
  TZoneTyping TakeTyped();
  // A place's zone: its own by its name, else, where its longitude gives one, the entry of that
  // longitude, also over a named zone, which is not this place's.
  TPlaceZone ChooseForPlace(const QByteArray& ianaId, long double longitude);
  // The entry a typed longitude gives, unless a named zone is chosen: the guess never replaces
  // a zone chosen by its name.
  void GuessFromLongitude(long double longitude);

  // The system's zone by its name, as the clock import chose it last; any other selection
  // forgets it.
  void MarkImported(const QByteArray& ianaId) { m_importedZone = ianaId; }
  // The named zone the user chose (by its name, or a place's), not the clock import's: "now"
  // keeps it. Empty for an entry or the import's zone.
  QByteArray ChosenId() const;
  // The completion of the field's text, whose choice ends the typing.
  QCompleter* Completer() const { return m_completer; }

 private:
  // The completion, over the entries and the zone ids Qt knows, filled when the field first
  // takes the focus: the start-up does not wait for the ids.
  void FillCompletion();

  TComboBox* m_zones;
  TRadioGroup* m_daylight;
  const TDatePicker* m_date;
  const TTimePicker* m_time;
  std::string m_decimalSeparator;
  QCompleter* m_completer;
  QStringListModel* m_names;  // empty until the field first has the focus
  // The daylight-saving choice the user made, kept while a named zone shows its own.
  int32_t m_userDaylightIndex = 0;
  bool m_daylightShowsZone = false;
  QByteArray m_importedZone;
};

// The instant `utcMilliseconds` on the clock of the zone named `ianaId`, as the pickers take
// it: its date serial and its time as a fraction of the day.
struct TPickedNow {
  double Date = 0;
  double Time = 0;
};
TPickedNow PickedNowOn(const QByteArray& ianaId, int64_t utcMilliseconds);

// The report's note on a place's zone that was not taken by its name; none where it was.
std::vector<std::string> PlaceZoneNotes(const std::string& placeLabel, TPlaceZone zone);

}  // namespace zenthra::ui
