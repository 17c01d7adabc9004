// SPDX-License-Identifier: MIT
// The window's lists as a user meets them: while a list shows (the completions of the zone field
// or of the place search, or the zone list itself), it takes every click and every key. A click
// elsewhere closes it and opens nothing over it, the keys that open the zone list open nothing,
// and once the lists are closed the keyboard is on a visible control of the window. Clicks and
// keys go to the window as the window system gives them, so that Qt routes them as a user's.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <functional>
#include <string>

#include "FormFixture.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

constexpr int kLoadWaitMs = 10000;
constexpr int kSettleMs = 30;
constexpr int kMostEscapes = 3;

class PopupFocusTest : public FormTest {
 public:
  // A click of the user's at `at` of `control`, given to the window.
  void ClickAt(QWidget* control, QPoint at) {
    QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, control->mapTo(Form.get(), at));
    QTest::qWait(kSettleMs);
  }
  // A key of the user's, given to the window.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(Form->windowHandle(), key, modifiers);
    QTest::qWait(kSettleMs);
  }
  QPoint ArrowOf(const QWidget* control) const {
    return {control->width() - 6, control->height() / 2};
  }
  QWidget* ZoneCompletions() const { return Form->TzBox->lineEdit()->completer()->popup(); }
  QWidget* PlaceCompletions() const {
    return Form->findChild<QCompleter*>(QStringLiteral("PlaceCompleter"))->popup();
  }
};

struct TOpenList {
  const char* what;
  std::function<QWidget*(PopupFocusTest&)> open;  // opens the list, answers it
};

struct TUserMove {
  const char* what;
  std::function<void(PopupFocusTest&)> make;
  QWidget* (*ownPopupOf)(const TForm1&);  // the popup the move itself may open, or none
};

QWidget* NoPopup(const TForm1&) { return nullptr; }
QWidget* ZoneListOf(const TForm1& form) { return form.TzBox->view()->window(); }
QWidget* CalendarOf(const TForm1& form) { return form.DatePicker->calendarWidget()->window(); }

TEST_F(PopupFocusTest, AnOpenListTakesTheUsersClickOrKeyAndTheKeyboardEndsOnAVisibleControl) {
  const TOpenList lists[] = {
      {"the zone field's completions",
       [](PopupFocusTest& t) {
         t.Retype(t.Form->TzBox, QStringLiteral("Berlin"));
         QTest::qWait(kSettleMs);
         return t.ZoneCompletions();
       }},
      {"the place search's completions",
       [](PopupFocusTest& t) {
         t.Form->PlaceEdt->setFocus();
         EXPECT_TRUE(QTest::qWaitFor([&t] { return t.Form->PlacesLoaded(); }, kLoadWaitMs));
         t.Retype(t.Form->PlaceEdt, QStringLiteral("Berl"));
         QTest::qWait(kSettleMs);
         return t.PlaceCompletions();
       }},
      {"the zone list",
       [](PopupFocusTest& t) {
         t.ClickAt(t.Form->TzBox, t.ArrowOf(t.Form->TzBox));
         return ZoneListOf(*t.Form);
       }},
  };
  const TUserMove moves[] = {
      {"a click on the zone list's arrow",
       [](PopupFocusTest& t) { t.ClickAt(t.Form->TzBox, t.ArrowOf(t.Form->TzBox)); }, ZoneListOf},
      {"a click on the calendar's button",
       [](PopupFocusTest& t) { t.ClickAt(t.Form->DatePicker, t.ArrowOf(t.Form->DatePicker)); },
       CalendarOf},
      {"a click into the place search",
       [](PopupFocusTest& t) { t.ClickAt(t.Form->PlaceEdt, t.Form->PlaceEdt->rect().center()); },
       NoPopup},
      {"F4", [](PopupFocusTest& t) { t.Press(Qt::Key_F4); }, NoPopup},
      {"Alt+Down", [](PopupFocusTest& t) { t.Press(Qt::Key_Down, Qt::AltModifier); }, NoPopup},
  };
  for (const TOpenList& list : lists) {
    for (const TUserMove& move : moves) {
      const std::string what = std::string(move.what) + " while " + list.what + " shows";
      QWidget* open = list.open(*this);
      ASSERT_TRUE(open->isVisible()) << what;
      ASSERT_EQ(QApplication::activePopupWidget(), open) << what;
      move.make(*this);
      // No second list over the open one: the open list alone, or (where the platform hands the
      // click on once the list closed) the clicked control's own.
      QWidget* shown = QApplication::activePopupWidget();
      QWidget* own = move.ownPopupOf(*Form);
      EXPECT_TRUE(shown == nullptr || shown == open || (shown == own && !open->isVisible()))
          << what << ": " << shown->metaObject()->className() << " shows";
      for (int i = 0; i < kMostEscapes && QApplication::activePopupWidget() != nullptr; ++i) {
        Press(Qt::Key_Escape);
      }
      ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << what;
      // The next key reaches a control that the user sees.
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr) << what;
      EXPECT_TRUE(focus->isVisible()) << what << ": " << focus->metaObject()->className();
      EXPECT_EQ(focus->window(), Form.get()) << what << ": " << focus->metaObject()->className();
    }
  }
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

}  // namespace
}  // namespace zenthra::ui::testing
