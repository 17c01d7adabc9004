// SPDX-License-Identifier: MIT
#include "ui/Controls.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

#include "core/DateSerial.h"
#include "core/NumberText.h"

namespace zenthra::ui {

namespace {

// Room the group frame keeps at its sides and below its last item, in pixels.
constexpr int kGroupSideMarginPx = 8;
constexpr int kGroupBottomMarginPx = 2;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TRadioGroup

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)) {
  m_group->setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    m_group->addButton(button, i);
    m_buttons.push_back(button);
  }
  // idClicked comes for the user's clicks and keyboard choices only; a click on the item that is
  // already checked changes nothing and raises nothing.
  connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { UserClicked(id); });
}

int32_t TRadioGroup::ItemIndex() const { return m_group->checkedId(); }

void TRadioGroup::setItemIndex(int32_t index) {
  if (CheckItem(index) && OnClick) OnClick();
}

void TRadioGroup::SetItemIndexWithoutClick(int32_t index) { CheckItem(index); }

bool TRadioGroup::CheckItem(int32_t index) {
  // Out of range values are brought to the nearest end: -1 (none) or the last item.
  if (index < -1) index = -1;
  if (index >= Count()) index = Count() - 1;
  if (index == ItemIndex()) return false;
  if (index < 0) {
    // An exclusive group keeps one button checked; unchecking the last one needs it lifted.
    m_group->setExclusive(false);
    if (QAbstractButton* checked = m_group->checkedButton()) checked->setChecked(false);
    m_group->setExclusive(true);
  } else {
    m_buttons[static_cast<size_t>(index)]->setChecked(true);
  }
  m_index = index;
  return true;
}

QRadioButton* TRadioGroup::Button(int32_t index) const {
  return m_buttons.at(static_cast<size_t>(index));
}

int32_t TRadioGroup::Count() const { return static_cast<int32_t>(m_buttons.size()); }

// The button group reports every click, also one on the item already checked, which changes
// nothing.
void TRadioGroup::UserClicked(int id) {
  if (id == m_index) return;
  m_index = id;
  if (OnClick) OnClick();
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  PlaceButtons();
}

// The items share the height below the caption evenly, one row each, as a radio group of the
// classic toolkits lays them out.
void TRadioGroup::PlaceButtons() {
  if (m_buttons.empty()) return;
  const QRect inside = contentsRect();
  const int top = inside.top();
  const int rows = Count();
  const int rowHeight = (inside.bottom() - kGroupBottomMarginPx - top) / rows;
  for (int i = 0; i < rows; ++i) {
    const int hint = m_buttons[static_cast<size_t>(i)]->sizeHint().height();
    const int y = top + i * rowHeight + (rowHeight - hint) / 2;
    m_buttons[static_cast<size_t>(i)]->setGeometry(
        kGroupSideMarginPx, y, width() - 2 * kGroupSideMarginPx, hint);
  }
}

// ---------------------------------------------------------------------------------------------
// Date serials

double DateSerialOf(const QDate& date) {
  return EncodeDateSerial(date.year(), date.month(), date.day());
}

QDate DateOfSerial(double serial) {
  const TCivilDate civil = DecodeDateSerial(serial);
  return QDate(civil.Year, civil.Month, civil.Day);
}

double DayFractionOf(const QTime& time) {
  return DayFractionOfMilliseconds(time.msecsSinceStartOfDay());
}

QTime TimeOfDayFraction(double fraction) {
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(TimeOfDayMilliseconds(fraction)));
}

std::string DecimalText(long double value, int decimals, const std::string& dp) {
  return FewestDecimals(NumberText(value, 0, decimals, dp), dp);
}

void PlaceAutoSizeLabel(QLabel* label, int left, int top, int width, int height) {
  label->setGeometry(left, top, std::max(width, label->sizeHint().width()), height);
}

// ---------------------------------------------------------------------------------------------
// TDatePicker

TDatePicker::TDatePicker(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  // The typed text is read when the typing ends, not keystroke by keystroke.
  setKeyboardTracking(false);
  connect(this, &QDateEdit::dateChanged, this, [this] { ShownDateChanged(); });
  m_lastDate = date();
}

double TDatePicker::Date() const { return DateSerialOf(date()); }

void TDatePicker::SetDate(double serial) {
  m_settingByCode = true;
  setDate(DateOfSerial(serial));
  m_lastDate = date();
  m_settingByCode = false;
}

// Text that the date format reads exactly as written is acceptable; any other text is kept as
// typing in progress, for OnUserInput to read when the typing ends.
QValidator::State TDatePicker::validate(QString& input, int& pos) const {
  QString probe = input;
  int probePos = pos;
  const QValidator::State state = QDateEdit::validate(probe, probePos);
  return state == QValidator::Acceptable && probe == input ? QValidator::Acceptable
                                                           : QValidator::Intermediate;
}

void TDatePicker::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll)) {
    m_partIndex = -1;
    lineEdit()->selectAll();
    event->accept();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
      EndTyping();
      QDateEdit::keyPressEvent(event);
      return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      m_partIndex = -1;
      lineEdit()->event(event);
      return;
    default:
      break;
  }
  // Printable characters go into a highlighted part, or else straight into the text: the date
  // field's own section editing would turn a typed separator into a jump to the next field and
  // lose it, and keep only the digits a part holds ("6212027" typed into the month gave 11/4).
  const QString text = event->text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                         !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
  if (printable) {
    if (!TypeIntoPart(text)) lineEdit()->event(event);
    event->accept();
    return;
  }
  m_partIndex = -1;
  QDateEdit::keyPressEvent(event);
}

int TDatePicker::HighlightedPart() const {
  const QLineEdit* field = lineEdit();
  if (!field->hasSelectedText() || field->selectedText() == field->text()) return -1;
  const int index = currentSectionIndex();
  const Section part = sectionAt(index);
  if (part != DaySection && part != MonthSection && part != YearSection) return -1;
  return field->selectedText() == sectionText(part) ? index : -1;
}

namespace {

// The largest value of a day or month part, by which a digit typed into it shows whether a
// further digit could follow.
constexpr int kMostDays = 31;
constexpr int kMostMonths = 12;
constexpr int kBase = 10;

bool IsDecimalDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

bool TDatePicker::PartFull() const {
  const Section part = sectionAt(m_partIndex);
  const int value = m_partDigits.toInt();
  if (part == YearSection) {
    return m_partDigits.size() >= (displayFormat().contains(QLatin1String("yyyy")) ? 4 : 2);
  }
  const int most = part == DaySection ? kMostDays : kMostMonths;
  return m_partDigits.size() >= 2 || value * kBase > most;
}

bool TDatePicker::TypeIntoPart(const QString& typed) {
  QLineEdit* field = lineEdit();
  // A click or a key elsewhere in the text since the last digit: the part is no longer typed
  // into.
  if (m_partIndex >= 0 &&
      (field->hasSelectedText() || field->cursorPosition() != m_partStart + m_partLength)) {
    m_partIndex = -1;
  }
  if (m_partIndex < 0) {
    const int part = HighlightedPart();
    if (part < 0) return false;
    m_partIndex = part;
    m_partStart = field->selectionStart();
    m_partLength = static_cast<int>(field->selectedText().size());
    m_partDigits.clear();
  }
  const QChar key = typed.at(0);
  if (!IsDecimalDigit(key)) {
    // A separator ends a part that holds digits; in a part just reached it does nothing, as
    // after the "6" of "6/21".
    if (!m_partDigits.isEmpty()) EndPart();
    return true;
  }
  // A digit that would make a day or month no part can be ("1" then "3" of a month) ends the
  // part before it and begins the next.
  const Section part = sectionAt(m_partIndex);
  if (part != YearSection && !m_partDigits.isEmpty() &&
      (m_partDigits + key).toInt() > (part == DaySection ? kMostDays : kMostMonths)) {
    EndPart();
    return TypeIntoPart(typed);
  }
  m_partDigits += key;
  QString text = field->text();
  text.replace(m_partStart, m_partLength, m_partDigits);
  m_partLength = static_cast<int>(m_partDigits.size());
  {
    // The digits stand in the text as typed; the date field reads nothing of them.
    const QSignalBlocker quiet(field);
    field->setText(text);
  }
  field->setCursorPosition(m_partStart + m_partLength);
  if (PartFull()) EndPart();
  return true;
}

void TDatePicker::EndPart() {
  const int index = m_partIndex;
  const Section part = sectionAt(index);
  const int value = m_partDigits.toInt();
  const bool fourDigitYear = part == YearSection && m_partDigits.size() == 4;
  m_partIndex = -1;
  m_partDigits.clear();
  const int next = std::min(index + 1, sectionCount() - 1);
  if (part == YearSection && !fourDigitYear) {
    // Fewer digits of a year: read as the regional reading takes a typed date's year.
    EndTyping();
    HighlightPart(next);
    return;
  }
  const QDate shown = date();
  const int year = part == YearSection ? value : shown.year();
  const int month = part == MonthSection ? value : shown.month();
  QDate wanted;
  if (QDate::isValid(year, month, 1)) {
    const int lastDay = QDate(year, month, 1).daysInMonth();
    const int day = part == DaySection ? value : shown.day();
    if (day >= 1) wanted = QDate(year, month, std::min(day, lastDay));
  }
  if (!wanted.isValid() || wanted < minimumDate() || wanted > maximumDate()) {
    // No date: the part shows the picked date's again, highlighted for another try.
    {
      const QSignalBlocker quiet(lineEdit());
      lineEdit()->setText(textFromDateTime(dateTime()));
    }
    HighlightPart(index);
    return;
  }
  if (wanted == shown) {
    // Typed as it stood ("06" for June): the field shows the date as its format writes it.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
  } else {
    setDate(wanted);  // a change by the user: raises OnChange
  }
  HighlightPart(next);
}

void TDatePicker::HighlightPart(int index) {
  setCurrentSectionIndex(index);
  setSelectedSection(sectionAt(index));
}

void TDatePicker::focusOutEvent(QFocusEvent* event) {
  EndTyping();
  QDateEdit::focusOutEvent(event);
}

bool TDatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void TDatePicker::wheelEvent(QWheelEvent* event) {
  const Section under = SectionAt(event->position().toPoint());
  setCurrentSection(under != NoSection ? under : DaySection);
  QDateEdit::wheelEvent(event);
}

namespace {

// The index of the character of a text field's text under `x` (in the field's coordinates),
// -1 beside the text. The field tells only where it would put its cursor, which is after a
// character from that character's middle on; the characters' widths give the rest.
int CharacterAt(QLineEdit& field, int x) {
  const QString text = field.text();
  if (text.isEmpty()) return -1;
  const int y = field.height() / 2;
  int middleOfFirst = 0;
  while (middleOfFirst < field.width() && field.cursorPositionAt(QPoint(middleOfFirst, y)) < 1) {
    ++middleOfFirst;
  }
  const QFontMetricsF metrics(field.font());
  const qreal start = middleOfFirst - metrics.horizontalAdvance(text.left(1)) / 2;
  if (x < start) return -1;
  for (int i = 0; i < text.size(); ++i) {
    if (x < start + metrics.horizontalAdvance(text.left(i + 1))) return i;
  }
  return -1;
}

}  // namespace

QDateTimeEdit::Section TDatePicker::SectionAt(const QPoint& point) const {
  QLineEdit* field = lineEdit();
  const QPoint inField = field->mapFrom(this, point);
  if (!field->rect().contains(inField)) return NoSection;
  const int character = CharacterAt(*field, inField.x());
  if (character < 0) return NoSection;
  // The parts stand in the text in their order, parted by separators.
  const QString text = field->text();
  qsizetype from = 0;
  for (int i = 0; i < sectionCount(); ++i) {
    const Section section = sectionAt(i);
    const QString part = sectionText(section);
    const qsizetype at = text.indexOf(part, from);
    if (at < 0) return NoSection;  // text being typed that is no shown date
    if (character >= at && character < at + part.size()) return section;
    from = at + part.size();
  }
  return NoSection;
}

void TDatePicker::EndTyping() {
  m_partIndex = -1;
  m_partDigits.clear();
  const QString typed = lineEdit()->text();
  const QString shown = textFromDateTime(dateTime());
  if (typed == shown) return;
  double dateAndTime = Date();
  bool allowChange = true;
  if (OnUserInput) OnUserInput(typed, dateAndTime, allowChange);
  // The field shows the picked date again before anything else reads it, so that the date
  // field's own reading of the text finds nothing left to take.
  {
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(shown);
  }
  if (!allowChange) return;
  const QDate converted = DateOfSerial(dateAndTime);
  if (converted < minimumDate() || converted > maximumDate()) return;
  setDate(converted);  // a change by the user: raises OnChange
}

// The date field also reports its date unchanged (Enter does so): only a new date is a change.
void TDatePicker::ShownDateChanged() {
  if (m_settingByCode || date() == m_lastDate) return;
  m_lastDate = date();
  if (OnChange) OnChange();
}

// ---------------------------------------------------------------------------------------------
// TTimePicker

TTimePicker::TTimePicker(QWidget* parent) : QTimeEdit(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  connect(this, &QTimeEdit::timeChanged, this, [this] { ShownTimeChanged(); });
  m_lastTime = time();
  lineEdit()->installEventFilter(this);
}

void TTimePicker::ShownTimeChanged() {
  if (m_settingByCode || time() == m_lastTime) return;
  m_lastTime = time();
  if (OnChange) OnChange();
}

double TTimePicker::Time() const { return DayFractionOf(time()); }

void TTimePicker::SetTime(double fraction) {
  m_settingByCode = true;
  setTime(TimeOfDayFraction(fraction));
  m_lastTime = time();
  m_settingByCode = false;
}

bool TTimePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

// The part keeps the keyboard's attention highlighted: what is typed next replaces it, where the
// time field would otherwise insert the digits beside the part's text and refuse the result.
void TTimePicker::HighlightPart(int index) {
  index = std::clamp(index, 0, sectionCount() - 1);
  setCurrentSectionIndex(index);
  setSelectedSection(sectionAt(index));
}

void TTimePicker::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier &&
      (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
    HighlightPart(currentSectionIndex() + (event->key() == Qt::Key_Right ? 1 : -1));
    event->accept();
    return;
  }
  const QString text = event->text();
  const bool typed = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && !text.isEmpty() &&
                     text.at(0).isPrint();
  // Typed over the whole selected text, a time goes into the parts from the first on: the time
  // field would otherwise replace its text by the first key and refuse the rest.
  if (typed && lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text()) {
    HighlightPart(0);
  }
  if (typed && !text.at(0).isDigit()) {
    // Digits go to the time field. Of the other characters a letter in the designator's part
    // may choose the half of the day; anything else moves on to the next part once digits were
    // typed into this one (as after "1" of "1:30"), and does nothing while the part is still
    // highlighted (just reached, as after "9" of "9:30"): the time field would take it into the
    // part's text and refuse what follows.
    const bool chose =
        currentSection() == QDateTimeEdit::AmPmSection && ChooseHalfOfDay(text);
    if (!chose && !lineEdit()->hasSelectedText()) HighlightPart(currentSectionIndex() + 1);
    event->accept();
    return;
  }
  QTimeEdit::keyPressEvent(event);
}

// The time field would keep a lone letter as an unfinished designator ("12:00:00 A") and change
// nothing until the field is left; a native picker takes the half of the day at once.
bool TTimePicker::ChooseHalfOfDay(const QString& typed) {
  if (!typed.at(0).isLetter()) return false;
  const QString letter = typed.toLower();
  const bool am = locale().amText().toLower().startsWith(letter);
  const bool pm = locale().pmText().toLower().startsWith(letter);
  if (am == pm) return false;  // neither designator, or both begin so
  const QTime shown = time();
  const int hourInHalf = shown.hour() % 12;
  setTime(QTime(am ? hourInHalf : hourInHalf + 12, shown.minute(), shown.second(), shown.msec()));
  HighlightPart(currentSectionIndex());
  return true;
}

bool TTimePicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The text field first places its cursor and ends any drag; then the part under the
    // cursor is highlighted, unless the user dragged a selection of their own.
    lineEdit()->event(event);
    if (!lineEdit()->hasSelectedText()) HighlightPart(currentSectionIndex());
    return true;
  }
  return QTimeEdit::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// TComboBox

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
  // The field shows the beginning of a chosen entry, where its offset stands.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (lineEdit() != nullptr) lineEdit()->setCursorPosition(0);
  });
}

void TComboBox::ShowTextFromItsStart() {
  QLineEdit* field = lineEdit();
  if (field == nullptr) return;
  if (field->hasSelectedText() && field->selectedText() == field->text()) {
    // Reached with Tab, the whole text is selected; selected from its end back to its start it
    // stays selected for typing over, and the field shows its beginning.
    field->setSelection(static_cast<int>(field->text().size()),
                        -static_cast<int>(field->text().size()));
  } else {
    field->setCursorPosition(0);
  }
}

void TComboBox::focusInEvent(QFocusEvent* event) {
  if (OnFocusIn) OnFocusIn();
  QComboBox::focusInEvent(event);
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
    ShowTextFromItsStart();
  }
}

void TComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // Not while the popup has the keyboard: the field is still the user's.
  if (event->reason() != Qt::PopupFocusReason) ShowTextFromItsStart();
}

void TComboBox::showPopup() {
  // The popup takes the list's minimum width: every entry whole, with the list's frame and its
  // scroll bar when not all entries fit. The popup keeps to the screen all the same.
  QAbstractItemView* list = view();
  int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
  if (count() > maxVisibleItems()) width += list->verticalScrollBar()->sizeHint().width();
  list->setMinimumWidth(width);
  QComboBox::showPopup();
}

// ---------------------------------------------------------------------------------------------
// TPaintBox

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TPaintBox::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter painter(this);
  if (OnPaint) OnPaint(painter);
}

// ---------------------------------------------------------------------------------------------
// TStaticText

TStaticText::TStaticText(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TStaticText::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnClick) {
    OnClick();
    event->accept();
    return;
  }
  QLabel::mousePressEvent(event);
}

}  // namespace zenthra::ui
