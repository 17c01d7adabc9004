// SPDX-License-Identifier: MIT
// The controls' event rules: a radio group clicks on every change of its choice and on no other
// occasion; the pickers raise OnChange for the user's changes only; the date picker hands typed
// text to OnUserInput when the typing ends, and digits typed into a highlighted part of the date
// fill that part and move on to the next; the time picker's focused part takes what is typed,
// and a whole time typed over its selected text is taken.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <optional>

#include "FormFixture.h"
#include "report/TimeText.h"
#include "ui/Controls.h"

namespace zenthra::ui {
namespace {

struct RadioCase {
  const char* what;
  int32_t start;
  std::function<void(TRadioGroup&)> act;
  int32_t wantIndex;
  int wantClicks;
};

TEST(RadioGroup, ClicksWhenTheChoiceChangesAndOnlyThen) {
  const RadioCase cases[] = {
      {"code sets another index", 0, [](TRadioGroup& g) { g.setItemIndex(1); }, 1, 1},
      {"code sets the index it has", 1, [](TRadioGroup& g) { g.setItemIndex(1); }, 1, 0},
      {"code unchecks", 0, [](TRadioGroup& g) { g.setItemIndex(-1); }, -1, 1},
      {"code unchecks what is unchecked", -1, [](TRadioGroup& g) { g.setItemIndex(-1); }, -1, 0},
      {"code checks from none", -1, [](TRadioGroup& g) { g.setItemIndex(0); }, 0, 1},
      {"index past the last item", 0, [](TRadioGroup& g) { g.setItemIndex(7); }, 2, 1},
      {"index below -1", 1, [](TRadioGroup& g) { g.setItemIndex(-4); }, -1, 1},
      {"user clicks another item", 0,
       [](TRadioGroup& g) { testing::ClickRadioButton(g.Button(2)); }, 2, 1},
      {"user clicks the checked item", 1,
       [](TRadioGroup& g) { testing::ClickRadioButton(g.Button(1)); }, 1, 0},
      {"user moves down with the arrow key", 0,
       [](TRadioGroup& g) {
         g.Button(0)->setFocus();
         QTest::keyClick(g.Button(0), Qt::Key_Down);
       },
       1, 1},
  };
  for (const RadioCase& c : cases) {
    TRadioGroup group(QStringLiteral("Daylight Saving"),
                      {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    group.resize(185, 65);
    group.show();
    group.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&group)) << c.what;
    group.setItemIndex(c.start);
    int clicks = 0;
    int32_t indexSeenByClick = -2;
    group.OnClick = [&] {
      ++clicks;
      indexSeenByClick = group.ItemIndex();
    };
    c.act(group);
    EXPECT_EQ(group.ItemIndex(), c.wantIndex) << c.what;
    EXPECT_EQ(clicks, c.wantClicks) << c.what;
    // The click comes after the new choice is in place.
    if (c.wantClicks > 0) {
      EXPECT_EQ(indexSeenByClick, c.wantIndex) << c.what;
    }
    for (int32_t i = 0; i < group.Count(); ++i) {
      EXPECT_EQ(group.Button(i)->isChecked(), i == c.wantIndex) << c.what << ", item " << i;
    }
  }
}

TEST(PickerValues, DateSerialsAndDayFractionsMatchTheirQtValues) {
  const struct {
    QDate date;
    double serial;
  } dates[] = {{{1899, 12, 30}, 0}, {{2001, 5, 16}, 37027}, {{2000, 3, 1}, 36586},
               {{1800, 1, 1}, -36522}};
  for (const auto& d : dates) {
    EXPECT_EQ(DateSerialOf(d.date), d.serial) << d.date.toString().toStdString();
    EXPECT_EQ(DateOfSerial(d.serial), d.date) << d.serial;
    // The time of day of a serial from 1900 on does not move its date.
    if (d.serial >= 0) {
      EXPECT_EQ(DateOfSerial(d.serial + 0.75), d.date) << d.serial;
    }
  }
  const struct {
    QTime time;
    double fraction;
  } times[] = {{{0, 0}, 0}, {{12, 0}, 0.5}, {{18, 0}, 0.75}, {{6, 15, 30}, 22530.0 / 86400}};
  for (const auto& t : times) {
    EXPECT_DOUBLE_EQ(DayFractionOf(t.time), t.fraction) << t.fraction;
    EXPECT_EQ(TimeOfDayFraction(t.fraction), t.time) << t.fraction;
    // Whole days carried by a date serial are dropped.
    EXPECT_EQ(TimeOfDayFraction(37027 + t.fraction), t.time) << t.fraction;
  }
}

// A point on character `index` of a text field, on its left half, where a click puts the
// cursor before that character: found from the field's own cursor placing, whatever its font.
QPoint PointOnCharacter(QLineEdit* field, int index) {
  const int y = field->height() / 2;
  for (int x = 0; x < field->width(); ++x) {
    if (field->cursorPositionAt(QPoint(x, y)) > index) return QPoint(x - 1, y);
  }
  return QPoint(field->width() - 1, y);
}

// A date picker in the C locale, shown in a window with one more field to leave it for, counting
// its changes.
class ShownPickerTest : public ::testing::Test {
 public:
  // The picker in `format` with `shown` picked, its window shown and active.
  void ShowPicker(const QString& format, QDate shown) {
    Picker->setLocale(QLocale::c());
    Picker->setDisplayFormat(format);
    Picker->SetDate(DateSerialOf(shown));
    Picker->OnChange = [this] { ++Changes; };
    Next->move(0, 40);
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  }

  QWidget Window;
  TDatePicker* Picker = new TDatePicker(&Window);
  QLineEdit* Next = new QLineEdit(&Window);  // where the focus goes when it leaves the picker
  int Changes = 0;
};

// The picker in the C locale's short date format, focused, recording what is typed into it.
class DatePickerTest : public ShownPickerTest {
 public:
  void SetUp() override {
    Picker->OnUserInput = [this](const QString& text, double& date, bool& allow) {
      Typed.push_back(text);
      if (Answer) {
        date = *Answer;
      } else {
        allow = false;
      }
    };
    ASSERT_NO_FATAL_FAILURE(ShowPicker(QStringLiteral("M/d/yyyy"), QDate(2001, 5, 16)));
    Picker->setFocus();
  }

  void TypeAll(const QString& text) {
    QTest::keyClick(Picker, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Picker, text);
  }

  std::vector<QString> Typed;
  std::optional<double> Answer;  // what OnUserInput converts to; none refuses
};

TEST_F(DatePickerTest, CodeSetsTheDateWithoutAChange) {
  Picker->SetDate(DateSerialOf(QDate(2010, 1, 2)));
  EXPECT_EQ(Picker->date(), QDate(2010, 1, 2));
  EXPECT_EQ(Changes, 0);
  EXPECT_TRUE(Typed.empty());
}

TEST_F(DatePickerTest, AnArrowKeyIsAChangeByTheUser) {
  QTest::keyClick(Picker, Qt::Key_Up);
  EXPECT_NE(Picker->date(), QDate(2001, 5, 16));
  EXPECT_EQ(Changes, 1);
  EXPECT_TRUE(Typed.empty());
}

TEST_F(DatePickerTest, TypedTextReachesOnUserInputWhenTheTypingEnds) {
  Answer = DateSerialOf(QDate(2005, 12, 25));
  TypeAll(QStringLiteral("25.12.2005 x"));
  // Nothing is read while the user types: any text may stand in the field meanwhile.
  EXPECT_TRUE(Typed.empty());
  EXPECT_EQ(Changes, 0);
  QTest::keyClick(Picker, Qt::Key_Return);
  ASSERT_EQ(Typed.size(), 1u);
  EXPECT_EQ(Typed[0], QStringLiteral("25.12.2005 x"));
  EXPECT_EQ(Picker->date(), QDate(2005, 12, 25));
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Picker->text(), QStringLiteral("12/25/2005"));
}

TEST_F(DatePickerTest, RefusedTextLeavesThePickedDate) {
  TypeAll(QStringLiteral("no date"));
  QTest::keyClick(Picker, Qt::Key_Enter);
  ASSERT_EQ(Typed.size(), 1u);
  EXPECT_EQ(Picker->date(), QDate(2001, 5, 16));
  EXPECT_EQ(Picker->text(), QStringLiteral("5/16/2001"));
  EXPECT_EQ(Changes, 0);
}

TEST_F(DatePickerTest, LeavingTheFieldEndsTheTypingToo) {
  Answer = DateSerialOf(QDate(1999, 2, 3));
  TypeAll(QStringLiteral("2/3/1999"));
  QTest::mouseClick(Next, Qt::LeftButton);
  ASSERT_TRUE(Next->hasFocus());
  ASSERT_EQ(Typed.size(), 1u);
  EXPECT_EQ(Picker->date(), QDate(1999, 2, 3));
  EXPECT_EQ(Changes, 1);
}

TEST_F(DatePickerTest, TheShownDateRetypedIsNoInput) {
  TypeAll(QStringLiteral("5/16/2001"));
  QTest::keyClick(Picker, Qt::Key_Return);
  EXPECT_TRUE(Typed.empty());
  EXPECT_EQ(Changes, 0);
}

// The picker as the window has it, its typed text read by StrToDate in the regional short date
// format, with today in 2027.
class DatePartsTest : public ShownPickerTest {
 public:
  void Start(const char* format, QDate shown) {
    Regional.ShortDateFormat = format;
    Picker->OnUserInput = [this](const QString& text, double& date, bool& allow) {
      if (const auto serial = StrToDate(text.toStdString(), Regional, 2027)) {
        date = *serial;
      } else {
        allow = false;
      }
    };
    ASSERT_NO_FATAL_FAILURE(ShowPicker(QString::fromLatin1(format), shown));
  }

  TRegionalSettings Regional;
};

struct DatePartsCase {
  const char* what;
  const char* format;
  QDate shown;
  const char* keys;  // typed after Tab brought the keyboard to the date's first part
  bool thenLeave;    // Tab to the next field afterwards
  QDate want;
};

TEST_F(DatePartsTest, DigitsTypedIntoThePartsGiveTheDateMeant) {
  const DatePartsCase cases[] = {
      {"month, day and year run together", "M/d/yyyy", {2027, 1, 4}, "6212027", false,
       {2027, 6, 21}},
      {"two-digit month and day", "M/d/yyyy", {2027, 1, 4}, "12252005", false, {2005, 12, 25}},
      {"with the separators", "M/d/yyyy", {2027, 1, 4}, "6/21/2027", false, {2027, 6, 21}},
      {"a separator ends a one-digit part", "M/d/yyyy", {2027, 1, 4}, "1/2/2005", false,
       {2005, 1, 2}},
      {"a month with its leading zero", "M/d/yyyy", {2027, 1, 4}, "05212027", false,
       {2027, 5, 21}},
      {"the month alone", "M/d/yyyy", {2027, 1, 4}, "2", true, {2027, 2, 4}},
      {"a digit that may begin a longer month, then Tab", "M/d/yyyy", {2027, 3, 4}, "1", true,
       {2027, 1, 4}},
      {"a month too short for the day", "M/d/yyyy", {2027, 1, 31}, "2", true, {2027, 2, 28}},
      {"a two-digit year when leaving", "M/d/yyyy", {2027, 1, 4}, "6/21/30", true,
       {2030, 6, 21}},
      {"the day first", "dd.MM.yyyy", {2027, 1, 4}, "21062027", false, {2027, 6, 21}},
      {"the day first with a two-digit year", "dd.MM.yy", {2027, 1, 4}, "210630", false,
       {2030, 6, 21}},
  };
  for (const DatePartsCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.format, c.shown);
    Changes = 0;
    Next->setFocus();
    Picker->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Picker->hasFocus());
    QTest::keyClicks(Picker, QString::fromLatin1(c.keys));
    if (c.thenLeave) QTest::keyClick(Picker, Qt::Key_Tab);
    EXPECT_EQ(Picker->date().toString(Qt::ISODate).toStdString(),
              c.want.toString(Qt::ISODate).toStdString())
        << Picker->text().toStdString();
    EXPECT_EQ(Changes > 0, c.want != c.shown);
  }
}

struct WheelCase {
  const char* where;
  std::function<QPoint(DatePickerTest&)> pointer;  // in the picker's coordinates
  QDate want;  // after one notch up from 5/16/2001
};

TEST_F(DatePickerTest, TheWheelStepsThePartUnderThePointerOrElseTheDay) {
  // "5/16/2001": the month at character 0, the day at 2 and 3, the year from 5 on.
  const auto onCharacter = [](int character) {
    return [character](DatePickerTest& t) {
      QLineEdit* field = t.Picker->findChild<QLineEdit*>();
      return field->mapTo(t.Picker, PointOnCharacter(field, character));
    };
  };
  const WheelCase cases[] = {
      {"the month", onCharacter(0), {2001, 6, 16}},
      {"the day", onCharacter(3), {2001, 5, 17}},
      {"the year", onCharacter(7), {2002, 5, 16}},
      {"a separator", onCharacter(1), {2001, 5, 17}},
      {"beside the text",
       [](DatePickerTest& t) {
         QLineEdit* field = t.Picker->findChild<QLineEdit*>();
         return field->mapTo(t.Picker, QPoint(field->width() - 2, field->height() / 2));
       },
       {2001, 5, 17}},
      {"the calendar's button",
       [](DatePickerTest& t) { return QPoint(t.Picker->width() - 4, t.Picker->height() / 2); },
       {2001, 5, 17}},
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.where);
    Picker->SetDate(DateSerialOf(QDate(2001, 5, 16)));
    // The year was the part used last.
    Picker->setCurrentSection(QDateTimeEdit::YearSection);
    Changes = 0;
    // To the picker itself, where the window system's event ends up from its text field too.
    const QPointF at = c.pointer(*this);
    QWheelEvent notch(at, Picker->mapToGlobal(at), QPoint(), QPoint(0, QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Picker, &notch);
    EXPECT_EQ(Picker->date(), c.want) << Picker->text().toStdString();
    EXPECT_EQ(Changes, 1);
  }
  EXPECT_TRUE(Typed.empty());
}

TEST(TimePicker, StepsWithArrowsAndTakesNoFreeText) {
  TTimePicker picker;
  picker.setLocale(QLocale::c());
  picker.setDisplayFormat(QStringLiteral("h:mm:ss AP"));
  picker.SetTime(0.5);
  int changes = 0;
  picker.OnChange = [&] { ++changes; };
  picker.show();
  picker.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
  picker.setFocus();
  EXPECT_EQ(picker.buttonSymbols(), QAbstractSpinBox::UpDownArrows);
  EXPECT_EQ(picker.text(), QStringLiteral("12:00:00 PM"));

  QTest::keyClicks(&picker, QStringLiteral("abc"));
  EXPECT_EQ(picker.time(), QTime(12, 0));
  EXPECT_EQ(changes, 0);

  QTest::keyClick(&picker, Qt::Key_Up);
  EXPECT_NE(picker.time(), QTime(12, 0));
  EXPECT_EQ(changes, 1);

  picker.SetTime(0.25);
  EXPECT_EQ(picker.time(), QTime(6, 0));
  EXPECT_DOUBLE_EQ(picker.Time(), 0.25);
  EXPECT_EQ(changes, 1);
}

// A time picker in the C locale's long time format at 12:00:00 PM, shown in a window with one
// more field, counting its changes.
class TimePickerTest : public ::testing::Test {
 public:
  void SetUp() override {
    Picker->setLocale(QLocale::c());
    Picker->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    Picker->SetTime(0.5);
    Picker->OnChange = [this] { ++Changes; };
    Next->move(0, 40);
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Next->setFocus();
  }

  QLineEdit* Field() const { return Picker->findChild<QLineEdit*>(); }

  QWidget Window;
  TTimePicker* Picker = new TTimePicker(&Window);
  QLineEdit* Next = new QLineEdit(&Window);
  int Changes = 0;
};

struct TypedTimeCase {
  const char* what;
  std::function<void(TimePickerTest&)> choosePart;
  const char* keys;
  QTime want;
  int wantChanges;  // one for every keystroke that changes the time
};

TEST_F(TimePickerTest, TheFocusedPartTakesWhatIsTyped) {
  // "12:00:00 PM": the hour from character 0, the minutes from 3, the seconds from 6, the
  // designator from 9.
  const auto tabIn = [](TimePickerTest& t) { t.Picker->setFocus(Qt::TabFocusReason); };
  const auto clickOn = [](int character) {
    return [character](TimePickerTest& t) {
      QTest::mouseClick(t.Field(), Qt::LeftButton, {}, PointOnCharacter(t.Field(), character));
    };
  };
  const auto tabInAndPress = [](std::vector<Qt::Key> keys) {
    return [keys](TimePickerTest& t) {
      t.Picker->setFocus(Qt::TabFocusReason);
      for (Qt::Key key : keys) QTest::keyClick(t.Picker, key);
    };
  };
  const TypedTimeCase cases[] = {
      {"tabbed into the hour", tabIn, "9", {21, 0}, 1},
      {"two digits of the hour", tabIn, "10", {22, 0}, 2},
      {"a click on the hour's second digit", clickOn(1), "7", {19, 0}, 1},
      // A lone digit of the minutes or seconds waits for the second one.
      {"a click on the minutes", clickOn(4), "45", {12, 45}, 1},
      {"a click on the seconds", clickOn(6), "7", {12, 0, 7}, 1},
      {"a click on the designator", clickOn(10), "a", {0, 0}, 1},
      {"right to the minutes, then the seconds", tabInAndPress({Qt::Key_Right, Qt::Key_Right}),
       "30", {12, 0, 30}, 1},
      {"right to the designator", tabInAndPress({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}),
       "A", {0, 0}, 1},
      {"right past the last part stays on it",
       tabInAndPress({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}), "a", {0, 0},
       1},
      {"left back to the hour", tabInAndPress({Qt::Key_Right, Qt::Key_Left}), "3", {15, 0}, 1},
      {"the designator it has", tabInAndPress({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}),
       "p", {12, 0}, 0},
      {"one part after the other", tabIn, "93015a", {9, 30, 15}, 4},
      {"letters in the hour", tabIn, "abc", {12, 0}, 0},
      {"a time typed key by key, separators and all", tabIn, "9:30:15 AM", {9, 30, 15}, 4},
      {"a separator after one digit moves on", tabIn, "1:5:7 p", {13, 5, 7}, 3},
      {"a letter in the designator that begins neither",
       tabInAndPress({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}), "x", {12, 0}, 0},
  };
  for (const TypedTimeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Next->setFocus();
    Picker->SetTime(0.5);
    Changes = 0;
    c.choosePart(*this);
    ASSERT_TRUE(Picker->hasFocus());
    QTest::keyClicks(Picker, QString::fromLatin1(c.keys));
    EXPECT_EQ(Picker->time(), c.want) << Picker->text().toStdString();
    EXPECT_EQ(Changes, c.wantChanges);
  }
}

TEST_F(TimePickerTest, ATimeTypedOverTheWholeSelectedTextIsTaken) {
  const struct {
    const char* keys;
    QTime want;
  } cases[] = {
      {"3:00:00 PM", {15, 0}},
      {"3:00:00 AM", {3, 0}},
      {"9:30:15 AM", {9, 30, 15}},
      {"11:05:00 PM", {23, 5}},
      {"12:00:00 AM", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Next->setFocus();
    Picker->SetTime(0.5);
    Picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Picker, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(Field()->selectedText(), Field()->text());
    QTest::keyClicks(Picker, QString::fromLatin1(c.keys));
    EXPECT_EQ(Picker->time().toString().toStdString(), c.want.toString().toStdString());
    // Leaving the field keeps it.
    Next->setFocus();
    EXPECT_EQ(Picker->time().toString().toStdString(), c.want.toString().toStdString());
  }
}

TEST_F(TimePickerTest, AClickHighlightsThePartItFallsOn) {
  const struct {
    int character;
    QDateTimeEdit::Section part;
    const char* highlighted;
  } cases[] = {
      {0, QDateTimeEdit::HourSection, "12"},   {1, QDateTimeEdit::HourSection, "12"},
      {3, QDateTimeEdit::MinuteSection, "00"}, {7, QDateTimeEdit::SecondSection, "00"},
      {9, QDateTimeEdit::AmPmSection, "PM"},
  };
  for (const auto& c : cases) {
    Next->setFocus();
    QTest::mouseClick(Field(), Qt::LeftButton, {}, PointOnCharacter(Field(), c.character));
    EXPECT_EQ(Picker->currentSection(), c.part) << "character " << c.character;
    EXPECT_EQ(Field()->selectedText().toStdString(), c.highlighted) << "character " << c.character;
  }
  EXPECT_EQ(Changes, 0);
}

}  // namespace
}  // namespace zenthra::ui
