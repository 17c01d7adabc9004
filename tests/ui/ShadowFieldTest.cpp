// SPDX-License-Identifier: MIT
// The "Shadow of (m)" field below the elevation: empty and closed with the closed formulas,
// open with the precise model, where a height adds the report's shadow line, the command line's
// --shadow line, at the entered time; an empty field or one with no height above 0 adds none.
#include "FormFixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "report/SunReport.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

constexpr const char* kShadowLinePrefix = "Shadow of a vertical object ";

// The report's shadow line, empty when it has none.
std::string ShadowLineOf(const std::vector<std::string>& report) {
  for (const std::string& line : report) {
    if (line.rfind(kShadowLinePrefix, 0) == 0) return line;
  }
  return {};
}

class ShadowFieldTest : public FormTest {
 protected:
  // Sydney's latitude at the default longitude, 15:00 on 21 June 2024, the precise model ticked.
  void TickPreciseAtThreeInTheAfternoon() {
    Form->TimePicker->SetTime(DayFractionOf(QTime(15, 0)));
    Click(Form->PreciseBox);
    ASSERT_TRUE(Form->PreciseBox->isChecked());
  }
};

TEST_F(ShadowFieldTest, StandsBelowTheElevationEmptyAndOpensWithThePreciseModel) {
  QLineEdit* field = Form->ShadowEdt;
  EXPECT_EQ(Form->Label7->text().toStdString(), "Shadow of (m)");
  EXPECT_EQ(Form->Label7->buddy(), field);
  EXPECT_EQ(field->parentWidget(), Form->Panel1);
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_FALSE(Form->State().ShadowHeight.has_value());
  // In the elevation's column, below it, inside the panel.
  EXPECT_EQ(field->x(), Form->ElevationEdt->x());
  EXPECT_GT(Form->Label7->y(), Form->ElevationEdt->geometry().bottom());
  EXPECT_TRUE(Form->Panel1->contentsRect().contains(field->geometry()));
  EXPECT_GE(Form->Label7->width(), Form->Label7->sizeHint().width());
  const auto expectOpen = [&](bool open) {
    EXPECT_EQ(field->isEnabled(), open);
    EXPECT_EQ(Form->Label7->isEnabled(), open);
  };
  expectOpen(false);
  Click(Form->PreciseBox);
  expectOpen(true);
  Click(Form->PreciseBox);
  expectOpen(false);
}

TEST_F(ShadowFieldTest, AHeightAddsTheCommandLinesShadowLineBeforeTheModelsLine) {
  TickPreciseAtThreeInTheAfternoon();
  ASSERT_TRUE(ShadowLineOf(FromLastReport()).empty());
  const int reports = ReportCount();
  Retype(Form->ShadowEdt, QStringLiteral("3"));
  ASSERT_EQ(ReportCount(), reports + 1);
  EXPECT_EQ(Form->State().ShadowHeight, std::optional<double>(3.0));
  const std::vector<std::string> report = FromLastReport();
  // The whole report as the command line writes it with --shadow 3 for the same inputs: the
  // shadow line between the events and the model's line.
  EXPECT_EQ(report, SunReportLines(Form->State().Input, Form->State().Result, TSunModel::Precise,
                                   Form->State().Regional,
                                   TReportExtras{3.0, true, &Form->State().Observer, std::nullopt}));
  ASSERT_GE(report.size(), 2u + kMoonReportLineCount);
  EXPECT_EQ(report[report.size() - 2 - kMoonReportLineCount],
            ShadowLine(3, Form->State().Result.At, Form->State().Regional));
  EXPECT_EQ(report[report.size() - 2 - kMoonReportLineCount].rfind("Shadow of a vertical object 3 high: length ", 0), 0u)
      << report[report.size() - 2 - kMoonReportLineCount];
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

struct ShadowTextCase {
  const char* typed;
  const char* wantText;             // what the field holds afterwards
  std::optional<double> wantHeight;  // the shadow asked for; none for no line
};

TEST_F(ShadowFieldTest, TakesAHeightAboveZeroAndAddsNoLineForAnyOtherText) {
  TickPreciseAtThreeInTheAfternoon();
  const ShadowTextCase cases[] = {
      {"2.5", "2.5", 2.5},
      {"1.75", "1.75", 1.75},
      {"", "", std::nullopt},
      {"0", "0", std::nullopt},
      {"0.000", "0.000", std::nullopt},
      {"12x", "12", 12.0},           // the field takes no letter
      {"1234567", "123456", 123456.0},  // nor a seventh whole digit
      {"2.3456", "2.345", 2.345},     // nor a fourth decimal
      {"-2", "2", 2.0},               // nor a sign
  };
  for (const ShadowTextCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Retype(Form->ShadowEdt, QString::fromLatin1(c.typed));
    EXPECT_EQ(Form->ShadowEdt->text().toStdString(), c.wantText);
    EXPECT_EQ(Form->State().ShadowHeight, c.wantHeight);
    const std::string line = ShadowLineOf(FromLastReport());
    if (c.wantHeight) {
      EXPECT_EQ(line, ShadowLine(*c.wantHeight, Form->State().Result.At, Form->State().Regional));
    } else {
      EXPECT_TRUE(line.empty()) << line;
    }
  }
  // The same height written otherwise repeats nothing.
  Retype(Form->ShadowEdt, QStringLiteral("3"));
  const int reports = ReportCount();
  TypeKeys(Form->ShadowEdt, QStringLiteral(".0"));
  EXPECT_EQ(ReportCount(), reports);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(ShadowFieldTest, AtNightTheLineSaysThereIsNoShadow) {
  TickPreciseAtThreeInTheAfternoon();
  Retype(Form->ShadowEdt, QStringLiteral("3"));
  Form->TimePicker->SetTime(DayFractionOf(QTime(23, 0)));
  Click(Form->ShowBtn);
  EXPECT_EQ(ShadowLineOf(FromLastReport()),
            "Shadow of a vertical object 3 high: no shadow, the sun is below the horizon");
}

TEST_F(ShadowFieldTest, TheClosedFormulasReportHasNoShadowAndKeepsTheFieldsText) {
  Form->TimePicker->SetTime(DayFractionOf(QTime(15, 0)));
  Click(Form->ShowBtn);
  const std::vector<std::string> closed = FromLastReport();
  Click(Form->PreciseBox);
  Retype(Form->ShadowEdt, QStringLiteral("3"));
  ASSERT_FALSE(ShadowLineOf(FromLastReport()).empty());
  Click(Form->PreciseBox);
  // Cleared, the box repeats the closed formulas' report as it was.
  EXPECT_EQ(FromLastReport(), closed);
  EXPECT_EQ(Form->ShadowEdt->text(), QStringLiteral("3"));
  EXPECT_FALSE(Form->ShadowEdt->isEnabled());
}

}  // namespace
}  // namespace zenthra::ui::testing
