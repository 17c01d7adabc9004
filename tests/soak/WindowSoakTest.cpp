// SPDX-License-Identifier: MIT
// The window under a long seeded random sequence of user actions: typing and deleting in both
// coordinate fields, hemisphere and daylight choices, zone picks from the list, the keyboard, the
// wheel and typed into the field, zone names typed (mistyped too), place names typed into the
// place search (taken from its list, or Enter on them, ambiguous and unknown ones too), typed
// dates, the calendar,
// stepped and typed times, both buttons, the analemma views, the clock import with changing
// system settings (zones of no entry, named or not, among them), the "Precise model" box and the
// elevation it opens (typed, stepped, beyond its range), the wheel over the pickers, the
// elevation and the report area, focus moved with Tab and Shift+Tab followed by a key, the
// window resized, and "Charts..." opening the charts' window, its tabs chosen and the window
// closed again with Escape or its close button. The real message boxes open and are answered as
// soon as they are up, with their OK button or with Escape. It runs in three regional settings:
// the C locale's, a German one (a comma between whole part and decimals, day first, a 24-hour
// clock) and one whose
// decimal separator is the two-byte ARABIC DECIMAL SEPARATOR. Most steps leave both coordinates
// readable, so that the outputs run rather than their messages. Keys and clicks reach the window
// as a user's do: the window system has its turn between two keystrokes, a key goes to a list
// that shows, and a click elsewhere closes that list before it does anything else.
//
// It must end with no crash, with no exception escaping every handler to the event loop's edge,
// with every box showing one of the system's own texts (a foreign exception that a handler's
// guard caught shows its own text or "Unknown error"), with the controls at their places at every
// size of the window and the window never smaller than its design size, with one charts' window,
// not modal, that shows the charts of the main window's inputs whenever it is open and they can
// be read, with the window still
// giving the right report for its defaults (a fresh window's with the same "Precise model" box
// and elevation), and, in the sanitizer build, with no leak at exit.
// ZENTHRA_SOAK_SEED and ZENTHRA_SOAK_STEPS (steps in each regional setting) replay, lengthen or
// shorten a run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QDate>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "report/SunReport.h"
#include "app/ZoneChoice.h"
#include "app/ZoneClock.h"
#include "core/DmsText.h"
#include "core/Errors.h"
#include "core/Inputs.h"
#include "places/PlaceDatabase.h"
#include "report/TimeText.h"
#include "tests/support/ScratchSettings.h"
#include "tests/ui/UiActions.h"
#include "ui/Application.h"
#include "ui/ChartWindow.h"
#include "ui/Controls.h"
#include "ui/SystemClock.h"
#include "ui/U_Zenthra2.h"

namespace zenthra::ui {
namespace {

using testing::ChooseZoneFromList;
using testing::ClickRadioButton;
using testing::kAsteriskLine;
using testing::MemoLines;

constexpr uint32_t kDefaultSeed = 20010516;
constexpr int kDefaultSteps = 1200;  // in each regional setting
constexpr size_t kTrailLength = 40;  // actions printed when the run fails
// More than this share of the steps must leave both coordinates readable, as angles of this
// world (up to this many degrees), from any seed: 300 steps from some seeds read 55 %.
constexpr double kLeastReadableShare = 0.5;
constexpr long double kLargestSaneDegrees = 1e6L;
constexpr int kCalendarWaitMs = 2000;
constexpr int kActivateWaitMs = 2000;
constexpr int kActivateAgainMs = 250;
// The window's design size; it cannot be made smaller.
constexpr int kDesignWidthPx = 809;
constexpr int kDesignHeightPx = 569;
constexpr int kCreditLineHeightPx = 17;
// A spot of the window above and left of every control.
constexpr QPoint kBareSpot(6, 6);

int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// The clock and time zone the system reports: the soak changes them between clock imports.
class TSoakClock : public ISystemClock {
 public:
  bool HasInfo = true;
  bool Daylight = false;
  int32_t Bias = 300;
  int32_t DaylightBias = -60;
  std::string Zone = "America/New_York";  // the system zone's IANA id, empty for none
  double Now = 37027.5;  // 16 May 2001, 12:00

  bool HasTimeZoneInfo() const override { return HasInfo; }
  bool DaylightInEffect() const override { return Daylight; }
  int32_t BiasMinutes() const override { return Bias; }
  int32_t DaylightBiasMinutes() const override { return DaylightBias; }
  std::string ZoneId() const override { return Zone; }
  double LocalNow() const override { return Now; }
  // The local date and time less the offset in force: Bias, and DaylightBias while Daylight.
  int64_t UtcNowMilliseconds() const override {
    constexpr double kMillisecondsPerDay = 86400000.0;
    constexpr int64_t kMillisecondsPerMinute = 60000;
    const double day = std::floor(Now);
    const int64_t local = LocalSecondsOf(day, 0) * 1000 +
                          std::llround((Now - day) * kMillisecondsPerDay);
    return local + (Bias + (Daylight ? DaylightBias : 0)) * kMillisecondsPerMinute;
  }
};

// Answers every message box as a user would once it is up, by clicking OK or, now and then, by
// pressing Escape, and keeps its text.
class TBoxAnswerer {
 public:
  explicit TBoxAnswerer(uint32_t seed) : m_random(seed) {
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { AnswerOpenBox(); });
    m_timer.start();
  }

  std::vector<std::string> Texts;
  int Escaped = 0;             // boxes closed with Escape
  bool EscapeIgnored = false;  // a box stayed open after Escape

 private:
  // A box is up once the window system shows it: answered before that, faster than any user,
  // it would be gone before the platform's activation of it arrives, which then leaves the keyboard
  // with a hidden box and no window active.
  void AnswerOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box->windowHandle() == nullptr ||
        !box->windowHandle()->isExposed()) {
      return;
    }
    Texts.push_back(box->text().toStdString());
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (ok != nullptr && std::uniform_int_distribution<int>(0, 2)(m_random) != 0) {
      QTest::mouseClick(ok, Qt::LeftButton);
      return;
    }
    ++Escaped;
    QTest::keyClick(box, Qt::Key_Escape);
    // A box that Escape does not close would hold the run: closed all the same, and the run
    // fails on it.
    if (box->isVisible()) {
      EscapeIgnored = true;
      box->reject();
    }
  }

  QTimer m_timer;
  std::mt19937 m_random;
};

bool IsSystemText(const std::string& text) {
  for (const char* message :
       {kInvalidOpMessage, kDivByZeroMessage, kOverflowMessage, kRangeCheckMessage,
        kDateEncodeMessage, kInvalidLongitudeMessage, kInvalidLatitudeMessage,
        kLatitudeBeyondPoleMessage}) {
    if (text == message) return true;
  }
  const auto endsWith = [&text](const std::string& tail) {
    return text.size() > tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  };
  // The place search's answers to a name of several places or of none, which quote it.
  const std::string placeHead = UnknownPlaceMessage(QString());
  if (text.rfind(placeHead.substr(0, placeHead.find('\'') + 1), 0) == 0) return true;
  if (text.front() == '\'' && text.find("' names ") != std::string::npos &&
      text.find(" places; add the state or country after a comma:\n") != std::string::npos) {
    return true;
  }
  // The refusal of a zone text, which quotes the text.
  const std::string zoneHead = UnknownZoneMessage("");
  const std::string zoneStart = zoneHead.substr(0, zoneHead.find('\'') + 1);
  const std::string zoneTail = zoneHead.substr(zoneHead.find('\'') + 1);
  if (text.rfind(zoneStart, 0) == 0 && endsWith(zoneTail)) return true;
  return text.front() == '\'' && endsWith("' is not a valid integer value");
}

// The lines of the last sun report in the report area, from its line of asterisks on.
std::vector<std::string> LastReport(const TForm1& form) {
  const std::vector<std::string> lines = MemoLines(form);
  for (size_t i = lines.size(); i-- > 0;) {
    if (lines[i] == kAsteriskLine) return {lines.begin() + static_cast<long>(i), lines.end()};
  }
  return {};
}

class TSoak {
  // A user's action, how often it comes, and whether it begins with a click (on a control, or
  // into a field to type there); the keyboard alone, the wheel and a repaint click nowhere.
  struct TAction {
    int weight;
    std::function<void()> run;
    bool clicks = true;
  };

 public:
  TSoak(TForm1& form, TSoakClock& clock, const TBoxAnswerer& boxes, uint32_t seed)
      : m_form(form),
        m_clock(clock),
        m_boxes(boxes),
        m_random(seed),
        m_separator(QString::fromStdString(form.State().Regional.DecimalSeparator)) {}

  // One random user action; its description joins the trail.
  void Step() {
    // A user who met an unreadable or absurd coordinate's message mostly puts it right.
    const bool unreadable = !Readable(m_form.LatEdt) || !Readable(m_form.LongEdt);
    const std::vector<TAction> actions = {
        {unreadable ? 40 : 0, [this] { PutCoordinatesRight(); }},
        {8, [this] { TypeInto(m_form.LatEdt, "latitude"); }},
        {8, [this] { TypeInto(m_form.LongEdt, "longitude"); }},
        {6, [this] { DeleteIn(m_form.LatEdt, "latitude"); }},
        {6, [this] { DeleteIn(m_form.LongEdt, "longitude"); }},
        {8, [this] { RetypeCoordinate(m_form.LatEdt, "latitude"); }},
        {8, [this] { RetypeCoordinate(m_form.LongEdt, "longitude"); }},
        {5, [this] { Choose(m_form.NSRGrp, "north/south"); }},
        {5, [this] { Choose(m_form.EWRGrp, "east/west"); }},
        {5, [this] { Choose(m_form.DLSRGrp, "daylight"); }},
        {4, [this] { Choose(m_form.AnTypegrp, "analemma view"); }},
        {4, [this] { PickZoneFromList(); }},
        {3, [this] { StepZoneWithKeys(); }},
        {2, [this] { TypeIntoZoneField(); }},
        {3, [this] { TypeZoneName(); }},
        {3, [this] { TypePlaceName(); }},
        {5, [this] { TypeDate(); }},
        {3, [this] { UseTheCalendar(); }},
        {5, [this] { StepDateOrTime(m_form.DatePicker, "date"); }},
        {6, [this] { StepDateOrTime(m_form.TimePicker, "time"); }},
        {3, [this] { TypeIntoTimePart(); }},
        {2, [this] { ClickThePreciseBox(); }},
        {3, [this] { TypeElevation(); }},
        {2, [this] { StepDateOrTime(m_form.ElevationEdt, "elevation"); }},
        {5, [this] { TurnTheWheel(); }, false},
        {4, [this] { MoveFocusWithTab(); }, false},
        {3, [this] { ResizeTheWindow(); }},
        {2, [this] { OpenTheCharts(); }},
        {ChartsOpen() ? 4 : 0, [this] { ChooseAChart(); }},
        {ChartsOpen() ? 20 : 0, [this] { CloseTheCharts(); }},
        {6, [this] { Press(m_form.ShowBtn, "Compute"); }},
        {5, [this] { Press(m_form.AnalemmaBtn, "Analemma"); }},
        {4, [this] { ImportClock(); }},
        {3, [this] { LetTheWindowPaint(); }, false},
    };
    int total = 0;
    for (const TAction& action : actions) total += action.weight;
    int pick = Uniform(0, total - 1);
    for (const TAction& action : actions) {
      if (pick < action.weight) {
        if (action.clicks) CloseAnOpenPopupAsAClickElsewhereDoes();
        if (Broken.empty()) action.run();
        break;
      }
      pick -= action.weight;
    }
    // The window system gets its turn between the user's actions: repaints, timers, boxes.
    QCoreApplication::processEvents();
    if (Readable(m_form.LatEdt) && Readable(m_form.LongEdt)) ++ReadableSteps;
    if (!m_form.NamedZoneId().isEmpty()) ++NamedZoneSteps;
    if (ChartsOpen()) ++ChartSteps;
    CheckTheCharts();
    CheckTheSides();
    if (!m_form.PlaceName().isEmpty()) ++NamedPlaceSteps;
  }

  // Steps after which both coordinate texts read as angles of this world, so that the outputs
  // ran.
  int ReadableSteps = 0;
  // Steps after which a zone chosen by its name was selected.
  int NamedZoneSteps = 0;
  // Steps after which the charts' window was open.
  int ChartSteps = 0;
  // Steps after which a place chosen by its name stood.
  int NamedPlaceSteps = 0;
  // What the run found wrong with the window itself, empty while nothing is.
  std::string Broken;

  // A click anywhere outside an open popup (a list of completions that typing left open) goes to
  // the popup first, which closes on it: the zone list or the calendar never opens over another
  // list. Test clicks go straight to their widget, past Qt's routing to the popup, so a user's
  // click elsewhere is made here before the action's own: the pointer moved off the list to a
  // bare spot of the window, and the click given to the window, which Qt routes to the list.
  void CloseAnOpenPopupAsAClickElsewhereDoes() {
    const QPointer<QWidget> popup = QApplication::activePopupWidget();
    if (popup == nullptr) return;
    Record(std::string("  (the click closes the open ") + popup->metaObject()->className() + ")");
    QCursor::setPos(m_form.mapToGlobal(kBareSpot));
    QCoreApplication::processEvents();
    QTest::mouseClick(m_form.windowHandle(), Qt::LeftButton, {}, kBareSpot);
    QCoreApplication::processEvents();
    if (popup != nullptr && popup->isVisible()) Broken = "a click outside an open list leaves it open";
  }

  std::string Trail() const {
    std::ostringstream out;
    for (const std::string& action : m_trail) out << "  " << action << '\n';
    return out.str();
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
  bool OneIn(int n) { return Uniform(1, n) == 1; }

  // Keys as a user types them: the window system has its turn after each key, as between two
  // keystrokes of a real keyboard, so that a list that one key opens is up before the next key
  // closes it. (Keys sent in one burst would let the platform activate a list already hidden
  // again, leaving the window without the keyboard, which no typing does.)
  // After a Tab the keys go to the control the keyboard moved to, as a user's next keys do.
  static void TypeKeys(QWidget* control, const QString& text) {
    QWidget* target = control;
    for (const QChar character : text) {
      testing::TypeKeys(target, QString(character));
      QCoreApplication::processEvents();
      if (character == QLatin1Char('\t')) {
        QWidget* next = control->window()->focusWidget();
        if (next == nullptr) return;
        target = next;
      }
    }
  }
  // What a field holds after `keys` typed into it over the selection from `from` of `length`
  // characters: the keys before the first Tab, which moves on; a Tab first leaves the field as it
  // was, selection and all.
  static QString TypedInto(QString text, int from, int length, const QString& keys) {
    const qsizetype tab = keys.indexOf(QLatin1Char('\t'));
    if (tab == 0) return text;
    return text.replace(from, length, tab < 0 ? keys : keys.left(tab));
  }
  // A control's whole text typed over: the field taken, its text selected, the keys typed.
  static void Retype(QWidget* control, const QString& text) {
    control->setFocus();
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    if (text.isEmpty()) {
      QTest::keyClick(control, Qt::Key_Delete);
    } else {
      TypeKeys(control, text);
    }
  }

  void Record(std::string action) {
    m_trail.push_back(std::move(action));
    if (m_trail.size() > kTrailLength) m_trail.pop_front();
  }

  // Whether a coordinate text reads as an angle of this world: one that the window takes (a
  // latitude up to a pole) and the outputs take without an arithmetic error (thousands of
  // degrees of longitude are absurd, but fine; 1e300 is not).
  bool Readable(const QString& text, TCoordinateKind kind) const {
    long double value = 0;
    return ReadCoordinate(text.toStdString(), 0, kind, m_form.State().Regional.DecimalSeparator,
                          value) == TCoordinateFault::None &&
           std::fabs(value) <= kLargestSaneDegrees;
  }
  bool Readable(const QLineEdit* field) const {
    return Readable(field->text(), field == m_form.LatEdt ? TCoordinateKind::Latitude
                                                          : TCoordinateKind::Longitude);
  }

  // Mostly what a coordinate is made of, now and then anything a keyboard gives; the decimal
  // separator is the regional one, the other separators' keys are typed too.
  QString RandomCoordinateText(int length) {
    static const QString kDigitKeys = QStringLiteral("0123456789012345678901234567 ");
    static const QString kCoordinateKeys = QStringLiteral("-.,eE$xX+");
    static const QString kOtherKeys = QStringLiteral("abcNSWq;:/'\"#%&()[]_=~\t");
    QString text;
    for (int i = 0; i < length; ++i) {
      if (OneIn(25)) {
        text += m_separator;
        continue;
      }
      const QString& keys = OneIn(40) ? kOtherKeys : OneIn(15) ? kCoordinateKeys : kDigitKeys;
      text += keys[Uniform(0, static_cast<int>(keys.size()) - 1)];
    }
    return text;
  }

  // A coordinate as a user means it: degrees, minutes, seconds, decimal minutes or degrees,
  // decimals in the regional way or with a point; a latitude up to 89 degrees and its minutes.
  QString SaneCoordinate(const QLineEdit* field) {
    const int most = field == m_form.LatEdt ? 89 : 180;
    const QString separator = OneIn(3) ? QStringLiteral(".") : m_separator;
    switch (Uniform(0, 5)) {
      case 0: return QString::number(Uniform(0, 90));
      case 1: return QStringLiteral("%1 %2").arg(Uniform(0, most)).arg(Uniform(0, 59));
      case 2:
        return QStringLiteral("%1 %2 %3%4%5")
            .arg(Uniform(-10, most)).arg(Uniform(0, 59)).arg(Uniform(0, 59)).arg(separator)
            .arg(Uniform(0, 99));
      case 3: return QStringLiteral("%1 %2 %3").arg(Uniform(0, 90)).arg(Uniform(0, 59)).arg(Uniform(0, 59));
      case 4:
        return QStringLiteral("%1 %2%3%4").arg(Uniform(0, most)).arg(Uniform(0, 59)).arg(separator)
            .arg(Uniform(0, 9));
      default:
        return QStringLiteral("%1%2%3").arg(Uniform(-89, most)).arg(separator)
            .arg(Uniform(0, 9999));
    }
  }

  // Mostly a coordinate as a user means it, sometimes absurdly large or beyond a pole,
  // sometimes anything.
  QString RandomCoordinate(const QLineEdit* field) {
    if (OneIn(12)) return QStringLiteral("%1 0 1e%2").arg(Uniform(0, 9)).arg(Uniform(1, 4000));
    if (OneIn(20)) {
      return QStringLiteral("%1%2%3").arg(Uniform(91, 400)).arg(m_separator).arg(Uniform(0, 9));
    }
    if (OneIn(6)) return RandomCoordinateText(Uniform(0, 12));
    return SaneCoordinate(field);
  }

  // A coordinate as a user means it typed over each one that is unreadable or absurd.
  void PutCoordinatesRight() {
    for (QLineEdit* field : {m_form.LatEdt, m_form.LongEdt}) {
      if (Readable(field)) continue;
      const QString text = SaneCoordinate(field);
      Record("put the " + std::string(field == m_form.LatEdt ? "latitude" : "longitude") +
             " right as '" + text.toStdString() + "'");
      TypeKeepingEveryKey(field, [&] { Retype(field, text); },
                          TypedInto(field->text(), 0, static_cast<int>(field->text().size()), text));
    }
  }

  // What typing into a coordinate field must keep: every key typed in the field (the keys after
  // a Tab go to the next control), and no refusal of the text in a message box, which would take the
  // keys that follow. `type` types `wanted`'s keys, `wanted` the field's text afterwards.
  void TypeKeepingEveryKey(QLineEdit* field, const std::function<void()>& type, QString wanted) {
    const size_t boxes = m_boxes.Texts.size();
    type();
    if (field->text() != wanted) {
      Broken = "typed keys were lost: the field holds '" + field->text().toStdString() +
               "', not '" + wanted.toStdString() + "'";
    }
    for (size_t i = boxes; i < m_boxes.Texts.size(); ++i) {
      const std::string& text = m_boxes.Texts[i];
      if (text == kInvalidLongitudeMessage || text == kInvalidLatitudeMessage ||
          text == kLatitudeBeyondPoleMessage) {
        Broken = "typing a coordinate opened the message box '" + text + "'";
      }
    }
  }

  void TypeInto(QLineEdit* field, const char* name) {
    const QString keys = RandomCoordinateText(Uniform(1, 4));
    field->setFocus();
    if (OneIn(3)) QTest::keyClick(field, OneIn(2) ? Qt::Key_Home : Qt::Key_End);
    if (OneIn(4)) QTest::keyClick(field, Qt::Key_Left);
    Record(std::string("type '") + keys.toStdString() + "' into the " + name);
    // The keys go in where the cursor stands, over a selection if there is one.
    const int from = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    const int length = field->hasSelectedText() ? static_cast<int>(field->selectedText().size()) : 0;
    TypeKeepingEveryKey(field, [&] { TypeKeys(field, keys); },
                        TypedInto(field->text(), from, length, keys));
  }

  void DeleteIn(QLineEdit* field, const char* name) {
    const int count = Uniform(1, 5);
    const bool backwards = !OneIn(4);
    Record(std::to_string(count) + (backwards ? " backspaces" : " deletes") + " in the " + name);
    field->setFocus();
    if (!backwards) QTest::keyClick(field, Qt::Key_Home);
    // What the keys leave: a selection goes with the first, then a character each.
    QString wanted = field->text();
    int at = field->cursorPosition();
    int left = count;
    if (field->hasSelectedText()) {
      at = field->selectionStart();
      wanted.remove(at, field->selectedText().size());
      --left;
    }
    if (backwards) {
      const int gone = std::min(left, at);
      wanted.remove(at - gone, gone);
    } else {
      wanted.remove(at, left);
    }
    TypeKeepingEveryKey(field, [&] {
      for (int i = 0; i < count; ++i) {
        QTest::keyClick(field, backwards ? Qt::Key_Backspace : Qt::Key_Delete);
      }
    }, wanted);
  }

  void RetypeCoordinate(QLineEdit* field, const char* name) {
    const QString text = RandomCoordinate(field);
    Record(std::string("retype the ") + name + " as '" + text.toStdString() + "'");
    TypeKeepingEveryKey(field, [&] { Retype(field, text); },
                        text.isEmpty() ? text
                                       : TypedInto(field->text(), 0,
                                                   static_cast<int>(field->text().size()), text));
  }

  // A decimal text with a minus sign is south or west, and its hemisphere choice says so: the
  // window never shows North for a southern latitude, nor East for a western longitude.
  void CheckTheSides() {
    if (!Broken.empty()) return;
    const struct {
      const QLineEdit* field;
      const TRadioGroup* sides;
      TCoordinateKind kind;
      const char* shown;
    } coordinates[] = {
        {m_form.LatEdt, m_form.NSRGrp, TCoordinateKind::Latitude, "North for a southern latitude"},
        {m_form.LongEdt, m_form.EWRGrp, TCoordinateKind::Longitude, "East for a western longitude"},
    };
    for (const auto& c : coordinates) {
      long double value = 0;
      if (ReadCoordinate(c.field->text().toStdString(), 0, c.kind,
                         m_form.State().Regional.DecimalSeparator,
                         value) == TCoordinateFault::None &&
          value < 0 && c.sides->ItemIndex() != 1) {
        Broken = std::string("the window shows ") + c.shown + " '" +
                 c.field->text().toStdString() + "'";
      }
    }
  }

  void Choose(TRadioGroup* group, const char* name) {
    const int index = Uniform(0, group->Count() - 1);
    Record(std::string("click ") + name + " item " + std::to_string(index));
    ClickRadioButton(group->Button(index));
  }

  void PickZoneFromList() {
    const int index = Uniform(0, m_form.TzBox->count() - 1);
    Record("pick zone " + std::to_string(index) + " from the list");
    ChooseZoneFromList(m_form.TzBox, index);
  }

  void StepZoneWithKeys() {
    const bool up = OneIn(2);
    Record(std::string("zone list: arrow ") + (up ? "up" : "down"));
    m_form.TzBox->setFocus();
    QTest::keyClick(m_form.TzBox, up ? Qt::Key_Up : Qt::Key_Down);
  }

  void TypeIntoZoneField() {
    const QString keys = RandomCoordinateText(Uniform(1, 3));
    Record("type '" + keys.toStdString() + "' into the zone field");
    m_form.TzBox->lineEdit()->setFocus();
    TypeKeys(m_form.TzBox->lineEdit(), keys);
  }

  // A zone's name typed over the field's text as people type it (exactly, in other letters'
  // case, its last part alone, or mistyped), then Enter where the keyboard is: in the
  // completion's list while it shows.
  void TypeZoneName() {
    static const char* const kNames[] = {
        "Europe/Berlin", "Asia/Kathmandu", "Australia/Lord_Howe", "america/new_york",
        "Kolkata", "Pacific/Chatham", "America/St_Johns", "Europe/Dublin", "UTC+05:45",
        "Europe/Berlinn", "Antarctica/Troll", "Pacific/Kiritimati"};
    const QString name = QString::fromLatin1(kNames[Uniform(0, static_cast<int>(std::size(kNames)) - 1)]);
    Record("type the zone '" + name.toStdString() + "' and Enter");
    Retype(m_form.TzBox, name);
    QWidget* completions = m_form.TzBox->lineEdit()->completer()->popup();
    QTest::keyClick(completions->isVisible() ? completions : static_cast<QWidget*>(m_form.TzBox),
                    Qt::Key_Return);
  }

  // A place's name typed into the place search as people type it (a part, in other letters'
  // case, without accents, with its state, a station's code, ambiguous or unknown), then a place
  // taken from the list now and then, else Enter in the field.
  void TypePlaceName() {
    static const char* const kNames[] = {
        "Berl", "berlin", "sao paulo", "Springfield", "Springfield, Illinois", "EDDT",
        "kathmandu", "Atlantis", "Par", "Phoenix", "s"};
    const QString name = QString::fromLatin1(kNames[Uniform(0, static_cast<int>(std::size(kNames)) - 1)]);
    // The data is read after the first frame: Enter waits for it, typing offers once it is in.
    const QString chosenBefore = m_form.PlaceName();
    Retype(m_form.PlaceEdt, name);
    auto* completer = m_form.findChild<QCompleter*>(QStringLiteral("PlaceCompleter"));
    QWidget* list = completer->popup();
    if (list->isVisible() && OneIn(2)) {
      Record("type the place '" + name.toStdString() + "' and take the first of the list");
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Return);
      return;
    }
    Record("type the place '" + name.toStdString() + "' and Enter");
    QTest::keyClick(list->isVisible() ? list : static_cast<QWidget*>(m_form.PlaceEdt),
                    Qt::Key_Return);
    // A place newly chosen stands in the search (a text that named none leaves it as typed).
    if (m_form.PlaceName() != chosenBefore && !m_form.PlaceName().isEmpty() &&
        m_form.PlaceEdt->text() != m_form.PlaceName()) {
      Broken = "the place search does not show the place chosen";
    }
  }

  void TypeDate() {
    const QString format = QString::fromStdString(m_form.State().Regional.ShortDateFormat);
    const QLocale locale(QString::fromStdString(m_form.State().Regional.LocaleName));
    QString text;
    switch (Uniform(0, 5)) {
      case 0:
        text = QStringLiteral("%1/%2/%3").arg(Uniform(0, 13)).arg(Uniform(0, 32)).arg(Uniform(1, 9999));
        break;
      case 1: text = QStringLiteral("%1/%2/%3").arg(Uniform(1, 12)).arg(Uniform(1, 28)).arg(Uniform(0, 99)); break;
      case 2: text = QStringLiteral("%1/%2").arg(Uniform(1, 12)).arg(Uniform(1, 31)); break;
      case 3:
      case 4:
        // A date as the regional short date writes it.
        text = locale.toString(QDate(Uniform(1800, 2200), Uniform(1, 12), Uniform(1, 28)), format);
        break;
      default: text = RandomCoordinateText(Uniform(0, 10)); break;
    }
    Record("type the date '" + text.toStdString() + "' and Enter");
    Retype(m_form.DatePicker, text);
    QTest::keyClick(m_form.DatePicker, Qt::Key_Return);
  }

  // The calendar opened from its button: a day chosen with the keys or the mouse, a month
  // further on, or the calendar closed with Escape.
  void UseTheCalendar() {
    TDatePicker* picker = m_form.DatePicker;
    const int way = Uniform(0, 3);
    static const char* const kWays[] = {"keys and Enter", "a click on a day", "the next or previous month",
                                        "Escape"};
    Record(std::string("open the calendar, then ") + kWays[way]);
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
    QCalendarWidget* calendar = picker->calendarWidget();
    if (calendar == nullptr || !QTest::qWaitForWindowExposed(calendar->window(), kCalendarWaitMs)) {
      Broken = "the calendar did not open";
      return;
    }
    auto* days = calendar->findChild<QTableView*>();
    if (days == nullptr) {
      Broken = "the calendar shows no days";
      return;
    }
    switch (way) {
      case 0: {
        static const Qt::Key kKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                        Qt::Key_PageUp, Qt::Key_PageDown};
        for (int i = Uniform(0, 4); i > 0; --i) QTest::keyClick(days, kKeys[Uniform(0, 5)]);
        QTest::keyClick(days, Qt::Key_Return);
        break;
      }
      case 1: {
        const QModelIndex day = days->model()->index(Uniform(0, days->model()->rowCount() - 1),
                                                     Uniform(0, days->model()->columnCount() - 1));
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(day).center());
        break;
      }
      case 2: {
        auto* month = calendar->findChild<QToolButton*>(
            OneIn(2) ? QStringLiteral("qt_calendar_nextmonth") : QStringLiteral("qt_calendar_prevmonth"));
        if (month != nullptr) QTest::mouseClick(month, Qt::LeftButton);
        QTest::keyClick(days, Qt::Key_Return);
        break;
      }
      default: QTest::keyClick(days, Qt::Key_Escape); break;
    }
    // A click on a heading or on a week number chooses nothing: the calendar goes with Escape.
    if (calendar->window()->isVisible()) QTest::keyClick(days, Qt::Key_Escape);
    if (calendar->window()->isVisible()) Broken = "the calendar does not close";
  }

  void StepDateOrTime(QAbstractSpinBox* picker, const char* name) {
    static const Qt::Key kKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    const Qt::Key key = kKeys[Uniform(0, 3)];
    const int moves = Uniform(0, 6);  // which section: moves to the right from the first
    Record(std::string("step the ") + name + " in section " + std::to_string(moves));
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Home);
    for (int i = 0; i < moves; ++i) QTest::keyClick(picker, Qt::Key_Right);
    QTest::keyClick(picker, key);
  }

  // A part of the time picker chosen with a click or the left and right keys, then typed into.
  void TypeIntoTimePart() {
    TTimePicker* picker = m_form.TimePicker;
    static const QString kKeys = QStringLiteral("0123456789012345 :apAPx");
    QString keys;
    for (int i = Uniform(1, 4); i > 0; --i) keys += kKeys[Uniform(0, static_cast<int>(kKeys.size()) - 1)];
    const int moves = Uniform(0, 3);
    Record("type '" + keys.toStdString() + "' into the time, " + std::to_string(moves) +
           " parts to the right");
    picker->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < moves; ++i) QTest::keyClick(picker, Qt::Key_Right);
    TypeKeys(picker, keys);
  }

  void ClickThePreciseBox() {
    Record(std::string("click the precise box, ") +
           (m_form.PreciseBox->isChecked() ? "clearing it" : "ticking it"));
    QTest::mouseClick(m_form.PreciseBox, Qt::LeftButton);
  }

  // An elevation typed over the field's text, in metres as a user means them (now and then
  // beyond the range or anything a keyboard gives), mostly ended with Enter. While the "Precise
  // model" box is clear the field is disabled and takes none of it.
  void TypeElevation() {
    const QChar point = m_form.ElevationEdt->locale().decimalPoint().front();
    QString text;
    switch (Uniform(0, 5)) {
      case 0: text = QString::number(Uniform(0, 10000)); break;
      case 1:
        text = QStringLiteral("%1%2%3").arg(Uniform(0, 9999)).arg(point).arg(Uniform(0, 9));
        break;
      case 2: text = QString::number(Uniform(0, 300)); break;
      case 3: text = QStringLiteral("-%1").arg(Uniform(0, 500)); break;
      case 4: text = QString::number(Uniform(10001, 99999)); break;
      default: text = RandomCoordinateText(Uniform(0, 6)); break;
    }
    const bool enter = !OneIn(4);
    Record("type the elevation '" + text.toStdString() + "'" + (enter ? " and Enter" : ""));
    Retype(m_form.ElevationEdt, text);
    if (enter) QTest::keyClick(m_form.ElevationEdt, Qt::Key_Return);
  }

  // Some notches of the wheel over a control, at a random point of it.
  void TurnTheWheel() {
    const std::pair<QWidget*, const char*> targets[] = {
        {m_form.DatePicker, "date"},        {m_form.TimePicker, "time"},
        {m_form.TzBox, "zone list"},        {m_form.Memo1->viewport(), "report area"},
        {m_form.AnTypegrp, "analemma view"}, {m_form.ElevationEdt, "elevation"},
    };
    const auto& [target, name] = targets[Uniform(0, static_cast<int>(std::size(targets)) - 1)];
    int notches = Uniform(-3, 3);
    if (notches == 0) notches = 1;
    const QPointF at(Uniform(0, target->width() - 1), Uniform(0, target->height() - 1));
    Record(std::to_string(notches) + " notches of the wheel over the " + name + " at " +
           std::to_string(static_cast<int>(at.x())) + ", " + std::to_string(static_cast<int>(at.y())));
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(),
                      QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
  }

  // The focus moved on with Tab or back with Shift+Tab, then a key for whatever has it.
  void MoveFocusWithTab() {
    const int moves = Uniform(1, 6);
    const bool back = OneIn(3);
    static const Qt::Key kKeys[] = {Qt::Key_Space, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                                    Qt::Key_Right, Qt::Key_Return, Qt::Key_5, Qt::Key_A};
    const Qt::Key key = kKeys[Uniform(0, 7)];
    Record(std::to_string(moves) + (back ? " Shift+Tabs" : " Tabs") + ", then key " +
           QKeySequence(key).toString().toStdString());
    for (int i = 0; i <= moves; ++i) {
      QWidget* focus = KeyboardReceiver();
      if (focus == nullptr) return;
      if (i < moves) {
        QTest::keyClick(focus, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
      } else {
        QTest::keyClick(focus, key);
      }
      QCoreApplication::processEvents();
    }
  }

  // Where the window system takes a user's key: an open popup (a list of completions that a
  // key opened) has the keyboard while it shows, its own focus widget or itself; else the key
  // goes to the focus widget of the active window.
  QWidget* KeyboardReceiver() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    }
    return FocusOfTheActiveWindow();
  }

  // A user's keys reach the focus widget of the active window. A message box that a key raised,
  // once closed, or a closed popup may leave no window active, with the application's focus
  // still on the closed popup's view (the calendar's or the zone list's); a key sent there would
  // start the calendar's typed-date entry unseen, and the next open calendar would spend its
  // first Escape on ending it. So the window is made active before each key, as the user's
  // click into it would.
  QWidget* FocusOfTheActiveWindow() {
    // A completion list open over the window (the place search's, the zone field's) has the
    // keyboard, and a user's key goes to it.
    if (QWidget* list = QApplication::activePopupWidget()) return list;
    if (!ActivateTheWindow()) {
      Broken = "the window cannot be made active";
      return nullptr;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
      m_form.ShowBtn->setFocus(Qt::MouseFocusReason);
      focus = QApplication::focusWidget();
    }
    if (focus == nullptr || focus->window() != &m_form) {
      Broken = "the active window's focus is outside it";
      return nullptr;
    }
    return focus;
  }

  // As a user who clicks into the window again when the first click did not bring it the
  // keyboard: on an X server without a window manager, under load, a request for the input focus
  // is now and then lost (an older time than the focus's last change is ignored) where the next
  // one succeeds.
  bool ActivateTheWindow() {
    const auto active = [this] {
      return QApplication::activeWindow() == &m_form &&
             QGuiApplication::focusWindow() == m_form.windowHandle();
    };
    for (int waited = 0; waited < kActivateWaitMs; waited += kActivateAgainMs) {
      if (active()) return true;
      m_form.activateWindow();
      if (QTest::qWaitFor(active, kActivateAgainMs)) return true;
    }
    return active();
  }

  // The window dragged to another size, as small as 400 x 300 and as large as 1200 x 900.
  void ResizeTheWindow() {
    const QSize wanted(Uniform(400, 1200), Uniform(300, 900));
    Record("resize the window to " + std::to_string(wanted.width()) + " x " +
           std::to_string(wanted.height()));
    m_form.resize(wanted);
    QCoreApplication::processEvents();
    const QSize want(std::max(wanted.width(), kDesignWidthPx), std::max(wanted.height(), kDesignHeightPx));
    if (m_form.size() != want) {
      Broken = "the window is " + std::to_string(m_form.width()) + " x " +
               std::to_string(m_form.height()) + ", not " + std::to_string(want.width()) + " x " +
               std::to_string(want.height());
    } else if (m_form.StaticText1->geometry() !=
               QRect(0, want.height() - kCreditLineHeightPx, want.width(), kCreditLineHeightPx)) {
      Broken = "the credit line left the bottom edge";
    } else if (m_form.PBox->geometry() != QRect(512, 256, 265, 265) ||
               m_form.Memo1->geometry() != QRect(24, 312, 473, 217) ||
               m_form.Panel1->geometry() != QRect(24, 16, 465, 257) ||
               m_form.ElevationEdt->geometry() != QRect(344, 80, 89, 21) ||
               m_form.ChartsBtn->geometry() != QRect(608, 16, 75, 25)) {
      Broken = "a control left its place";
    }
  }

  bool ChartsOpen() const {
    return m_form.ChartWindow() != nullptr && m_form.ChartWindow()->isVisible();
  }

  void OpenTheCharts() {
    Record(std::string("press Charts...") + (ChartsOpen() ? " while its window is open" : ""));
    QTest::mouseClick(m_form.ChartsBtn, Qt::LeftButton);
    const TChartWindow* charts = m_form.ChartWindow();
    if (charts == nullptr || !charts->isVisible()) {
      Broken = "Charts... opened no window";
    } else if (charts->isModal() || QApplication::activeModalWidget() == charts) {
      Broken = "the charts' window is modal";
    } else if (m_form.findChildren<TChartWindow*>().size() != 1) {
      Broken = "more than one charts' window";
    }
  }

  void ChooseAChart() {
    QTabBar* tabs = m_form.ChartWindow()->Tabs->tabBar();
    const int tab = Uniform(0, tabs->count() - 1);
    Record("show the charts' tab " + std::to_string(tab));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    if (m_form.ChartWindow()->Tabs->currentIndex() != tab) Broken = "the chart's tab did not show";
  }

  void CloseTheCharts() {
    TChartWindow* charts = m_form.ChartWindow();
    const bool escape = OneIn(2);
    Record(escape ? "Escape in the charts' window" : "close the charts' window");
    if (escape) {
      QTest::keyClick(charts, Qt::Key_Escape);
    } else {
      charts->close();
    }
    if (charts->isVisible()) Broken = "the charts' window did not close";
  }

  // While it is open, the charts' window draws for the main window's inputs as they are, where
  // they can be read.
  void CheckTheCharts() {
    if (!ChartsOpen() || !Broken.empty()) return;
    std::optional<TChartRequest> inputs;
    try {
      inputs = m_form.ChartRequest();
    } catch (const std::exception&) {
      return;  // inputs the outputs cannot read either
    }
    const std::optional<TChartRequest>& drawn = m_form.ChartWindow()->Request();
    if (inputs && (!drawn || !DrawsTheSameCharts(*drawn, *inputs))) {
      Broken = "the charts' window does not follow the main window's inputs";
    }
  }

  void Press(QPushButton* button, const char* name) {
    Record(std::string("press ") + name);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  void ImportClock() {
    // The systems' offsets with the zone names they go by; the last ones by none.
    static const struct {
      int32_t bias;
      const char* zone;
    } kSystems[] = {{300, "America/New_York"}, {-330, "Asia/Kolkata"}, {0, "Europe/London"},
                    {720, "Etc/GMT+12"},       {-780, "Pacific/Tongatapu"},
                    {210, "America/St_Johns"}, {-345, "Asia/Kathmandu"},
                    {-840, "Pacific/Kiritimati"}, {100, ""}, {-345, ""}};
    static const int32_t kDaylightBiases[] = {-60, -120, 0, -30, 60};
    const auto& system = kSystems[Uniform(0, static_cast<int>(std::size(kSystems)) - 1)];
    m_clock.HasInfo = !OneIn(8);
    m_clock.Daylight = OneIn(2);
    m_clock.Bias = system.bias;
    m_clock.Zone = system.zone;
    m_clock.DaylightBias = kDaylightBiases[Uniform(0, 4)];
    m_clock.Now = Uniform(-600000, 2900000) + Uniform(0, 86399) / 86400.0;
    std::ostringstream what;
    what << "set date/time to now: info " << m_clock.HasInfo << " daylight " << m_clock.Daylight
         << " bias " << m_clock.Bias << " zone '" << m_clock.Zone << "' daylight bias "
         << m_clock.DaylightBias << " now " << m_clock.Now;
    Record(what.str());
    QTest::mouseClick(m_form.GetSystimeBtn, Qt::LeftButton);
  }

  void LetTheWindowPaint() {
    Record("let the window paint");
    m_form.PBox->update();
    QTest::qWait(Uniform(0, 2));
  }

  TForm1& m_form;
  TSoakClock& m_clock;
  const TBoxAnswerer& m_boxes;
  std::mt19937 m_random;
  QString m_separator;  // the regional decimal separator
  std::deque<std::string> m_trail;
};

// The window as it starts, with the system's defaults and the clock at noon on 16 May 2001.
struct TWindow {
  explicit TWindow(const TRegionalSettings& regional = {}) {
    auto owned = std::make_unique<TSoakClock>();
    Clock = owned.get();
    Form = std::make_unique<TForm1>(regional, std::move(owned));
    Form->show();
    Form->activateWindow();
    Active = QTest::qWaitForWindowActive(Form.get());
  }
  ~TWindow() {
    Form.reset();
    QCoreApplication::processEvents();
  }

  std::unique_ptr<TForm1> Form;
  TSoakClock* Clock = nullptr;  // owned by Form
  bool Active = false;
};

// The application with the window's error handling, except that an exception reaching the event
// loop's edge (one that escaped every handler) is recorded instead of shown.
class TSoakApplication : public TZenthraApplication {
 public:
  using TZenthraApplication::TZenthraApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      Escaped.push_back(error.what());
    } catch (...) {
      Escaped.push_back("an exception of an unknown type");
    }
    return false;
  }

  std::vector<std::string> Escaped;
};

// One application for the whole test program: the platform (offscreen, or xcb on a real X
// display) is brought up once and not again for every suite.
class TSoakEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The offscreen platform's notes about what it cannot do (raise a window, grab the keyboard)
    // say nothing about the window; every other message is kept.
    s_previousHandler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
          if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) {
            return;
          }
          if (s_previousHandler != nullptr) s_previousHandler(type, context, text);
        });
    Settings = std::make_unique<::zenthra::testing::TScratchSettings>();
    // The place search reads the small location file of the tests.
    setenv(kLocationsFileVariable, ZENTHRA_SOURCE_DIR "/tests/places/Locations.xml", 1);
    static int argc = 1;
    static char name[] = "zenthra_soak_tests";
    static char* argv[] = {name, nullptr};
    Application = std::make_unique<TSoakApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zenthra"));
  }
  void TearDown() override {
    Application.reset();
    Settings.reset();
  }

  // The program's settings in a folder of its own, never the user's.
  static inline std::unique_ptr<::zenthra::testing::TScratchSettings> Settings;
  static inline std::unique_ptr<TSoakApplication> Application;

 private:
  static inline QtMessageHandler s_previousHandler = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kSoakEnvironment =
    ::testing::AddGlobalTestEnvironment(new TSoakEnvironment);

class WindowSoak : public ::testing::Test {
 protected:
  static TSoakApplication& App() { return *TSoakEnvironment::Application; }
};

// The report a fresh window in the given regional settings gives for its defaults on 16 May
// 2001 after "Compute Sunrise/Sunset", with the "Precise model" box ticked or not and the
// elevation given (entered while the box is ticked, kept when it is cleared); empty where the
// window cannot be made active.
std::vector<std::string> FreshReport(const TRegionalSettings& regional, bool precise,
                                     double elevationMetres) {
  TWindow fresh(regional);
  if (!fresh.Active) return {};
  QTest::mouseClick(fresh.Form->PreciseBox, Qt::LeftButton);
  fresh.Form->ElevationEdt->setValue(elevationMetres);
  if (!precise) QTest::mouseClick(fresh.Form->PreciseBox, Qt::LeftButton);
  QTest::mouseClick(fresh.Form->ShowBtn, Qt::LeftButton);
  if (fresh.Form->PreciseBox->isChecked() != precise ||
      fresh.Form->State().Observer.ElevationMetres != elevationMetres) {
    return {};
  }
  return LastReport(*fresh.Form);
}

constexpr const char* kPreciseLinePrefix = "Computed with the precise solar model (VSOP87) for 2001";

// The window's report for its defaults on 16 May 2001: what a fresh window with the same
// "Precise model" box and elevation gives; from the closed formulas, their published values for
// that day and place (and in the C locale's settings the published lines), whatever the
// elevation; from the precise model, its line, naming an elevation above the level.
void ExpectDefaultReport(const std::vector<std::string>& report, const TSunState& sun,
                         const std::vector<std::string>& fresh, bool precise,
                         double elevationMetres, bool inTheCLocale) {
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(report, fresh);
  if (precise) {
    // The model's line ends the sun's lines; the moon's follow.
    ASSERT_GT(report.size(), kMoonReportLineCount);
    const std::string& model = report[report.size() - 1 - kMoonReportLineCount];
    EXPECT_EQ(model.rfind(kPreciseLinePrefix, 0), 0u) << model;
    EXPECT_EQ(model.find(" The observer stands ") != std::string::npos, elevationMetres > 0)
        << elevationMetres << " m: " << model;
    return;
  }
  ASSERT_EQ(report.size(), 12u);
  if (inTheCLocale) {
    EXPECT_EQ(report[1], "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  5/16/2001");
    EXPECT_EQ(report[2], "Sunrise:     04:41 AM, Azimuth   67.3 degrees from North");
    EXPECT_EQ(report[3], "Sunset:      06:32 PM, Azimuth  292.7 degrees from North");
  }
  constexpr long double kTolerance = 1e-3L;
  EXPECT_NEAR(sun.Azimuth, 201.8937L, kTolerance);
  EXPECT_NEAR(sun.Altitude, 75.2750L, kTolerance);
  EXPECT_NEAR(sun.NoonAltitude, 76.2064L, kTolerance);
  EXPECT_NEAR(sun.Declination, 18.9626L, kTolerance);
  EXPECT_NEAR(sun.EqOfTime, 3.7405L, kTolerance);
}

// The regional settings a soak runs in.
struct TSoakRegion {
  const char* name;
  TRegionalSettings (*settings)();
  const char* decimalSeparator;  // what the settings must hold, so the run tests what it says
};

TRegionalSettings CSettings() { return {}; }
TRegionalSettings GermanSettings() {
  return RegionalSettingsFromLocale(QLocale(QLocale::German, QLocale::Germany));
}
// The two-byte ARABIC DECIMAL SEPARATOR, and the day first.
TRegionalSettings ArabicSeparatorSettings() {
  TRegionalSettings regional;
  regional.DecimalSeparator = "\u066B";
  regional.ShortDateFormat = "dd/MM/yyyy";
  return regional;
}

class RegionalWindowSoak : public WindowSoak, public ::testing::WithParamInterface<TSoakRegion> {};

TEST_P(RegionalWindowSoak, RandomUserActionsLeaveAWorkingWindow) {
  const auto seed = static_cast<uint32_t>(EnvironmentNumber("ZENTHRA_SOAK_SEED", kDefaultSeed));
  const int steps = EnvironmentNumber("ZENTHRA_SOAK_STEPS", kDefaultSteps);
  SCOPED_TRACE("ZENTHRA_SOAK_SEED=" + std::to_string(seed));
  const TRegionalSettings regional = GetParam().settings();
  ASSERT_EQ(regional.DecimalSeparator, GetParam().decimalSeparator);

  TBoxAnswerer boxes(seed + 1);
  TWindow window(regional);
  ASSERT_TRUE(window.Active);
  TForm1& form = *window.Form;
  TSoak soak(form, *window.Clock, boxes, seed);
  for (int step = 0; step < steps; ++step) {
    soak.Step();
    if (!App().Escaped.empty()) {
      FAIL() << "step " << step << " let an exception escape every handler: '"
             << App().Escaped.front() << "'\nlast actions:\n" << soak.Trail();
    }
    if (!boxes.Texts.empty() && !IsSystemText(boxes.Texts.back())) {
      FAIL() << "step " << step << " showed a box that is none of the system's texts: '"
             << boxes.Texts.back() << "'\nlast actions:\n" << soak.Trail();
    }
    if (!soak.Broken.empty()) {
      FAIL() << "step " << step << ": " << soak.Broken << "\nlast actions:\n" << soak.Trail();
    }
    if (boxes.EscapeIgnored) {
      FAIL() << "step " << step << ": a message box stayed open after Escape\nlast actions:\n"
             << soak.Trail();
    }
  }
  QTest::qWait(5);  // paints and boxes still queued
  EXPECT_TRUE(App().Escaped.empty())
      << "escaped every handler: " << App().Escaped.front() << "\nlast actions:\n"
      << soak.Trail();
  for (const std::string& text : boxes.Texts) {
    ASSERT_TRUE(IsSystemText(text)) << text << "\nlast actions:\n" << soak.Trail();
  }
  std::cout << "[ soak     ] " << GetParam().name << ": seed " << seed << ", " << steps
            << " actions, " << boxes.Texts.size() << " message boxes answered (" << boxes.Escaped
            << " with Escape), " << soak.ReadableSteps << " steps with readable coordinates, "
            << soak.NamedZoneSteps << " with a named zone, " << soak.NamedPlaceSteps
            << " with a named place, " << soak.ChartSteps << " with the charts' window open, "
            << form.Memo1->document()->blockCount() << " lines in the report area\n";
  // Most of the run exercises the outputs, not the coordinates' messages; some of it with a
  // named zone.
  EXPECT_GE(soak.ReadableSteps, kLeastReadableShare * steps);
  EXPECT_GT(soak.NamedZoneSteps, 0);

  // Back to the defaults, as a user would set them, and the report they give: whatever the
  // actions did to the "Precise model" box, the one a fresh window gives with the box as it is.
  soak.CloseAnOpenPopupAsAClickElsewhereDoes();
  ASSERT_TRUE(soak.Broken.empty()) << soak.Broken;
  testing::Retype(form.LatEdt, QStringLiteral("32 45 22"));
  ClickRadioButton(form.NSRGrp->Button(0));
  testing::Retype(form.LongEdt, QStringLiteral("70 11 "));
  ClickRadioButton(form.EWRGrp->Button(1));
  // The entry first: while a named zone is chosen the daylight-saving choice is the zone's.
  ChooseZoneFromList(form.TzBox, 7);
  ClickRadioButton(form.DLSRGrp->Button(0));
  // No shadow asked for, as in a fresh window (a key after Tab may have typed one).
  testing::Retype(form.ShadowEdt, QString());
  form.TimePicker->SetTime(0.5);
  form.DatePicker->SetDate(37027);
  QTest::qWait(5);
  const size_t boxesBefore = boxes.Texts.size();
  QTest::mouseClick(form.ShowBtn, Qt::LeftButton);
  QTest::qWait(5);  // the sun path paints without an error
  EXPECT_EQ(boxes.Texts.size(), boxesBefore) << boxes.Texts.back();
  const bool precise = form.PreciseBox->isChecked();
  EXPECT_EQ(form.State().Model, precise ? TSunModel::Precise : TSunModel::Closed);
  EXPECT_EQ(form.ElevationEdt->isEnabled(), precise);
  const double elevation = form.ElevationEdt->value();
  EXPECT_EQ(form.State().Observer.ElevationMetres, elevation);
  EXPECT_GE(elevation, 0.0);
  EXPECT_LE(elevation, 10000.0);
  std::cout << "[ soak     ] " << GetParam().name << ": ends with the "
            << (precise ? "precise model" : "closed formulas") << " at " << elevation << " m\n";
  ExpectDefaultReport(LastReport(form), form.State().Sun, FreshReport(regional, precise, elevation),
                      precise, elevation, std::string(GetParam().name) == "C");
  EXPECT_EQ(form.State().Plot.PlotMode, TPlotMode::SunPath);

  // The charts' window, whatever was done with it, shows the charts of the defaults.
  QTest::mouseClick(form.ChartsBtn, Qt::LeftButton);
  const TChartWindow* charts = form.ChartWindow();
  ASSERT_NE(charts, nullptr);
  const std::optional<TChartRequest> inputs = form.ChartRequest();
  ASSERT_TRUE(inputs.has_value());
  ASSERT_TRUE(charts->Request().has_value());
  EXPECT_TRUE(DrawsTheSameCharts(*charts->Request(), *inputs));
  EXPECT_NE(charts->ViewOf(charts->ShownKind())->Chart(), nullptr);
  EXPECT_TRUE(charts->StatusLbl->text().isEmpty()) << charts->StatusLbl->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Regions, RegionalWindowSoak,
                         ::testing::Values(TSoakRegion{"C", CSettings, "."},
                                           TSoakRegion{"German", GermanSettings, ","},
                                           TSoakRegion{"ArabicSeparator", ArabicSeparatorSettings,
                                                       "\u066B"}),
                         [](const ::testing::TestParamInfo<TSoakRegion>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(WindowSoak, TheWindowShowsTheZenthraIcon) {
  TWindow window;
  ASSERT_TRUE(window.Active);
  const QIcon icon = window.Form->windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage image = icon.pixmap(64, 64).toImage();
  ASSERT_FALSE(image.isNull());
  // The sun's yellow at its place in the top middle of the icon.
  const QColor sun = image.pixelColor(32, 15);
  EXPECT_GT(sun.red(), 200);
  EXPECT_GT(sun.green(), 180);
  EXPECT_LT(sun.blue(), 80);
}

}  // namespace
}  // namespace zenthra::ui
