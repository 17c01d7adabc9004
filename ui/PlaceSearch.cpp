// SPDX-License-Identifier: MIT
#include "ui/PlaceSearch.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

#include "ui/Application.h"
#include "ui/Controls.h"

namespace zenthra::ui {

namespace {

// How many places the completion offers at once, the decimals of the coordinates a place
// gives (the data's own precision, a tenth of a metre), how many places a message lists, and
// the room the list takes beside the labels' text.
constexpr size_t kOfferedPlaces = 20;
constexpr int kPlaceDecimals = 6;
constexpr size_t kListedPlaces = 10;
constexpr int kPlaceListMarginPx = 16;
// How long after the first frame the place data is read: the window's start-up has ended (and
// a process that started it, or the window system, has had its turn), and no one types a place
// that soon; the field's focus starts the reading at once.
constexpr int kPlaceLoadDelayMs = 200;

}  // namespace

std::string UnknownPlaceMessage(const QString& typed) {
  return "No place is named '" + typed.toStdString() +
         "': type a city (\"Berlin\"), its state or country after a comma (\"Springfield, "
         "Illinois\"), or a weather station's ICAO code (\"EDDT\")";
}

std::string AmbiguousPlaceMessage(const QString& typed, const std::vector<const TPlace*>& places) {
  std::string text = "'" + typed.toStdString() + "' names " + std::to_string(places.size()) +
                     " places; add the state or country after a comma:";
  for (size_t i = 0; i < places.size() && i < kListedPlaces; ++i) {
    const TPlace& place = *places[i];
    text += "\n" + PlaceLabel(place).toStdString() + " (" + PlaceCoordinatesText(place) +
            (place.Zone.isEmpty() ? std::string() : ", " + place.Zone.toStdString()) + ")";
  }
  if (places.size() > kListedPlaces) {
    text += "\nand " + std::to_string(places.size() - kListedPlaces) + " more";
  }
  return text;
}

TPlaceCoordinates PlaceCoordinatesOf(const TPlace& place, const std::string& decimalSeparator) {
  return TPlaceCoordinates{
      .LatitudeText = DecimalText(std::fabs(place.Latitude), kPlaceDecimals, decimalSeparator),
      .NorthSouthIndex = place.Latitude < 0 ? 1 : 0,
      .LongitudeText = DecimalText(std::fabs(place.Longitude), kPlaceDecimals, decimalSeparator),
      .EastWestIndex = place.Longitude < 0 ? 1 : 0,
  };
}

TPlaceSearch::TPlaceSearch(QWidget* window) : QObject(window) {
  // Its list of places opens below the field, over the report area.
  m_caption = new QLabel(QStringLiteral("Place"), window);
  m_caption->setObjectName(QStringLiteral("Label6"));
  PlaceAutoSizeLabel(m_caption, 324, 286, 26, 13);

  m_field = new QLineEdit(window);
  m_field->setObjectName(QStringLiteral("PlaceEdt"));
  m_field->setGeometry(356, 282, 141, 21);
  m_field->setPlaceholderText(QStringLiteral("Find a place..."));
  m_field->setToolTip(QStringLiteral(
      "A city (\"Berlin\"), with its state or country after a comma, or a weather station's "
      "ICAO code: sets the latitude, the longitude and the place's time zone"));
  m_field->setClearButtonEnabled(false);
  m_caption->setBuddy(m_field);
  // The completion offers what the place data completes (case and accents not counting), as it
  // stands: the list shows every place offered and filters nothing itself.
  m_labels = new QStringListModel(this);
  m_completer = new QCompleter(m_labels, this);
  m_completer->setObjectName(QStringLiteral("PlaceCompleter"));
  m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  m_completer->setMaxVisibleItems(10);
  m_completer->setWidget(m_field);
  m_field->installEventFilter(this);
}

TPlaceSearch::~TPlaceSearch() { m_loadStop->store(true); }

void TPlaceSearch::ShowPlace(const QString& name) {
  m_placeName = name;
  m_field->setText(name);
  m_field->setCursorPosition(0);
}

void TPlaceSearch::ForgetPlaceName() {
  if (m_placeName.isEmpty()) return;
  // The field keeps a text the user is typing; the chosen place's name no longer stands there.
  if (m_field->text() == m_placeName) m_field->clear();
  m_placeName.clear();
}

void TPlaceSearch::LoadSoon() {
  QTimer::singleShot(kPlaceLoadDelayMs, this, [this] { StartLoading(); });
}

bool TPlaceSearch::eventFilter(QObject* watched, QEvent* event) {
  // Or as soon as the field takes the focus.
  if (watched == m_field && event->type() == QEvent::FocusIn) StartLoading();
  return QObject::eventFilter(watched, event);
}

void TPlaceSearch::Typed() {
  StartLoading();
  Offer();
}

void TPlaceSearch::Offer() {
  const QString typed = m_field->text();
  m_offeredPlaces.clear();
  QStringList labels;
  if (m_places && !typed.trimmed().isEmpty()) {
    m_offeredPlaces = m_places->Complete(typed, kOfferedPlaces);
    for (const TPlace* place : m_offeredPlaces) labels << PlaceLabel(*place);
  }
  m_labels->setStringList(labels);
  QAbstractItemView* list = m_completer->popup();
  if (labels.isEmpty() || !m_field->hasFocus()) {
    list->hide();
    return;
  }
  // Below the field, as wide as its longest label, which is wider than the field.
  int width = m_field->width();
  const QFontMetrics metrics = list->fontMetrics();
  for (const QString& label : labels) {
    width = std::max(width, metrics.horizontalAdvance(label) + kPlaceListMarginPx +
                                list->verticalScrollBar()->sizeHint().width());
  }
  m_completer->complete(QRect(0, 0, width, m_field->height()));
}

void TPlaceSearch::Choose(const QString& label) {
  for (size_t i = 0; i < m_offeredPlaces.size(); ++i) {
    if (PlaceLabel(*m_offeredPlaces[i]) == label) {
      Take(*m_offeredPlaces[i]);
      return;
    }
  }
}

void TPlaceSearch::Enter() {
  // Enter on a place highlighted in the list reaches the field first, then the list, which
  // takes it.
  QAbstractItemView* list = m_completer->popup();
  if (list->isVisible() && list->selectionModel()->hasSelection()) return;
  list->hide();
  const QString typed = m_field->text().simplified();
  // Nothing typed, or the place already chosen.
  if (typed.isEmpty() || typed == m_placeName) return;
  // Enter waits for the data where it is still being read: tens of milliseconds at most.
  StartLoading();
  TakeLoaded();
  if (!m_places) {
    OnMessage(m_placeDataError.toStdString());
    return;
  }
  // A label of the list as it stands (a station's among them), else what the text names.
  for (const TPlace* place : m_offeredPlaces) {
    if (PlaceLabel(*place) == typed) {
      Take(*place);
      return;
    }
  }
  const TPlaceMatch match = m_places->Find(typed);
  if (match.Place != nullptr) {
    Take(*match.Place);
  } else if (match.Candidates.empty()) {
    OnMessage(UnknownPlaceMessage(typed));
  } else {
    OnMessage(AmbiguousPlaceMessage(typed, match.Candidates));
  }
}

void TPlaceSearch::Take(const TPlace& place) {
  m_completer->popup()->hide();
  OnChoose(place);
}

void TPlaceSearch::StartLoading() {
  if (m_load != nullptr) return;
  m_load = new QFutureWatcher<TPlaceLoad>(this);
  connect(m_load, &QFutureWatcherBase::finished, this,
          [this] { RunHandler([this] { TakeLoaded(); }); });
  // The task holds nothing of the window: a window closed meanwhile leaves it to end alone.
  m_load->setFuture(QtConcurrent::run([path = LocationsPath(), stop = m_loadStop] {
    TPlaceLoad load;
    try {
      TPlaceReading reading;
      reading.Stop = stop.get();
      load.Database = std::make_shared<const TPlaceDatabase>(LoadPlaceDatabase(path, reading));
    } catch (const std::exception& error) {
      load.Error = QString::fromUtf8(error.what());
    }
    return load;
  }));
}

void TPlaceSearch::TakeLoaded() {
  if (m_placesTaken || m_load == nullptr) return;
  m_load->waitForFinished();
  m_placesTaken = true;
  TPlaceLoad load = m_load->result();
  m_places = std::move(load.Database);
  m_placeDataError = load.Error;
  if (!m_places) {
    // The search says why it cannot work; everything else does.
    m_completer->popup()->hide();
    m_field->clear();
    m_field->setPlaceholderText(m_placeDataError);
    m_field->setToolTip(m_placeDataError);
    m_field->setEnabled(false);
    m_caption->setEnabled(false);
    return;
  }
  // What was typed while the data was read is offered now.
  if (m_field->hasFocus() && !m_field->text().isEmpty() && m_field->text() != m_placeName) {
    Offer();
  }
}

}  // namespace zenthra::ui
