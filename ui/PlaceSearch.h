// SPDX-License-Identifier: MIT
// The place search: its caption ("Place") and its field on the window, the location data read
// on a worker thread once, the places the data completes offered in a list below the field as
// the user types, and a place chosen from the list or by Enter handed to OnChoose. The name of
// the place chosen last stands in the field until the user's own coordinates replace it.
//
// The caption and the field are children of the window itself, beside its other controls; the
// window applies a chosen place to its coordinates and zone and gives the output.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "places/PlaceDatabase.h"

class QCompleter;
class QLabel;
class QLineEdit;
class QStringListModel;
class QWidget;

namespace zenthra::ui {

// The place search's messages for Enter on a text that names no place, and on one that names
// several (each listed with its coordinates and zone).
std::string UnknownPlaceMessage(const QString& typed);
std::string AmbiguousPlaceMessage(const QString& typed, const std::vector<const TPlace*>& places);

// A chosen place as the window's coordinate controls take it: decimal degrees without their
// sign, the sides by the hemispheres (North 0, South 1; East 0, West 1).
struct TPlaceCoordinates {
  std::string LatitudeText;
  int32_t NorthSouthIndex = 0;
  std::string LongitudeText;
  int32_t EastWestIndex = 0;
};
TPlaceCoordinates PlaceCoordinatesOf(const TPlace& place, const std::string& decimalSeparator);

class TPlaceSearch : public QObject {
  Q_OBJECT

 public:
  // The caption and the field (objects "Label6" and "PlaceEdt") and the field's completion
  // ("PlaceCompleter") made on `window`, in the free room beside "Compute Sunrise/Sunset".
  explicit TPlaceSearch(QWidget* window);
  // The worker reading the place data stops at its next element: the process ends without
  // waiting for a large file's reading.
  ~TPlaceSearch() override;
  TPlaceSearch(const TPlaceSearch&) = delete;
  TPlaceSearch& operator=(const TPlaceSearch&) = delete;

  QLabel* Caption() const { return m_caption; }
  QLineEdit* Field() const { return m_field; }
  QCompleter* Completer() const { return m_completer; }

  // Where a place chosen goes, and a message for Enter on a text that names no single place
  // (or while the data cannot be read). Both are called inside the user's event.
  std::function<void(const TPlace&)> OnChoose;
  std::function<void(const std::string&)> OnMessage;

  // The name of the place chosen last; empty for the user's own coordinates. SetPlaceName sets
  // it alone; ShowPlace sets it and shows it in the field, from its start.
  void SetPlaceName(const QString& name) { m_placeName = name; }
  QString PlaceName() const { return m_placeName; }
  void ShowPlace(const QString& name);
  // The named place forgotten: the user's own coordinates replace it, and the field no longer
  // shows it (a text the user is typing stays).
  void ForgetPlaceName();

  // Whether the place data has been read (or found missing), and its fault then; empty while
  // the search works.
  bool PlacesLoaded() const { return m_placesTaken; }
  QString PlaceDataError() const { return m_placeDataError; }
  // The data read a little after the window's first frame, when no one types a place yet; the
  // field's focus starts the reading at once.
  void LoadSoon();

  // The user's events: a text typed, offered places for; Enter, which looks the text up; a
  // label taken from the list.
  void Typed();
  void Enter();
  void Choose(const QString& label);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The place data as the worker thread read it: the database, or the fault that left none.
  struct TPlaceLoad {
    std::shared_ptr<const TPlaceDatabase> Database;
    QString Error;
  };
  // The data read on a worker thread once, taken in when the reading ends (or, for Enter,
  // waited for); the places offered for the text typed; a place taken handed on.
  void StartLoading();
  void TakeLoaded();
  void Offer();
  void Take(const TPlace& place);

  QLabel* m_caption;
  QLineEdit* m_field;
  QStringListModel* m_labels;
  QCompleter* m_completer;
  QString m_placeName;
  QFutureWatcher<TPlaceLoad>* m_load = nullptr;
  // Set when the search goes: its worker then stops reading, and the process need not wait.
  std::shared_ptr<std::atomic<bool>> m_loadStop = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<const TPlaceDatabase> m_places;
  QString m_placeDataError;
  bool m_placesTaken = false;
  std::vector<const TPlace*> m_offeredPlaces;  // in the order of m_labels
};

}  // namespace zenthra::ui
