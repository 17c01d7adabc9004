// SPDX-License-Identifier: MIT
// The table window: "Table..." opens one window of its own, not modal, from free room beside
// "Charts..." and next to it in the tab order; its days and nights are the rows zenthra-report
// writes for the same inputs (both models, a named zone across a change of its clocks, a polar
// place, each clock); it follows the main window and picks a clicked row's date there; a long
// range fills in steps while the window works; the PDF holds the heading and every row on A4 and
// Letter pages, a print goes through the same pages; an export that cannot be written leaves
// nothing behind.
#include "FormFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "core/DateSerial.h"
#include "ui/Controls.h"
#include "ui/TableWindow.h"

namespace zenthra::ui::testing {
namespace {

constexpr int kCentralEuropeanZone = 14;

class TableWindowTest : public FormTest {
 public:
  TTableWindow* OpenTable() {
    Click(Form->TableBtn);
    TTableWindow* table = Form->TableWindow();
    EXPECT_NE(table, nullptr);
    if (table != nullptr) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(table));
      table->FillAll();
    }
    return table;
  }

  // zenthra-report's options for the main window's inputs as they stand.
  std::vector<std::string> ReportArgs() const {
    std::vector<std::string> args = {"--lat", Form->LatEdt->text().toStdString(),
                                     Form->NSRGrp->ItemIndex() == 0 ? "--north" : "--south",
                                     "--lon", Form->LongEdt->text().toStdString(),
                                     Form->EWRGrp->ItemIndex() == 0 ? "--east" : "--west"};
    const std::optional<TObservation> o = Form->ControlsObservation();
    if (o && o->NamedZone) {
      args.insert(args.end(), {"--tz", o->ZoneName});
    } else {
      args.insert(args.end(), {"--zone", std::to_string(Form->TzBox->currentIndex()), "--dst",
                               std::to_string(Form->DLSRGrp->ItemIndex())});
    }
    // The window's precise model shows the moon too, as --moon does.
    if (Form->PreciseBox->isChecked()) {
      args.insert(args.end(), {"--moon", "--elevation",
                               std::to_string(static_cast<int>(Form->ElevationEdt->value()))});
    }
    return args;
  }

  // What zenthra-report writes for the same inputs over the table's dates.
  std::string ReportCsv(TTableWindow* table, bool nights) const {
    std::vector<std::string> args = ReportArgs();
    const auto dates = table->Dates().value();
    args.insert(args.end(), {"--from", IsoDateText(DecodeDateSerial(dates.first)), "--to",
                             IsoDateText(DecodeDateSerial(dates.second)), "--csv", "--quiet"});
    if (nights) args.push_back("--nights");
    if (table->Clock() != TClockFace::Regional) {
      args.insert(args.end(), {"--clock", ClockFaceName(table->Clock())});
    }
    std::ostringstream out, err;
    const int status = RunZenthraReport(args, out, err, TRegionalSettings{}, 37027);
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
  }

  // Both tabs' CSV against zenthra-report's.
  void ExpectTheReportsRows(TTableWindow* table, const char* what) {
    table->FillAll();
    for (const TTableTab tab : {TTableTab::Days, TTableTab::Nights}) {
      table->ShowTab(tab);
      const std::string csv = table->CsvText();
      EXPECT_EQ(csv, ReportCsv(table, tab == TTableTab::Nights))
          << what << (tab == TTableTab::Days ? " days" : " nights");
      // Every row is shown, one to a date.
      const QTableWidget* shown = tab == TTableTab::Days ? table->DaysTable : table->NightsTable;
      const auto dates = table->Dates().value();
      EXPECT_EQ(shown->rowCount(), static_cast<int>(dates.second - dates.first + 1)) << what;
    }
  }
};

TEST_F(TableWindowTest, TableOpensOneWindowOfItsOwnFromFreeRoomNextInTheTabOrder) {
  const QPushButton* button = Form->TableBtn;
  EXPECT_EQ(button->text().toStdString(), "&Table...");
  EXPECT_GT(button->x(), Form->ChartsBtn->geometry().right());
  EXPECT_EQ(button->y(), Form->ChartsBtn->y());
  EXPECT_TRUE(QRect(0, 0, Form->minimumWidth(), Form->minimumHeight()).contains(button->geometry()));
  QList<QWidget*> controls = Form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : Form->Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    controls.push_back(w);
  }
  for (const QWidget* other : controls) {
    if (other == button || other->isWindow() || !other->isVisibleTo(Form.get())) continue;
    const QRect place(other->mapTo(Form.get(), QPoint(0, 0)), other->size());
    EXPECT_FALSE(place.intersects(button->geometry())) << other->objectName().toStdString();
  }
  EXPECT_EQ(Form->ChartsBtn->nextInFocusChain(), button);

  EXPECT_EQ(Form->TableWindow(), nullptr);
  TTableWindow* table = OpenTable();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->isWindow());
  EXPECT_FALSE(table->isModal());
  EXPECT_TRUE(table->isSizeGripEnabled());
  ASSERT_EQ(table->Tabs->count(), 2);
  EXPECT_EQ(table->Tabs->tabText(0).toStdString(), "Days");
  EXPECT_EQ(table->Tabs->tabText(1).toStdString(), "Nights");
  // The picked date's month, its row marked.
  const TCivilDate picked = DecodeDateSerial(Form->DatePicker->Date());
  const auto dates = table->Dates().value();
  EXPECT_EQ(dates.first, EncodeDateSerial(picked.Year, picked.Month, 1));
  EXPECT_EQ(DecodeDateSerial(dates.second).Month, picked.Month);
  EXPECT_EQ(DecodeDateSerial(dates.second + 1).Day, 1);
  EXPECT_EQ(table->MarkedRow(), picked.Day - 1);
  EXPECT_NE(table->DaysTable->item(table->MarkedRow(), 0)->background().style(), Qt::NoBrush);
  EXPECT_EQ(table->DaysTable->item(table->MarkedRow() + 1, 0)->background().style(), Qt::NoBrush);
  // The main window goes on taking clicks; asked again, the one window.
  Click(Form->ShowBtn);
  EXPECT_EQ(ReportCount(), 1);
  table->close();
  EXPECT_EQ(OpenTable(), table);
  EXPECT_EQ(Form->findChildren<TTableWindow*>().size(), 1);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

// The days and the nights are zenthra-report's rows for the same inputs: the closed formulas
// and the precise model, a zone of the list and one by its name across a change of its clocks,
// a polar place in its polar night and its midnight sun, on each clock.
TEST_F(TableWindowTest, TheRowsAreTheCommandLinesRowsForTheSameInputs) {
  TTableWindow* table = OpenTable();
  ASSERT_NE(table, nullptr);
  ExpectTheReportsRows(table, "start-up inputs");
  TypeZone(QStringLiteral("Europe/Berlin"));
  Paste(Form->LatEdt, QStringLiteral("52 31"));
  ClickRadio(Form->NSRGrp, 0);
  Paste(Form->LongEdt, QStringLiteral("13 24"));
  ClickRadio(Form->EWRGrp, 0);
  TypeDate(QStringLiteral("3/15/2026"));
  ExpectTheReportsRows(table, "Berlin in March, closed formulas");
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  ASSERT_TRUE(Form->PreciseBox->isChecked());
  ExpectTheReportsRows(table, "Berlin in March, precise");
  TypeDate(QStringLiteral("10/15/2026"));
  for (const TClockFace face : {TClockFace::Utc, TClockFace::Hours12, TClockFace::Hours24}) {
    table->SetClock(face);
    ExpectTheReportsRows(table, ClockFaceName(face));
  }
  table->SetClock(TClockFace::Regional);
  // Tromso under its polar night and its midnight sun.
  TypeZone(QStringLiteral("Europe/Oslo"));
  Paste(Form->LatEdt, QStringLiteral("69 39"));
  Paste(Form->LongEdt, QStringLiteral("18 57"));
  TypeDate(QStringLiteral("12/10/2026"));
  ExpectTheReportsRows(table, "Tromso in December, precise");
  EXPECT_EQ(table->Nights()[0].Level(0).State, TDayKind::AlwaysBelow);
  TypeDate(QStringLiteral("6/10/2026"));
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  ASSERT_FALSE(Form->PreciseBox->isChecked());
  ExpectTheReportsRows(table, "Tromso in June, closed formulas");
  EXPECT_EQ(table->DayRows()[0].SunState, TDayKind::AlwaysAbove);
  // The states as words.
  table->ShowTab(TTableTab::Days);
  const TTableText text = table->ShownText();
  EXPECT_EQ(text.Rows[0].back(), "polar day, no civil sunset");
  EXPECT_TRUE(Errors.empty());
}

// A night across the change to summer time lasts the real hours from sunset to sunrise: one
// less than the clocks show.
TEST_F(TableWindowTest, ANightAcrossAChangeOfTheClocksCountsRealHours) {
  TypeZone(QStringLiteral("Europe/Berlin"));
  Paste(Form->LatEdt, QStringLiteral("52 31"));
  Paste(Form->LongEdt, QStringLiteral("13 24"));
  ClickRadio(Form->EWRGrp, 0);
  TypeDate(QStringLiteral("3/28/2026"));
  TTableWindow* table = OpenTable();
  ASSERT_NE(table, nullptr);
  table->ShowTab(TTableTab::Nights);
  const TNight& night = table->Nights()[27];
  ASSERT_EQ(night.DateSerial, EncodeDateSerial(2026, 3, 28));
  const TNightEvent& sunset = night.Level(0).Dusk;
  const TNightEvent& sunrise = night.Level(0).Dawn;
  ASSERT_TRUE(sunset.Present && sunrise.Present);
  EXPECT_EQ(sunset.Shown.OffsetSeconds, 3600);
  EXPECT_EQ(sunrise.Shown.OffsetSeconds, 7200);
  EXPECT_EQ(night.NightHours() * 3600, sunrise.At.SecondsSince(sunset.At));
  const int64_t shown = 86400 - (sunset.Shown.CivilSeconds() % 86400) +
                        (sunrise.Shown.CivilSeconds() % 86400);
  EXPECT_EQ(shown - (sunrise.Shown.UtcSeconds - sunset.Shown.UtcSeconds), 3600);
  // The marked row is the picked date's night.
  EXPECT_EQ(table->MarkedRow(), 27);
}

// The table follows the place, the zone, the model and the date; a click on a row picks its date
// in the main window, whose outputs follow it.
TEST_F(TableWindowTest, TheTableFollowsTheMainWindowAndPicksAClickedDate) {
  TypeDate(QStringLiteral("5/16/2026"));
  TTableWindow* table = OpenTable();
  ASSERT_NE(table, nullptr);
  const std::string before = table->CsvText();
  Paste(Form->LatEdt, QStringLiteral("40"));
  table->FillAll();
  const std::string north = table->CsvText();
  EXPECT_NE(north, before);
  EXPECT_EQ(north, ReportCsv(table, false));
  ChooseZone(kCentralEuropeanZone);
  table->FillAll();
  EXPECT_EQ(table->CsvText(), ReportCsv(table, false));
  // A date of the same month moves the mark and computes nothing.
  TypeDate(QStringLiteral("5/20/2026"));
  EXPECT_FALSE(table->Filling());
  EXPECT_EQ(table->MarkedRow(), 19);
  // Another month: its rows.
  TypeDate(QStringLiteral("7/4/2026"));
  table->FillAll();
  EXPECT_EQ(table->Dates().value().first, EncodeDateSerial(2026, 7, 1));
  EXPECT_EQ(table->MarkedRow(), 3);
  // A click on the row of 9 July picks it.
  Click(Form->ShowBtn);
  const int reports = ReportCount();
  QTableWidget* days = table->DaysTable;
  days->scrollToItem(days->item(8, 0));
  QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
                    days->visualItemRect(days->item(8, 1)).center());
  EXPECT_EQ(Form->DatePicker->Date(), EncodeDateSerial(2026, 7, 9));
  EXPECT_EQ(table->MarkedRow(), 8);
  EXPECT_EQ(ReportCount(), reports + 1);  // the report follows the picked date, as ever
  // The year, and a range of the user's.
  table->SetPeriod(TTablePeriod::Year);
  table->FillAll();
  EXPECT_EQ(table->DayRows().size(), 365U);
  EXPECT_EQ(table->MarkedRow(), 189);
  table->SetRange(EncodeDateSerial(2026, 12, 30), EncodeDateSerial(2027, 1, 2));
  table->FillAll();
  EXPECT_EQ(table->Nights().size(), 4U);
  EXPECT_EQ(table->CsvText(), ReportCsv(table, false));
  EXPECT_TRUE(Errors.empty());
}

// Groups of columns come and go without a new computation; the clock chosen is remembered.
TEST_F(TableWindowTest, ColumnGroupsAndTheRememberedClock) {
  TTableWindow* table = OpenTable();
  ASSERT_NE(table, nullptr);
  const int all = table->DaysTable->columnCount();
  table->ShowGroup(TDayGroup::Noon, false);
  EXPECT_EQ(table->DaysTable->columnCount(), all - 4);
  table->ShowGroup(TDayGroup::Sun, false);
  EXPECT_EQ(table->DaysTable->columnCount(), all - 8);
  EXPECT_EQ(table->DaysTable->horizontalHeaderItem(0)->text().toStdString(), "Date");
  table->ShowGroup(TDayGroup::Sun, true);
  EXPECT_EQ(table->DaysTable->horizontalHeaderItem(1)->text().toStdString(), "Sunrise");
  EXPECT_EQ(Form->Remembered().TableClockIndex, std::nullopt);
  emit table->ClockBox->activated(3);
  EXPECT_EQ(table->Clock(), TClockFace::Utc);
  EXPECT_EQ(table->DaysTable->item(0, 1)->text().back(), QLatin1Char('Z'));
  EXPECT_EQ(Form->Remembered().TableClockIndex, 3);
}

// A range of years fills in steps: its first rows at once, the rest while the windows work,
// with the progress shown.
TEST_F(TableWindowTest, ALongRangeFillsInStepsWithItsProgress) {
  TTableWindow* table = OpenTable();
  ASSERT_NE(table, nullptr);
  QTest::mouseClick(Form->PreciseBox, Qt::LeftButton);
  table->SetRange(EncodeDateSerial(2020, 1, 1), EncodeDateSerial(2039, 12, 31));
  EXPECT_TRUE(table->Filling());
  EXPECT_TRUE(table->Progress->isVisible());
  EXPECT_LT(table->DayRows().size(), 7305U);
  const int reports = ReportCount();
  Click(Form->ShowBtn);
  EXPECT_EQ(ReportCount(), reports + 1);
  EXPECT_TRUE(table->Filling());
  // Closed, it stops; shown again, it goes on.
  table->close();
  const size_t computed = table->DayRows().size();
  QTest::qWait(100);
  EXPECT_EQ(table->DayRows().size(), computed);
  Click(Form->TableBtn);
  EXPECT_TRUE(QTest::qWaitFor([table] { return !table->Filling(); }, 60000));
  EXPECT_EQ(table->DayRows().size(), 7305U);
  EXPECT_EQ(table->DaysTable->rowCount(), 7305);
  EXPECT_FALSE(table->Progress->isVisible());
}

class TableExportTest : public TableWindowTest {
 public:
  void SetUp() override {
    TableWindowTest::SetUp();
    ASSERT_TRUE(Folder.isValid());
  }
  QString PathOf(const char* name) const { return Folder.filePath(QString::fromLatin1(name)); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const QString& name : QDir(Folder.path()).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
      names.push_back(name.toStdString());
    }
    return names;
  }
  static QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The output of one of poppler's tools on a file.
  static std::string Poppler(const char* tool, const QStringList& args) {
    QProcess process;
    process.start(QString::fromLatin1(tool), args);
    EXPECT_TRUE(process.waitForFinished(30000)) << tool;
    EXPECT_EQ(process.exitCode(), 0) << tool;
    return process.readAllStandardOutput().toStdString();
  }
  QTemporaryDir Folder;
};

TEST_F(TableExportTest, TheCsvIsTheCommandLinesAndThePdfHoldsTheHeadingAndEveryRow) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  TypeZone(QStringLiteral("Europe/Berlin"));
  TypeDate(QStringLiteral("3/15/2026"));
  TTableWindow* table = OpenTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->ExportTo(PathOf("march.csv")));
  EXPECT_EQ(ReadWhole(PathOf("march.csv")).toStdString(), ReportCsv(table, false));
  const struct {
    const char* Name;
    TTableTab Tab;
    TTablePeriod Period;
    QPageSize Size;
    const char* PageText;
    size_t Rows;
  } cases[] = {
      {"days-a4.pdf", TTableTab::Days, TTablePeriod::Month, QPageSize(QPageSize::A4), "(A4)", 31},
      {"nights-letter.pdf", TTableTab::Nights, TTablePeriod::Month, QPageSize(QPageSize::Letter),
       "(letter)", 31},
      {"year-a4.pdf", TTableTab::Days, TTablePeriod::Year, QPageSize(QPageSize::A4), "(A4)", 365},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    table->SetPeriod(c.Period);
    table->ShowTab(c.Tab);
    ASSERT_TRUE(table->ExportTo(PathOf(c.Name), c.Size));
    EXPECT_TRUE(ReadWhole(PathOf(c.Name)).startsWith("%PDF-"));
    const QStringList file = {PathOf(c.Name)};
    const std::string info = Poppler("pdfinfo", file);
    EXPECT_NE(info.find(c.PageText), std::string::npos) << info;
    const std::string text = Poppler("pdftotext", {QStringLiteral("-layout"), PathOf(c.Name),
                                                   QStringLiteral("-")});
    // pdftotext writes a run of blanks as one.
    const auto squeezed = [](const std::string& line) {
      std::string out;
      for (const char ch : line) {
        if (ch != ' ' || out.empty() || out.back() != ' ') out += ch;
      }
      return out;
    };
    const std::string words = squeezed(text);
    for (const std::string& line : table->HeadingLines()) {
      EXPECT_NE(words.find(squeezed(line)), std::string::npos) << line << "\n" << text.substr(0, 600);
    }
    const TTableText shown = table->ShownText();
    ASSERT_EQ(shown.Rows.size(), c.Rows);
    size_t from = 0;
    for (const auto& row : shown.Rows) {
      // Each row's date and its next cell, in the order of the rows.
      const size_t at = text.find(row[0] + " ", from);
      ASSERT_NE(at, std::string::npos) << row[0];
      EXPECT_NE(text.find(row[1], at), std::string::npos) << row[0];
      from = at;
    }
  }
  // Printed: the same pages through a printer, here one that writes PDF.
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(PathOf("printed.pdf"));
  table->SetPeriod(TTablePeriod::Month);
  table->ShowTab(TTableTab::Nights);
  ASSERT_TRUE(table->PrintOn(printer));
  const std::string printed = Poppler("pdftotext", {PathOf("printed.pdf"), QStringLiteral("-")});
  EXPECT_NE(printed.find("Zenthra: nights, 2026-03-01 to 2026-03-31"), std::string::npos);
  EXPECT_NE(printed.find("3/31/2026"), std::string::npos);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(TableExportTest, AnExportThatCannotBeWrittenLeavesNothing) {
  TTableWindow* table = OpenTable();
  ASSERT_NE(table, nullptr);
  const QByteArray kept = "an earlier table";
  {
    QFile earlier(PathOf("kept.csv"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write(kept);
  }
  ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("folder.pdf")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), PathOf("device.csv")));
  struct Case {
    QString path;
    const char* cause;
  };
  std::vector<Case> cases = {
      {PathOf("missing/table.csv"), "No such file or directory"},
      {PathOf("folder.pdf"), "not a regular file"},
      {PathOf("device.csv"), "not a regular file"},
      {PathOf("kept.csv/table.pdf"), "Not a directory"},
      {PathOf("table.txt"), "the file's name must end in .csv or .pdf"},
  };
  const bool root = geteuid() == 0;
  if (!root) {
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("locked")));
    QFile::setPermissions(PathOf("locked"), QFile::ReadOwner | QFile::ExeOwner);
    cases.push_back({PathOf("locked/table.pdf"), "Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    Messages.clear();
    EXPECT_FALSE(table->ExportTo(c.path));
    ASSERT_EQ(Messages.size(), 1U);
    EXPECT_NE(Messages.front().find("\"" + c.path.toStdString() + "\""), std::string::npos);
    EXPECT_NE(Messages.front().find(c.cause), std::string::npos) << Messages.front();
  }
  std::vector<std::string> want = {"device.csv", "folder.pdf", "kept.csv"};
  if (!root) want.push_back("locked");
  EXPECT_EQ(Names(), want);
  EXPECT_EQ(ReadWhole(PathOf("kept.csv")), kept);
  if (!root) {
    EXPECT_TRUE(QDir(PathOf("locked")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot));
    QFile::setPermissions(PathOf("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace zenthra::ui::testing
