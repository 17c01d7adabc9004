// SPDX-License-Identifier: MIT
// The window's small controls: Qt widgets that keep the event rules the handlers rely on.
//
// - A radio group raises OnClick when its choice changes, by the user or because code sets a
//   different ItemIndex; setting the index it already has raises nothing.
// - The date picker accepts any typed text and hands it to OnUserInput when the typing ends,
//   and takes digits typed into a highlighted part into that part; the time picker has spin
//   buttons and takes typed digits into its focused part, a whole time typed over its selected
//   text among them. Both raise OnChange only for the user's changes, never for a value set by
//   code.
// - The paint box draws through OnPaint; the static text raises OnClick on a mouse click.
//
// The events are plain callbacks rather than Qt signals, so that an error raised by a handler
// travels back through the code that caused the event (a handler that sets a radio group's
// index stops with it) and never unwinds through Qt's own frames.
#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QTimeEdit>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QPainter;
class QRadioButton;

namespace zenthra::ui {

// A caption frame with one radio button per item, laid out in one column over its height.
class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  // The checked item, -1 when none is.
  int32_t ItemIndex() const;
  // Checks item `index` (-1 unchecks all; an index past the last item checks the last) and
  // raises OnClick when the choice changes.
  void setItemIndex(int32_t index);
  // The same without OnClick: for code that changes several inputs and then produces the one
  // output for all of them itself.
  void SetItemIndexWithoutClick(int32_t index);

  QRadioButton* Button(int32_t index) const;
  int32_t Count() const;

  std::function<void()> OnClick;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UserClicked(int id);
  // Checks item `index`, brought into range; true when the choice changed.
  bool CheckItem(int32_t index);
  void PlaceButtons();

  QButtonGroup* m_group;
  std::vector<QRadioButton*> m_buttons;
  int32_t m_index = -1;  // the choice OnClick was last raised for, or set by code
};

// Date serials of the window's pickers and the Qt values they show. A date serial counts days
// from 30 December 1899; a clock time is a fraction of a day. The time of day of a serial is
// found as the report finds it (TimeOfDayMilliseconds): whole days dropped, a negative serial
// first brought into the day by whole days.
double DateSerialOf(const QDate& date);
QDate DateOfSerial(double serial);
double DayFractionOf(const QTime& time);
QTime TimeOfDayFraction(double fraction);

// A number with at most `decimals` decimals, as many as it needs, in the regional decimal
// separator: DecimalText(0.5, 2, ".") == "0.5", DecimalText(-1, 2, ".") == "-1".
std::string DecimalText(long double value, int decimals, const std::string& dp);

// Places a label at its left and top; its width follows its text in the window's font, as a
// self-sizing label does, and is at least the width it was drawn with.
void PlaceAutoSizeLabel(QLabel* label, int left, int top, int width, int height);

// The date picker: a date field with a drop-down calendar in the regional short date format.
// Any text may be typed; when the typing ends (Enter or leaving the field) the text goes to
// OnUserInput, which converts it or refuses it, and an accepted date becomes the picked date.
// With a part highlighted (reached with Tab) digits go into that part, as in a native date
// picker: the part takes them until it can take no more (a month after "6" or "12", a day after
// "4" or "21", a year after four digits, or two where the format writes two), or until a
// separator is typed; its value is then the date's (a day beyond the month's last is its last)
// and the next part is highlighted. "6212027" in the month/day/year order is 21 June 2027.
class TDatePicker : public QDateEdit {
  Q_OBJECT

 public:
  // `userString` as typed; the handler writes `dateAndTime` (a date serial) and clears
  // `allowChange` to refuse the text, which then leaves the picked date as it was.
  using TUserInput =
      std::function<void(const QString& userString, double& dateAndTime, bool& allowChange)>;

  explicit TDatePicker(QWidget* parent = nullptr);

  // The picked date as a date serial (fraction 0).
  double Date() const;
  // Sets the picked date from code; raises no OnChange.
  void SetDate(double serial);

  std::function<void()> OnChange;
  TUserInput OnUserInput;

  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Tab leaves the field for the next control; the arrow keys move between day, month and year.
  bool focusNextPrevChild(bool next) override;
  // The wheel steps the part under the pointer, or the day where the pointer is over none,
  // whichever part was used last.
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Hands typed text that differs from the shown date to OnUserInput.
  void EndTyping();
  // The part of the shown date under `point` (in the picker's coordinates), NoSection where
  // the point is over a separator, beside the text or outside the text field.
  Section SectionAt(const QPoint& point) const;
  void ShownDateChanged();

  // Digits and separators typed into a part of the date; false for a key that is free typing
  // (no part highlighted, the whole text selected).
  bool TypeIntoPart(const QString& typed);
  // The index of the part highlighted, -1 where the selection is none or no single part.
  int HighlightedPart() const;
  // Whether the part being typed into can take no further digit.
  bool PartFull() const;
  // The part's digits taken as its value, and the next part highlighted.
  void EndPart();
  void HighlightPart(int index);

  bool m_settingByCode = false;
  QDate m_lastDate;  // the date of the last change, so that a repeated one raises nothing
  // The part typed into: its index, where its text begins in the field and how long it is, and
  // the digits typed into it; index -1 while none is.
  int m_partIndex = -1;
  int m_partStart = 0;
  int m_partLength = 0;
  QString m_partDigits;
};

// The time picker: hours, minutes, seconds and the AM/PM designator, in the regional long time
// format, stepped with spin buttons or the up and down keys. As in a native time picker the
// focused part is highlighted and takes what is typed into it (digits, or a designator's first
// letter): a click or the left and right keys choose the part. A time typed over the whole
// selected text ("3:00:00 PM") goes into the parts from the first on, each separator moving to
// the next.
class TTimePicker : public QTimeEdit {
  Q_OBJECT

 public:
  explicit TTimePicker(QWidget* parent = nullptr);

  // The picked clock time as a fraction of a day.
  double Time() const;
  // Sets the picked time from code; raises no OnChange.
  void SetTime(double fraction);

  std::function<void()> OnChange;

 protected:
  // Tab leaves the field for the next control.
  bool focusNextPrevChild(bool next) override;
  // Left and right move to the neighbouring part and highlight it.
  void keyPressEvent(QKeyEvent* event) override;
  // A click into the text highlights the part it falls on.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShownTimeChanged();
  void HighlightPart(int index);
  // In the designator's part: a letter that begins only the AM or only the PM designator
  // chooses that half of the day. False when the letter chooses nothing.
  bool ChooseHalfOfDay(const QString& typed);

  bool m_settingByCode = false;
  QTime m_lastTime;  // the time of the last change, so that a repeated one raises nothing
};

// An editable drop-down list whose field shows a chosen entry from its beginning, also after
// the focus has passed through it, and whose popup is as wide as its longest entry, however
// narrow the closed box.
class TComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TComboBox(QWidget* parent = nullptr);

  void showPopup() override;

  // Raised whenever the box takes the keyboard focus, before anything is typed into it.
  std::function<void()> OnFocusIn;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The field's text from its first character.
  void ShowTextFromItsStart();
};

// The plot box: a bare area painted by OnPaint whenever the window system asks for it.
class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent = nullptr);

  std::function<void(QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A line of text that raises OnClick when the mouse presses on it.
class TStaticText : public QLabel {
  Q_OBJECT

 public:
  explicit TStaticText(const QString& text, QWidget* parent = nullptr);

  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace zenthra::ui
