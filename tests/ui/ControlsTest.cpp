// SPDX-License-Identifier: MIT
// The controls' event rules: a radio group clicks on every change of its choice and on no other
// occasion; the pickers raise OnChange for the user's changes only; the date picker hands typed
// text to OnUserInput when the typing ends.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <optional>

#include "FormFixture.h"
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

// A date picker in the C locale's short date format, shown and focused in a window with one more
// field, recording its events.
class DatePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Picker->setLocale(QLocale::c());
    Picker->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    Picker->SetDate(DateSerialOf(QDate(2001, 5, 16)));
    Picker->OnChange = [this] { ++Changes; };
    Picker->OnUserInput = [this](const QString& text, double& date, bool& allow) {
      Typed.push_back(text);
      if (Answer) {
        date = *Answer;
      } else {
        allow = false;
      }
    };
    Next->move(0, 40);
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Picker->setFocus();
  }

  void TypeAll(const QString& text) {
    QTest::keyClick(Picker, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Picker, text);
  }

  QWidget Window;
  TDatePicker* Picker = new TDatePicker(&Window);
  QLineEdit* Next = new QLineEdit(&Window);  // where the focus goes when it leaves the picker
  int Changes = 0;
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

}  // namespace
}  // namespace zenthra::ui
