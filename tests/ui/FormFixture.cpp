// SPDX-License-Identifier: MIT
#include "FormFixture.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDateTime>
#include <QTimeZone>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "core/Regional.h"
#include "places/PlaceDatabase.h"
#include "tests/support/ScratchSettings.h"
#include "ui/Application.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {

namespace {

// One application for the whole test program, with the window's error handling; the program's
// settings in a folder of its own, the place search's data the small file of the tests.
class TApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The location file variable and the scratch settings are in place before the application is
    // made, so nothing it reads while starting can come from the user's own files. The last
    // argument 1 replaces a value already set in the shell.
    setenv(kLocationsFileVariable, kFixtureLocationsPath, 1);
    m_settings = std::make_unique<::zenthra::testing::TScratchSettings>();
    // QApplication keeps references to argc and argv, so they are static and outlive SetUp.
    static int argc = 1;
    static char name[] = "zenthra_ui_tests";
    static char* argv[] = {name, nullptr};
    m_application = std::make_unique<TZenthraApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zenthra"));
  }
  // The reverse of SetUp: the application goes first, while its settings folder still exists.
  void TearDown() override {
    m_application.reset();
    m_settings.reset();
  }

 private:
  std::unique_ptr<::zenthra::testing::TScratchSettings> m_settings;
  std::unique_ptr<TZenthraApplication> m_application;
};

// Registered while statics are initialised, before the tests run; the test framework owns the
// environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

}  // namespace

const char* const kFixtureLocationsPath = ZENTHRA_SOURCE_DIR "/tests/places/Locations.xml";

const std::vector<std::string> kVersionNoteLines = {
    "This is version 2.0 corrects several minor errors and adds an enhancement or two.",
    "",
    "1. There are a few time zones which are not fractional hours increments from GMT.  Most of ",
    "these are an odd  number of half hour increments and are included here. x.5 included here.",
    "",
    "2. Near the poles, the Civil twilight calculations caused \"Invalid operation errors' when the sun ",
    "never got within -6 degrees below the horizon.  Error message is now produced.",
    "",
    "3. The previous solar plot was confusing as well incorrect under some conditions.  It has been ",
    "replaced by an hourly geocentric projection of the sun on the earth's surface.  The image is ",
    "oriented with the input latittude at right angles to the screen (i.e. pointing directly at the viewer).",
    "",
    "4. A new button sets Date, Time, Time Zone, and Daylight Savings offset to current system ",
    "values.",
};

// Whole days from the date plus the time as a part of a day: 14:30:15 adds about 0.604.
double TFakeClock::LocalNow() const { return DateSerialOf(NowDate) + DayFractionOf(NowTime); }

int64_t TFakeClock::UtcNowMilliseconds() const {
  constexpr int64_t kMillisecondsPerMinute = 60000;
  const int64_t local = QDateTime(NowDate, NowTime, Qt::UTC).toMSecsSinceEpoch();
  return local + (Bias + (Daylight ? DaylightBias : 0)) * kMillisecondsPerMinute;
}

TInstallSettings TestSettings() {
  return TInstallSettings{"Zenthra test credit", "https://zenthra.example.org/",
                          "feedback@zenthra.example.org"};
}

void FormTest::SetUp() { StartForm(); }

std::unique_ptr<TWindowSettings> FormTest::MakeMemory() { return nullptr; }

void FormTest::StartForm() {
  auto clock = std::make_unique<TFakeClock>();
  // Taken before the move below, which leaves `clock` empty; the pointer is valid only as long as
  // Form lives.
  Clock = clock.get();
  Form = std::make_unique<TForm1>(TRegionalSettings{}, std::move(clock), TestSettings(),
                                  MakeMemory());
  // Both sinks are set before the window shows, so a box raised by showing it is recorded.
  Form->SetMessageSink([this](const std::string& text) { Messages.push_back(text); });
  SetErrorSink([this](const std::string& text) { Errors.push_back(text); });
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
}

// The window goes first, so an error while it closes is still recorded. The error sink is global
// and its lambda holds this fixture, so it must be emptied before the fixture is gone.
void FormTest::TearDown() {
  Form.reset();
  SetErrorSink({});
}

// Qualified, since the member's own name hides the free function.
std::vector<std::string> FormTest::MemoLines() const {
  return ::zenthra::ui::testing::MemoLines(*Form);
}

int FormTest::ReportCount() const {
  int count = 0;
  for (const std::string& line : MemoLines()) count += line == kAsteriskLine ? 1 : 0;
  return count;
}

std::string FormTest::LastReportPlaceLine() const {
  const std::vector<std::string> lines = MemoLines();
  // i runs from the last line down to 1, so lines[i - 1] always exists; with no lines the loop
  // never starts. An asterisk line that ends the memo has no line after it and is passed over.
  for (size_t i = lines.size(); i-- > 1;) {
    if (lines[i - 1] == kAsteriskLine) return lines[i];
  }
  return {};
}

std::vector<std::string> FormTest::FromLastReport() const {
  const std::vector<std::string> lines = MemoLines();
  for (size_t i = lines.size(); i-- > 0;) {
    // Runs to the memo's end, so lines written after the report are included.
    if (lines[i] == kAsteriskLine) return {lines.begin() + static_cast<long>(i), lines.end()};
  }
  return {};
}

void FormTest::Retype(QWidget* control, const QString& text) {
  ::zenthra::ui::testing::Retype(control, text);
}

// The paste replaces the selected text in one change, where Retype makes one per key; a test
// counting reports or errors depends on this.
void FormTest::Paste(QWidget* control, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  control->setFocus();
  QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
}

void FormTest::ClickRadio(TRadioGroup* group, int index) {
  ClickRadioButton(group->Button(index));
}

// A failed ASSERT leaves only this helper; the calling test goes on.
void FormTest::ChooseZone(int index) {
  ASSERT_TRUE(ChooseZoneFromList(Form->TzBox, index));
  ASSERT_EQ(Form->TzBox->currentIndex(), index);
}

void FormTest::TypeZone(const QString& text) {
  Retype(Form->TzBox, text);
  EndZoneTyping(Qt::Key_Return);
}

// The completion's list is a popup window of its own that takes the keys while it shows, so the
// key must go there to act as a user's would.
void FormTest::EndZoneTyping(Qt::Key key) {
  QWidget* completions = Form->TzBox->lineEdit()->completer()->popup();
  QTest::keyClick(completions->isVisible() ? completions : static_cast<QWidget*>(Form->TzBox), key);
}

void FormTest::TypeDate(const QString& text) {
  Retype(Form->DatePicker, text);
  QTest::keyClick(Form->DatePicker, Qt::Key_Return);
}

void FormTest::Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

}  // namespace zenthra::ui::testing
