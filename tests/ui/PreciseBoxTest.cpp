// SPDX-License-Identifier: MIT
// The "Precise model" check box: where it stands, that it starts cleared, and that ticking or
// clearing it repeats the last output with the model it names.
#include "report/SunReport.h"
#include "FormFixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>

#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

constexpr const char* kPreciseLinePrefix = "Computed with the precise solar model (VSOP87) for ";

TEST_F(FormTest, PreciseBoxStandsClearedInThePanelsFreeCorner) {
  QCheckBox* box = Form->PreciseBox;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(), "&Precise model");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(Form->State().Model, TSunModel::Closed);
  EXPECT_EQ(box->parentWidget(), Form->Panel1);
  EXPECT_TRUE(Form->Panel1->contentsRect().contains(box->geometry()));
  // Its caption fits its box, and it covers no other control of the panel.
  EXPECT_LE(box->sizeHint().width(), box->width());
  for (QWidget* other : Form->Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == box) continue;
    EXPECT_FALSE(other->geometry().intersects(box->geometry()))
        << other->objectName().toStdString();
  }
}

TEST_F(FormTest, TickingAndClearingThePreciseBoxRepeatsTheSunReport) {
  Click(Form->ShowBtn);
  ASSERT_EQ(ReportCount(), 1);
  EXPECT_NE(MemoLines().back().rfind("Position Vector (E,N,Up): ", 0), std::string::npos);

  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  EXPECT_TRUE(Form->PreciseBox->isChecked());
  EXPECT_EQ(Form->State().Model, TSunModel::Precise);
  EXPECT_EQ(ReportCount(), 2);
  // The model's line ends the sun's lines; the moon's follow.
  EXPECT_EQ(MemoLines()[MemoLines().size() - 1 - kMoonReportLineCount],
            std::string(kPreciseLinePrefix) +
                "2024: times to the nearest minute, altitudes with refraction (1010 hPa, 10 C).");

  // The keyboard clears it as well; the report that follows is the closed formulas' again.
  Form->PreciseBox->setFocus();
  QTest::keyClick(Form->PreciseBox, Qt::Key_Space);
  EXPECT_FALSE(Form->PreciseBox->isChecked());
  EXPECT_EQ(Form->State().Model, TSunModel::Closed);
  EXPECT_EQ(ReportCount(), 3);
  EXPECT_EQ(MemoLines().back().rfind("Position Vector (E,N,Up): ", 0), 0u);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(FormTest, ThePreciseBoxRepeatsTheAnalemmaAfterTheAnalemma) {
  Click(Form->AnalemmaBtn);
  const std::vector<TPlotPoint> closedFigure = Form->State().Plot.AnalemmaPoints;
  ASSERT_FALSE(closedFigure.empty());
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  EXPECT_EQ(Form->State().Plot.LastReport, 'A');
  EXPECT_EQ(Form->State().Plot.PlotMode, TPlotMode::Analemma);
  EXPECT_EQ(ReportCount(), 0);
  // The same days at the same clock time, now from the precise model: a figure of its own.
  EXPECT_EQ(Form->State().Plot.AnalemmaPoints.size(), closedFigure.size());
  EXPECT_NE(Form->State().Plot.AnalemmaPoints, closedFigure);
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace zenthra::ui::testing
