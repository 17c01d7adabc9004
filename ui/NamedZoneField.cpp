// SPDX-License-Identifier: MIT
#include "ui/NamedZoneField.h"

#include <QCompleter>
#include <QDateTime>
#include <QLineEdit>
#include <QStringListModel>
#include <QTimeZone>

#include <utility>

#include "app/ZoneChoice.h"
#include "app/ZoneList.h"
#include "core/Units.h"
#include "report/QtText.h"
#include "ui/Controls.h"

namespace zenthra::ui {

namespace {

// The zone list's entries come first; named zones follow them.
constexpr int kZoneEntryCount = static_cast<int>(kTimeZoneEntries.size());

// Hours of a zone's daylight saving as the daylight-saving caption writes them: whole, or with
// the decimals they need, in the regional decimal separator ("0.5", "-1").
std::string DaylightHoursText(int32_t seconds, const std::string& dp) {
  return DecimalText(static_cast<long double>(seconds) / kSecondsPerHour, 2, dp);
}

}  // namespace

TNamedZoneField::TNamedZoneField(TComboBox* zones, TRadioGroup* daylight, const TDatePicker* date,
                                 const TTimePicker* time, std::string decimalSeparator,
                                 QObject* parent)
    : QObject(parent),
      m_zones(zones),
      m_daylight(daylight),
      m_date(date),
      m_time(time),
      m_decimalSeparator(std::move(decimalSeparator)) {
  // Completion in a list below the field, of the entries and the zone names that hold what is
  // typed, whatever its case ("kathm" offers Asia/Kathmandu).
  m_names = new QStringListModel(this);
  m_completer = new QCompleter(m_names, m_zones);
  m_completer->setCaseSensitivity(Qt::CaseInsensitive);
  m_completer->setFilterMode(Qt::MatchContains);
  m_completer->setCompletionMode(QCompleter::PopupCompletion);
  m_zones->lineEdit()->setCompleter(m_completer);
  m_zones->OnFocusIn = [this] { FillCompletion(); };
}

bool TNamedZoneField::Choose(const QByteArray& ianaId) {
  if (ianaId.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(ianaId)) return false;
  int index = m_zones->findData(ianaId);
  if (index < kZoneEntryCount) {
    m_zones->addItem(QString::fromUtf8(ianaId), ianaId);
    index = m_zones->count() - 1;
  }
  Select(index);
  return true;
}

QByteArray TNamedZoneField::Id() const {
  const int index = m_zones->currentIndex();
  return index >= kZoneEntryCount ? m_zones->itemData(index).toByteArray() : QByteArray();
}

void TNamedZoneField::Select(int index) {
  // The clock import marks the system's zone as its own after selecting it.
  m_importedZone.clear();
  m_zones->setCurrentIndex(index);
  // The field shows the item also where it was selected already and other text was typed.
  if (m_zones->lineEdit()->text() != m_zones->itemText(index)) {
    m_zones->lineEdit()->setText(m_zones->itemText(index));
    m_zones->lineEdit()->setCursorPosition(0);
  }
  ShowDaylight();
}

std::optional<TNamedZoneReading> TNamedZoneField::Reading() const {
  const QByteArray id = Id();
  if (id.isEmpty()) return std::nullopt;
  return NamedZoneReadingAt(QTimeZone(id), m_date->Date(), m_time->Time());
}

void TNamedZoneField::ShowDaylight() {
  const std::optional<TNamedZoneReading> reading = Reading();
  if (!reading) {
    if (m_daylightShowsZone) {
      m_daylightShowsZone = false;
      m_daylight->SetItemIndexWithoutClick(m_userDaylightIndex);
      m_daylight->setTitle(QStringOf(kDaylightCaption));
      m_daylight->setEnabled(true);
    }
    return;
  }
  if (!m_daylightShowsZone) {
    m_daylightShowsZone = true;
    m_userDaylightIndex = m_daylight->ItemIndex();
    m_daylight->setEnabled(false);
  }
  // The hours the zone adds then: the item that says so, or where none does (half an hour on
  // Lord Howe, an hour back in Dublin's winter) none, and the hours in the caption.
  const int32_t seconds = reading->Time.DaylightSeconds;
  const std::optional<int32_t> choice = DaylightChoiceOfSeconds(seconds);
  m_daylight->SetItemIndexWithoutClick(choice.value_or(-1));
  m_daylight->setTitle(choice ? QStringOf(kDaylightCaption) + QStringLiteral(" (zone)")
                              : QStringOf(kDaylightCaption) + QStringLiteral(": ") +
                                    QStringOf(DaylightHoursText(seconds, m_decimalSeparator)) +
                                    QStringLiteral(" h (zone)"));
}

void TNamedZoneField::SetUserDaylightIndex(int32_t index) {
  if (m_daylightShowsZone) {
    m_userDaylightIndex = index;
  } else {
    m_daylight->SetItemIndexWithoutClick(index);
  }
}

int32_t TNamedZoneField::UserDaylightIndex() const {
  return m_daylightShowsZone ? m_userDaylightIndex : m_daylight->ItemIndex();
}

TZoneTyping TNamedZoneField::TakeTyped() {
  QLineEdit* field = m_zones->lineEdit();
  const QString typed = field->text();
  const int current = m_zones->currentIndex();
  const QString shown = current >= 0 ? m_zones->itemText(current) : QString();
  if (typed == shown) return {};  // nothing new was typed, or its choice was already made
  if (typed.trimmed().isEmpty()) {
    // An emptied field chooses nothing: it shows the zone in use again.
    field->setText(shown);
    field->setCursorPosition(0);
    return {};
  }
  std::vector<std::string> items;
  for (int i = 0; i < m_zones->count(); ++i) items.push_back(Utf8Of(m_zones->itemText(i)));
  if (const auto item = ItemTyped(items, Utf8Of(typed))) {
    Select(*item);
    return {.Chosen = true, .Refusal = std::nullopt};
  }
  std::vector<std::string> ids;
  for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) ids.push_back(id.toStdString());
  if (const auto id = ZoneIdTyped(ids, Utf8Of(typed))) {
    Choose(QByteArray::fromStdString(*id));
    return {.Chosen = true, .Refusal = std::nullopt};
  }
  // Refused: the field shows the zone in use again, before the message.
  field->setText(shown);
  field->setCursorPosition(0);
  return {.Chosen = false, .Refusal = UnknownZoneMessage(Utf8Of(typed))};
}

TPlaceZone TNamedZoneField::ChooseForPlace(const QByteArray& ianaId, long double longitude) {
  if (Choose(ianaId)) return TPlaceZone::Named;
  const auto zone = ZoneGuessedFromLongitude(ZoneEntryTexts(), longitude);
  if (!zone) return TPlaceZone::Kept;
  Select(*zone);
  return TPlaceZone::Guessed;
}

void TNamedZoneField::GuessFromLongitude(long double longitude) {
  if (!Id().isEmpty()) return;
  if (const auto zone = ZoneGuessedFromLongitude(ZoneEntryTexts(), longitude)) Select(*zone);
}

QByteArray TNamedZoneField::ChosenId() const {
  const QByteArray id = Id();
  return id != m_importedZone ? id : QByteArray();
}

void TNamedZoneField::FillCompletion() {
  if (m_names->rowCount() > 0) return;
  QStringList names;
  for (const char* entry : kTimeZoneEntries) names << QStringOf(entry).trimmed();
  for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) names << QString::fromUtf8(id);
  m_names->setStringList(names);
}

TPickedNow PickedNowOn(const QByteArray& ianaId, int64_t utcMilliseconds) {
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(utcMilliseconds, QTimeZone(ianaId));
  return TPickedNow{.Date = DateSerialOf(now.date()), .Time = DayFractionOf(now.time())};
}

std::vector<std::string> PlaceZoneNotes(const std::string& placeLabel, TPlaceZone zone) {
  if (zone == TPlaceZone::Named) return {};
  return {"", "No time zone is known for " + placeLabel +
                  (zone == TPlaceZone::Guessed ? ": the zone was guessed from its longitude"
                                               : ": the time zone is left as it was")};
}

}  // namespace zenthra::ui
