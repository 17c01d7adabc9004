// SPDX-License-Identifier: MIT
// Run-time errors: a handler's error ends it and is shown in the error box while the window
// goes on; an error raised while painting is shown once after the paint and not again for the
// same failure until an input changes; the boxes are modal with an OK button.
#include "FormFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "core/Errors.h"
#include "ui/Application.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

// A longitude the report cannot write: 2.8e9 degrees (1e13 seconds) are beyond the 32 bits of
// D M S text's whole degrees, while the zone guess and the solar model take them.
const QString kUnwritableLongitude = QStringLiteral("0 0 1e13");
constexpr const char* kRangeCheck = "Range check error";
// A longitude the solar model overflows on, 2.8e4927 degrees (1e4931 seconds): its reports and
// its sun path fail. Pasting it fails first in the zone guess, which rounds the longitude to a
// 64-bit integer.
const QString kOverflowingLongitude = QStringLiteral("0 0 1e4931");
constexpr const char* kOverflow = "Floating point overflow";
constexpr const char* kInvalidOp = "Invalid floating point operation";

TEST_F(FormTest, AHandlersErrorIsShownAndTheWindowGoesOn) {
  Click(Form->ShowBtn);
  Paste(Form->LongEdt, kUnwritableLongitude);
  ASSERT_EQ(Errors, std::vector<std::string>{kRangeCheck});
  // The report stopped at its lines, built whole before the first reaches the report area.
  EXPECT_EQ(ReportCount(), 1);
  EXPECT_EQ(Form->State().Plot.LastReport, 'S');
  EXPECT_TRUE(Messages.empty());

  Paste(Form->LongEdt, QStringLiteral("40"));
  EXPECT_EQ(ReportCount(), 2);
  EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(FormTest, APaintErrorIsShownOnceAfterThePaintUntilAnInputChanges) {
  Click(Form->ShowBtn);
  QTest::qWait(0);
  Paste(Form->LongEdt, kOverflowingLongitude);
  ASSERT_EQ(Errors, std::vector<std::string>{kInvalidOp});  // the zone guess
  Click(Form->ShowBtn);  // the report fails; the plot still shows the path
  ASSERT_EQ(Errors, (std::vector<std::string>{kInvalidOp, kOverflow}));
  ASSERT_EQ(Form->State().Plot.PlotMode, TPlotMode::SunPath);
  Errors.clear();

  Form->PBox->repaint();
  // Not from inside the paint: the box comes when the event loop runs again.
  EXPECT_EQ(Errors.size(), 0u);
  QTest::qWait(0);
  EXPECT_EQ(Errors, (std::vector<std::string>{kOverflow}));

  // The window system asks for the same failing paint again and again: nothing new is shown.
  for (int i = 0; i < 3; ++i) {
    Form->PBox->repaint();
    QTest::qWait(0);
  }
  EXPECT_EQ(Errors.size(), 1u);

  // An input changes (its own report fails as well), and the paint's failure is shown anew.
  QTest::keyClicks(Form->LatEdt, QStringLiteral("1"));
  EXPECT_EQ(Errors, (std::vector<std::string>{kOverflow, kOverflow}));
  Form->PBox->repaint();
  QTest::qWait(0);
  EXPECT_EQ(Errors, (std::vector<std::string>{kOverflow, kOverflow, kOverflow}));
}

TEST_F(FormTest, AnErrorOfTheImportsOutputComesAfterEverythingIsImported) {
  Paste(Form->LongEdt, kUnwritableLongitude);
  ASSERT_EQ(Errors.size(), 1u);
  Clock->Daylight = true;
  Clock->Bias = -330;
  Clock->NowDate = QDate(2025, 3, 10);
  Click(Form->GetSystimeBtn);
  // Every value was imported, then the one output failed.
  EXPECT_EQ(Errors.size(), 2u);
  EXPECT_EQ(Form->DLSRGrp->ItemIndex(), 1);
  EXPECT_EQ(Form->TzBox->currentIndex(), 21);
  EXPECT_EQ(Form->DatePicker->date(), QDate(2025, 3, 10));
  EXPECT_EQ(ReportCount(), 0);

  // The import's own lines are written all the same.
  Clock->DaylightBias = -30;
  const std::vector<std::string> before = MemoLines();
  Click(Form->GetSystimeBtn);
  EXPECT_EQ(Errors.size(), 3u);
  const std::vector<std::string> after = MemoLines();
  ASSERT_EQ(after.size(), before.size() + 2);
  EXPECT_EQ(after.back().rfind("Unexpected Daylight Savings Time bias = -30 minutes.", 0), 0u)
      << after.back();
}

// An object whose events raise what the test gives it.
class TThrower : public QObject {
 public:
  std::function<void()> Raise;
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) Raise();
    return QObject::event(event);
  }
};

TEST_F(FormTest, TheEventLoopsEdgeCatchesEveryError) {
  const struct {
    const char* what;
    std::function<void()> raise;
    const char* message;
  } cases[] = {
      {"the system's error", [] { RaiseOverflow(); }, "Floating point overflow"},
      {"a standard exception", [] { throw std::out_of_range("index 40 out of range"); },
       "index 40 out of range"},
      {"anything else", [] { throw 42; }, "Unknown error"},
  };
  for (const auto& c : cases) {
    Errors.clear();
    TThrower thrower;
    thrower.Raise = c.raise;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event)) << c.what;
    EXPECT_EQ(Errors, std::vector<std::string>{c.message}) << c.what;
  }
  // The window goes on handling events.
  Click(Form->ShowBtn);
  EXPECT_EQ(ReportCount(), 1);
}

// The texts and buttons of the modal boxes that opened, each closed with its OK button.
struct TOpenedBox {
  QString text;
  QStringList buttons;
  bool modal = false;
};
void AnswerNextBox(std::vector<TOpenedBox>& opened) {
  QTimer::singleShot(0, [&opened] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    TOpenedBox seen{box->text(), {}, box->isModal()};
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    opened.push_back(seen);
    box->button(QMessageBox::Ok)->click();
  });
}

TEST(MessageBoxes, AreModalWithAnOkButton) {
  std::vector<TOpenedBox> opened;
  {
    TForm1 form(TRegionalSettings{}, std::make_unique<TFakeClock>(), TestSettings());
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.LatEdt->setFocus();
    QTest::keyClick(form.LatEdt, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.LatEdt, Qt::Key_Delete);
    // Typing opens no box; the button's refusal does.
    AnswerNextBox(opened);
    QTest::mouseClick(form.ShowBtn, Qt::LeftButton);
  }
  AnswerNextBox(opened);
  ReportRunError("Floating point division by zero");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].text,
            QStringLiteral("Invalid latitude, must be 1 to 3 numbers separated by spaces"));
  EXPECT_EQ(opened[1].text, QStringLiteral("Floating point division by zero"));
  for (const TOpenedBox& box : opened) {
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.buttons.size(), 1);
  }
}

}  // namespace
}  // namespace zenthra::ui::testing
