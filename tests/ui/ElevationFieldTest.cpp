// SPDX-License-Identifier: MIT
// The "Elevation (m)" field beside the "Precise model" box: where it stands, that it is open only
// while the box is ticked, the values it takes, its place in the tab order, and that a change
// repeats the last output with the observer at that height while the closed formulas' outputs
// stay as they are.
#include "report/SunReport.h"
#include "FormFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "core/HorizonProfile.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

constexpr const char* kPreciseLinePrefix = "Computed with the precise solar model (VSOP87) for ";

// Minutes after midnight of a report line's clock time, "Sunrise:     06:41 AM, ..."; none when
// the line has no such time after its caption.
std::optional<int> ClockMinutesOf(const std::string& line, const std::string& caption) {
  if (line.rfind(caption, 0) != 0) return std::nullopt;
  const size_t colon = line.find(':', caption.size());
  if (colon == std::string::npos || colon < 2 || colon + 6 > line.size()) return std::nullopt;
  const int hours = std::stoi(line.substr(colon - 2, 2)) % 12;
  const int minutes = std::stoi(line.substr(colon + 1, 2));
  const bool afternoon = line.compare(colon + 4, 2, "PM") == 0;
  return (hours + (afternoon ? 12 : 0)) * 60 + minutes;
}

struct TRiseSet {
  int Rise = 0;
  int Set = 0;
};

// The sunrise and sunset of a sun report, in minutes after midnight.
TRiseSet RiseSetOf(const std::vector<std::string>& report) {
  std::optional<int> rise;
  std::optional<int> set;
  for (const std::string& line : report) {
    if (!rise) rise = ClockMinutesOf(line, "Sunrise:");
    if (!set) set = ClockMinutesOf(line, "Sunset:");
  }
  EXPECT_TRUE(rise && set) << "no sunrise or sunset in the report";
  return {rise.value_or(0), set.value_or(0)};
}

class ElevationFieldTest : public FormTest {
 protected:
  // 52 N at the default longitude on the March equinox of 2024.
  void PickFiftyTwoNorthOnTheEquinox() {
    Retype(Form->LatEdt, QStringLiteral("52"));
    Form->DatePicker->SetDate(DateSerialOf(QDate(2024, 3, 20)));
  }
  // The field's text replaced by typing, then Enter.
  void EnterElevation(const QString& text) {
    Retype(Form->ElevationEdt, text);
    QTest::keyClick(Form->ElevationEdt, Qt::Key_Return);
  }
};

TEST_F(ElevationFieldTest, StandsDisabledBelowThePreciseBoxAndOpensWhileItIsTicked) {
  QDoubleSpinBox* field = Form->ElevationEdt;
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Form->Label5->text().toStdString(), "Elevation (m)");
  EXPECT_EQ(Form->Label5->buddy(), field);
  EXPECT_EQ(field->parentWidget(), Form->Panel1);
  EXPECT_EQ(field->value(), 0.0);
  EXPECT_EQ(field->minimum(), 0.0);
  EXPECT_EQ(field->maximum(), 10000.0);
  EXPECT_EQ(field->decimals(), 1);
  EXPECT_EQ(Form->State().Observer.ElevationMetres, 0.0);
  // Beside the box: in its column, below it.
  EXPECT_EQ(field->x(), Form->PreciseBox->x());
  EXPECT_GT(Form->Label5->y(), Form->PreciseBox->geometry().bottom());

  const auto expectOpen = [&](bool open) {
    EXPECT_EQ(field->isEnabled(), open);
    EXPECT_EQ(Form->Label5->isEnabled(), open);
  };
  expectOpen(false);
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  expectOpen(true);
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  expectOpen(false);
  // A disabled field takes no click and no key.
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_Up);
  EXPECT_EQ(field->value(), 0.0);
  EXPECT_EQ(ReportCount(), 2);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ElevationFieldTest, CoversNoOtherControlOfTheWindow) {
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  const auto inWindow = [this](const QWidget* w) {
    return QRect(w->mapTo(Form.get(), QPoint(0, 0)), w->size());
  };
  // Every control: the window's own children and the panel's, but for the panel around it.
  QList<QWidget*> controls = Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : Form->Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    controls.push_back(w);
  }
  int compared = 0;
  for (QWidget* mine : {static_cast<QWidget*>(Form->ElevationEdt),
                        static_cast<QWidget*>(Form->Label5)}) {
    EXPECT_TRUE(mine->isVisibleTo(Form.get()));
    EXPECT_TRUE(Form->Panel1->contentsRect().contains(mine->geometry()))
        << mine->objectName().toStdString();
    for (QWidget* other : controls) {
      if (other == Form->ElevationEdt || other == Form->Label5 || other == Form->Panel1 ||
          !other->isVisibleTo(Form.get())) {
        continue;
      }
      EXPECT_FALSE(inWindow(other).intersects(inWindow(mine)))
          << mine->objectName().toStdString() << " covers " << other->objectName().toStdString();
      ++compared;
    }
  }
  // The label and the field each against the window's 12 controls besides the panel (the charts'
  // and the table's buttons, the place search and its label among them) and the panel's 19
  // others shown (the shadow's field and label and the horizon's two buttons among them; the
  // coordinates' reasons stand hidden).
  EXPECT_EQ(compared, 2 * 31);
  // The caption and the largest value are shown whole.
  EXPECT_GE(Form->Label5->width(), Form->Label5->sizeHint().width());
  EXPECT_GE(Form->ElevationEdt->width(), Form->ElevationEdt->sizeHint().width());
}

TEST_F(ElevationFieldTest, TakesMetresFromZeroToTenThousandAndRefusesTheRest) {
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  const struct {
    const char* typed;
    double metres;
  } cases[] = {
      {"1000", 1000.0},     {"8848.9", 8848.9}, {"10000", 10000.0},
      {"20000", 2000.0},    // the fifth key would go beyond the largest value
      {"10000.5", 10000.0}, {"12.34", 12.3},    // one decimal
      {"-5", 12.3},         // no number below zero: Enter puts the last value back
      {"1e3", 13.0},        {"0", 0.0},
  };
  for (const auto& c : cases) {
    EnterElevation(QString::fromLatin1(c.typed));
    EXPECT_FALSE(Form->ElevationEdt->text().contains(QLatin1Char('-'))) << c.typed;
    EXPECT_DOUBLE_EQ(Form->ElevationEdt->value(), c.metres) << c.typed;
    EXPECT_DOUBLE_EQ(Form->State().Observer.ElevationMetres, c.metres) << c.typed;
  }
  // The arrows stop at the ends.
  EnterElevation(QStringLiteral("9995"));
  QTest::keyClick(Form->ElevationEdt, Qt::Key_Up);
  QTest::keyClick(Form->ElevationEdt, Qt::Key_Up);
  EXPECT_EQ(Form->ElevationEdt->value(), 10000.0);
  EnterElevation(QStringLiteral("4"));
  QTest::keyClick(Form->ElevationEdt, Qt::Key_Down);
  EXPECT_EQ(Form->ElevationEdt->value(), 0.0);
  EXPECT_EQ(Form->State().Observer.ElevationMetres, 0.0);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ElevationFieldTest, AThousandMetresBringSunriseEarlierAndSunsetLater) {
  PickFiftyTwoNorthOnTheEquinox();
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  const std::vector<std::string> atTheLevel = FromLastReport();
  ASSERT_FALSE(atTheLevel.empty());
  EXPECT_EQ(atTheLevel[atTheLevel.size() - 1 - kMoonReportLineCount].find("The observer stands"), std::string::npos);
  const int reports = ReportCount();

  EnterElevation(QStringLiteral("1000"));
  // Each key repeated the report as a coordinate's keys do, Enter did not; the last is for
  // 1000 m.
  EXPECT_EQ(ReportCount(), reports + 4);
  const std::vector<std::string> high = FromLastReport();
  ASSERT_EQ(high.size(), atTheLevel.size());
  const TRiseSet level = RiseSetOf(atTheLevel);
  const TRiseSet above = RiseSetOf(high);
  // The horizon 55.7' lower: about 6 minutes each way at 52 N on the equinox.
  EXPECT_GE(level.Rise - above.Rise, 5);
  EXPECT_LE(level.Rise - above.Rise, 7);
  EXPECT_GE(above.Set - level.Set, 5);
  EXPECT_LE(above.Set - level.Set, 7);
  EXPECT_EQ(high[high.size() - 1 - kMoonReportLineCount].rfind(kPreciseLinePrefix, 0), 0u) << high[high.size() - 1 - kMoonReportLineCount];
  EXPECT_NE(high[high.size() - 1 - kMoonReportLineCount].find(" The observer stands 1000 m above the surrounding level: the "
                             "horizon dips 55.7' and sunrise and sunset are found there."),
            std::string::npos)
      << high[high.size() - 1 - kMoonReportLineCount];
  // The standard atmosphere's pressure at that height: less than at the level.
  EXPECT_NE(high[high.size() - 1 - kMoonReportLineCount], atTheLevel[atTheLevel.size() - 1 - kMoonReportLineCount]);
  EXPECT_EQ(high[high.size() - 1 - kMoonReportLineCount].find("(1010 hPa"), std::string::npos) << high[high.size() - 1 - kMoonReportLineCount];

  // Back to the level: the report as it was.
  EnterElevation(QStringLiteral("0"));
  EXPECT_EQ(FromLastReport(), atTheLevel);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ElevationFieldTest, AChangeRepeatsTheAnalemmaAfterTheAnalemma) {
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  Click(Form->AnalemmaBtn);
  ASSERT_EQ(Form->State().Plot.LastReport, 'A');
  // A line of the test's own: the analemma's explanation replaces the report area's text.
  Form->Memo1->appendPlainText(QStringLiteral("before the change"));
  Form->ElevationEdt->setFocus();
  QTest::keyClick(Form->ElevationEdt, Qt::Key_Up);
  EXPECT_EQ(Form->State().Observer.ElevationMetres, 10.0);
  EXPECT_EQ(Form->State().Plot.LastReport, 'A');
  EXPECT_EQ(Form->State().Plot.PlotMode, TPlotMode::Analemma);
  EXPECT_EQ(ReportCount(), 0);
  EXPECT_NE(MemoLines().back(), "before the change");
  EXPECT_FALSE(Form->State().Plot.AnalemmaPoints.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ElevationFieldTest, ComesAfterThePreciseBoxInTheTabOrderWhileItIsOpen) {
  const auto tabFrom = [](QWidget* from, bool back) {
    from->setFocus();
    QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                    back ? Qt::ShiftModifier : Qt::NoModifier);
    return QApplication::focusWidget();
  };
  const auto isIn = [](QWidget* focus, QWidget* control) {
    return focus != nullptr && (focus == control || control->isAncestorOf(focus));
  };
  // Cleared, the box leads on to the date.
  EXPECT_TRUE(isIn(tabFrom(Form->PreciseBox, false), Form->DatePicker));
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  EXPECT_TRUE(isIn(tabFrom(Form->PreciseBox, false), Form->ElevationEdt));
  // Tab from the field to "Horizon...", to the shadow's and on to the date, Shift+Tab back to
  // the box.
  EXPECT_TRUE(isIn(tabFrom(Form->ElevationEdt, false), Form->HorizonBtn));
  EXPECT_TRUE(isIn(tabFrom(Form->HorizonBtn, false), Form->ShadowEdt));
  EXPECT_TRUE(isIn(tabFrom(Form->ShadowEdt, false), Form->DatePicker));
  EXPECT_TRUE(isIn(tabFrom(Form->ElevationEdt, true), Form->PreciseBox));
  // Tabbed into, its text is selected for typing over.
  tabFrom(Form->PreciseBox, false);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
  EXPECT_EQ(Form->ElevationEdt->value(), 7.0);
}

TEST_F(ElevationFieldTest, TheClosedFormulasReportIsUnchangedByTheField) {
  PickFiftyTwoNorthOnTheEquinox();
  Click(Form->ShowBtn);
  const std::vector<std::string> closed = FromLastReport();
  ASSERT_FALSE(closed.empty());
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  EnterElevation(QStringLiteral("2500"));
  const std::vector<std::string> preciseHigh = FromLastReport();
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  // Cleared, the box repeats the closed formulas' report as it was; the field keeps its value.
  EXPECT_EQ(FromLastReport(), closed);
  EXPECT_FALSE(Form->ElevationEdt->isEnabled());
  EXPECT_EQ(Form->ElevationEdt->value(), 2500.0);
  Click(Form->ShowBtn);
  EXPECT_EQ(FromLastReport(), closed);
  // Ticked again, the precise model takes the height the field still holds.
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  EXPECT_EQ(FromLastReport(), preciseHigh);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace zenthra::ui::testing

namespace zenthra::ui::testing {
namespace {

// "Horizon..." between the box and the elevation, the button that clears it beside the field.
class HorizonButtonTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    m_path = QDir(m_folder.path()).filePath(QStringLiteral("ridge.txt"));
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# a ridge to the south\n0 3\n150 25\n210 25\n");
  }
  QTemporaryDir m_folder;
  QString m_path;
};

TEST_F(HorizonButtonTest, ChoosesShowsAndClearsTheSkylineWithThePreciseModel) {
  QPushButton* button = Form->HorizonBtn;
  QPushButton* clear = Form->HorizonClearBtn;
  EXPECT_EQ(button->text().toStdString(), "Hori&zon...");
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(clear->isEnabled());
  // Beside the elevation: in its column above its caption, and right of the field.
  EXPECT_EQ(button->x(), Form->ElevationEdt->x());
  EXPECT_LT(button->geometry().bottom(), Form->Label5->y());
  EXPECT_EQ(clear->y(), Form->ElevationEdt->y());
  EXPECT_GT(clear->x(), Form->ElevationEdt->geometry().right());
  EXPECT_TRUE(Form->Panel1->contentsRect().contains(clear->geometry()));
  Click(Form->PreciseBox);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_FALSE(clear->isEnabled());

  Form->ApplyHorizonFile(m_path, true);
  ASSERT_NE(Form->State().Observer.Horizon, nullptr);
  EXPECT_EQ(Form->State().Observer.Horizon->Points().size(), 3u);
  EXPECT_EQ(button->text().toStdString(), "ridge.txt");
  EXPECT_TRUE(clear->isEnabled());
  // The charts draw it: their request carries the profile.
  ASSERT_TRUE(Form->ChartRequest().has_value());
  EXPECT_EQ(Form->ChartRequest()->Observer.Horizon, Form->State().Observer.Horizon);
  EXPECT_EQ(Form->Remembered().HorizonFile, m_path.toStdString());

  // A file that cannot be read is said, and the chosen profile stays.
  Form->ApplyHorizonFile(QDir(m_folder.path()).filePath(QStringLiteral("none.txt")), true);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages.back().find("none.txt: cannot be read"), std::string::npos);
  EXPECT_EQ(button->text().toStdString(), "ridge.txt");

  // One click clears it.
  Click(clear);
  EXPECT_EQ(Form->State().Observer.Horizon, nullptr);
  EXPECT_EQ(button->text().toStdString(), "Hori&zon...");
  EXPECT_FALSE(clear->isEnabled());
  EXPECT_FALSE(Form->Remembered().HorizonFile.has_value());
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace zenthra::ui::testing
