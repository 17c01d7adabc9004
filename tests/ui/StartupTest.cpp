// SPDX-License-Identifier: MIT
// The window as it first shows itself: its controls, their places, texts and initial values,
// the zone list, the version notes, the tab order and the defaults of the first activation.
#include "FormFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <set>

#include "core/ZoneOffset.h"
#include "ui/ChartWindow.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

// The controls are read first and the form's state second. The state must still hold its zeros
// although the fields already show values, which proves that the first activation fills in the
// controls without reading them back or computing.
TEST_F(FormTest, FirstActivationAppliesTheDefaultsAndComputesNothing) {
  const TZenthraState& state = Form->State();
  EXPECT_EQ(Form->TzBox->currentIndex(), 7);
  EXPECT_EQ(Form->TzBox->currentText().toStdString(),
            "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima ");
  EXPECT_EQ(Form->DatePicker->date(), QDate(2024, 6, 21));  // today on the test's clock
  EXPECT_EQ(Form->TimePicker->time(), QTime(12, 0, 0));
  // This pins the display format: a 12-hour clock with seconds, in which noon reads 12 PM, not 00
  // or 12 AM.
  EXPECT_EQ(Form->TimePicker->text(), QStringLiteral("12:00:00 PM"));
  // The comparison is exact, so the trailing blank belongs to the expected text.
  EXPECT_EQ(Form->LongEdt->text(), QStringLiteral("70 11 "));
  EXPECT_EQ(Form->EWRGrp->ItemIndex(), 1);
  EXPECT_EQ(Form->LatEdt->text(), QStringLiteral("32 45 22"));
  EXPECT_EQ(Form->NSRGrp->ItemIndex(), 0);
  EXPECT_EQ(Form->DLSRGrp->ItemIndex(), 0);
  EXPECT_EQ(Form->AnTypegrp->ItemIndex(), 0);
  EXPECT_EQ(MemoLines(), kVersionNoteLines);
  EXPECT_TRUE(Form->ImageLbl->text().isEmpty());

  EXPECT_EQ(state.Plot.PlotMode, TPlotMode::None);
  // The centre is half of the 265 pixel plot box in whole pixels, 265 / 2 = 132, in both
  // directions. The radius of 99 is three quarters of that, which leaves 33 pixels between the
  // circle and the edge.
  EXPECT_EQ(state.Plot.CenterX, 132);
  EXPECT_EQ(state.Plot.CenterY, 132);
  EXPECT_EQ(state.Plot.EarthRadius, 99);
  // Zero means that no output has been made yet; an analemma, for example, sets the letter 'A'
  // here.
  EXPECT_EQ(state.Plot.LastReport, 0);
  EXPECT_EQ(state.Tag, 0);
  // LongEdt already shows "70 11 ", so a zero here means that the text has not been taken over
  // into the input values.
  EXPECT_EQ(state.Input.Longitude, 0);
  EXPECT_EQ(state.Sun.RiseTime, 0);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(FormTest, ThePlotBoxStartsEmpty) {
  const QImage box = Form->PBox->grab().toImage();
  ASSERT_FALSE(box.isNull());
  // The background is taken from the picture itself, so the test does not depend on the colour the
  // palette gives the box.
  const QRgb background = box.pixel(0, 0);
  for (int y = 0; y < box.height(); y += 3) {
    for (int x = 0; x < box.width(); x += 3) {
      // ASSERT ends the test at the first differing pixel. With every third pixel read in both
      // directions, a drawn figure would otherwise report a great many failures.
      ASSERT_EQ(box.pixel(x, y), background) << "at " << x << ", " << y;
    }
  }
}

// Entry 3 and the date in 2010 both differ from the defaults, entry 7 and 21 June 2024. If the
// defaults were applied a second time, they would overwrite these choices and the checks at the
// end would fail.
TEST_F(FormTest, ActivationHappensOncePerRun) {
  // The user's choices stand after the window is deactivated and activated again.
  ChooseZone(3);
  Form->DatePicker->SetDate(DateSerialOf(QDate(2010, 10, 10)));
  QWidget other;
  other.show();
  other.activateWindow();
  // Activation arrives as an event, so the test has to wait for it. Unless the other window really
  // becomes active, the form is never deactivated and the rest of the test would prove nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  EXPECT_EQ(Form->TzBox->currentIndex(), 3);
  EXPECT_EQ(Form->DatePicker->date(), QDate(2010, 10, 10));
  // The mode is None after start-up, so SunPath shows that output made since then outlives the
  // second activation as well.
  EXPECT_EQ(Form->State().Plot.PlotMode, TPlotMode::SunPath);
}

TEST_F(FormTest, WindowCaptionSizeAndFont) {
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Zenthra V2.0"));
  EXPECT_EQ(Form->objectName(), QStringLiteral("Form1"));
  // The client area of the 817 x 600 window.
  EXPECT_EQ(Form->size(), QSize(809, 569));
  EXPECT_EQ(Form->font().pixelSize(), 11);
  // Liberation Sans, installed by the project's scripts (fonts-liberation2), in whole pixels.
  EXPECT_EQ(QFontInfo(Form->font()).family().toStdString(), "Liberation Sans")
      << "is fonts-liberation2 installed?";
  EXPECT_EQ(Form->font().hintingPreference(), QFont::PreferFullHinting);
  // Resizable; the credit line stays along the bottom edge across the whole width.
  EXPECT_NE(Form->minimumSize(), Form->maximumSize());
  // The line is 17 pixels high and ends at the lower edge: 552 + 17 = 569. After the resize to
  // 1000 x 700 its top must be 700 - 17 = 683, while the plot box keeps its place and size.
  EXPECT_EQ(Form->StaticText1->geometry(), QRect(0, 552, 809, 17));
  Form->resize(1000, 700);
  // The pending resize and layout events have to run before the new geometry is read.
  QTest::qWait(0);
  EXPECT_EQ(Form->StaticText1->geometry(), QRect(0, 683, 1000, 17));
  EXPECT_EQ(Form->PBox->geometry(), QRect(512, 256, 265, 265));
}

TEST_F(FormTest, EachVersionNoteShowsOnOneLineOfTheReportArea) {
  // Where a line wraps depends on the font, the width of the area and the room its scroll bar
  // takes. These are therefore asserted first; with other values the line counts below would say
  // nothing about the notes.
  ASSERT_EQ(QFontInfo(Form->Memo1->font()).family().toStdString(), "Liberation Sans")
      << "is fonts-liberation2 installed?";
  ASSERT_EQ(Form->Memo1->size(), QSize(473, 217));
  // A vertical bar that is always there keeps the text width the same when a report makes the
  // contents longer, so the notes do not wrap anew.
  ASSERT_EQ(Form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // QPlainTextEdit works only with this kind of layout. The cast is needed for
  // ensureBlockLayout(), which the general document layout does not have.
  auto* layout =
      qobject_cast<QPlainTextDocumentLayout*>(Form->Memo1->document()->documentLayout());
  ASSERT_NE(layout, nullptr);
  int visualLines = 0;
  for (QTextBlock block = Form->Memo1->document()->begin(); block.isValid();
       block = block.next()) {
    // The plain text layout lays out a block only when it is needed. A block that has not been
    // shown yet could report no lines at all, so its layout is forced before the lines are
    // counted.
    layout->ensureBlockLayout(block);
    EXPECT_EQ(block.layout()->lineCount(), 1) << '"' << block.text().toStdString() << '"';
    visualLines += block.layout()->lineCount();
  }
  // With one line for each block, the sum is also the number of notes, so a note that is added or
  // lost shows up here.
  EXPECT_EQ(visualLines, 14);
  // Nothing to scroll sideways, also once a report follows the notes.
  EXPECT_FALSE(Form->Memo1->horizontalScrollBar()->isVisible());
  Click(Form->ShowBtn);
  QTest::qWait(0);
  EXPECT_FALSE(Form->Memo1->horizontalScrollBar()->isVisible());
  EXPECT_EQ(Form->Memo1->horizontalScrollBar()->value(), 0);
}

// How much room a control's caption needs beyond its text: the push button's frame and margin
// at each side, the group box's title inset at each side; radio buttons and the check box tell
// it with their mark by their size hints.
constexpr int kButtonTextInsetPx = 4;
constexpr int kGroupTitleInsetPx = 8;

TEST_F(FormTest, EveryCaptionFitsItsControl) {
  int checked = 0;
  for (QWidget* control : Form->findChildren<QWidget*>()) {
    if (!control->isVisibleTo(Form.get()) || control->window() != Form.get()) continue;
    const std::string what = control->objectName().toStdString() + " \"" +
                             control->property("text").toString().toStdString() + '"';
    const QFontMetrics metrics(control->font());
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_LE(metrics.horizontalAdvance(button->text()) + 2 * kButtonTextInsetPx,
                button->width()) << what;
    } else if (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control)) {
      EXPECT_LE(control->sizeHint().width(), control->width()) << what;
      EXPECT_LE(metrics.height(), control->height()) << what;
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
      EXPECT_LE(metrics.horizontalAdvance(group->title()) + 2 * kGroupTitleInsetPx,
                group->width()) << group->objectName().toStdString();
    } else if (auto* label = qobject_cast<QLabel*>(control); label && label != Form->ImageLbl) {
      if (label->wordWrap()) {
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << what;
      } else {
        EXPECT_LE(label->sizeHint().width(), label->width()) << what;
        EXPECT_LE(metrics.height(), label->height()) << what;
      }
    } else {
      continue;
    }
    ++checked;
  }
  // 7 buttons (the horizon's two among them), 10 radio items, the check box, 4 groups, 10 labels
  // and the credit line (the coordinates' reasons stand hidden while their texts can be read).
  EXPECT_EQ(checked, 32);

  // The plot's captions, each as its output sets it.
  std::vector<QString> captions;
  Click(Form->ShowBtn);
  captions.push_back(Form->ImageLbl->text());
  for (int view = 0; view < 3; ++view) {
    ClickRadio(Form->AnTypegrp, view);
    Click(Form->AnalemmaBtn);
    captions.push_back(Form->ImageLbl->text());
  }
  for (const QString& caption : captions) {
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_LE(Form->ImageLbl->heightForWidth(Form->ImageLbl->width()), Form->ImageLbl->height())
        << caption.toStdString();
  }
}

// One row for two tests, which read `place` differently. EveryControlHasItsKindParentPlaceAndText
// demands the exact rectangle; SelfSizingLabelsStandAtTheirPlacesWithTheirCaptions demands the
// corner and the height, and takes the width as a minimum.
struct ControlCase {
  const char* name;
  const char* className;
  const char* parent;
  QRect place;
  const char* text;  // caption, title or text; nullptr where the control has none to check
};

TEST_F(FormTest, EveryControlHasItsKindParentPlaceAndText) {
  const ControlCase cases[] = {
      {"PBox", "zenthra::ui::TPaintBox", "Form1", {512, 256, 265, 265}, nullptr},
      {"ImageLbl", "QLabel", "Form1", {512, 208, 265, 45}, ""},
      {"Label4", "QLabel", "Form1", {520, 56, 233, 49},
       "Analemma assumes points are measured each day for year at the time specified in the "
       "panel at left.  (Should be daylight, typically 12 PM.)"},
      {"Memo1", "QPlainTextEdit", "Form1", {24, 312, 473, 217}, nullptr},
      {"ShowBtn", "QPushButton", "Form1", {24, 280, 289, 25}, "&Compute Sunrise/Sunset"},
      {"AnalemmaBtn", "QPushButton", "Form1", {520, 16, 75, 25}, "&Analemma"},
      {"ChartsBtn", "QPushButton", "Form1", {608, 16, 75, 25}, "C&harts..."},
      {"Panel1", "QFrame", "Form1", {24, 16, 465, 257}, nullptr},
      {"LongEdt", "QLineEdit", "Panel1", {136, 80, 97, 21}, "70 11 "},
      {"EWRGrp", "zenthra::ui::TRadioGroup", "Panel1", {248, 66, 81, 45}, ""},
      {"NSRGrp", "zenthra::ui::TRadioGroup", "Panel1", {248, 18, 81, 45}, ""},
      {"LatEdt", "QLineEdit", "Panel1", {136, 32, 97, 21}, "32 45 22"},
      {"DatePicker", "zenthra::ui::TDatePicker", "Panel1", {32, 140, 97, 21}, nullptr},
      {"TimePicker", "zenthra::ui::TTimePicker", "Panel1", {32, 188, 89, 21}, nullptr},
      {"DLSRGrp", "zenthra::ui::TRadioGroup", "Panel1", {264, 176, 185, 65}, "Daylight Saving"},
      {"TzBox", "QComboBox", "Panel1", {152, 140, 297, 21}, nullptr},
      {"GetSystimeBtn", "QPushButton", "Panel1", {32, 216, 217, 25}, "Set date/time to &now"},
      {"PreciseBox", "QCheckBox", "Panel1", {344, 24, 113, 17}, nullptr},
      {"ElevationEdt", "QDoubleSpinBox", "Panel1", {344, 80, 89, 21}, nullptr},
      {"ShadowEdt", "QLineEdit", "Panel1", {344, 118, 89, 21}, ""},
      {"LatReasonLbl", "QLabel", "Panel1", {32, 55, 214, 24}, ""},
      {"LongReasonLbl", "QLabel", "Panel1", {32, 102, 214, 24}, ""},
      {"PlaceEdt", "QLineEdit", "Form1", {356, 282, 141, 21}, ""},
      {"AnTypegrp", "zenthra::ui::TRadioGroup", "Form1", {520, 104, 233, 81}, "Analemma type"},
      {"StaticText1", "zenthra::ui::TStaticText", "Form1", {0, 552, 809, 17},
       "Zenthra test credit"},
  };
  for (const ControlCase& c : cases) {
    auto* control = Form->findChild<QWidget*>(QString::fromLatin1(c.name));
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_TRUE(control->inherits(c.className))
        << c.name << " is a " << control->metaObject()->className();
    EXPECT_EQ(control->parentWidget()->objectName().toStdString(), c.parent) << c.name;
    EXPECT_EQ(control->geometry(), c.place) << c.name;
    if (c.text == nullptr) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) text = edit->text();
    if (auto* group = qobject_cast<QGroupBox*>(control)) text = group->title();
    EXPECT_EQ(text.toStdString(), c.text) << c.name;
  }
}

TEST_F(FormTest, SelfSizingLabelsStandAtTheirPlacesWithTheirCaptions) {
  const ControlCase cases[] = {
      {"Label2", "QLabel", "Panel1", {32, 84, 86, 13}, "Longitude (D M S)"},
      {"Label1", "QLabel", "Panel1", {32, 36, 77, 13}, "Latitude (D M S)"},
      {"Label3", "QLabel", "Panel1", {32, 126, 23, 13}, "Date"},
      {"Label8", "QLabel", "Panel1", {152, 126, 51, 13}, "Time Zone"},
      {"Label9", "QLabel", "Panel1", {32, 176, 51, 13}, "Local  time"},
      {"Label5", "QLabel", "Panel1", {344, 66, 65, 13}, "Elevation (m)"},
      {"Label7", "QLabel", "Panel1", {344, 104, 71, 13}, "Shadow of (m)"},
      {"Label6", "QLabel", "Form1", {324, 286, 26, 13}, "Place"},
  };
  for (const ControlCase& c : cases) {
    auto* label = Form->findChild<QLabel*>(QString::fromLatin1(c.name));
    ASSERT_NE(label, nullptr) << c.name;
    EXPECT_EQ(label->parentWidget()->objectName().toStdString(), c.parent) << c.name;
    EXPECT_EQ(label->text().toStdString(), c.text) << c.name;
    EXPECT_EQ(label->pos(), c.place.topLeft()) << c.name;
    EXPECT_EQ(label->height(), c.place.height()) << c.name;
    // The width follows the caption in the window's font, never cutting it.
    EXPECT_GE(label->width(), c.place.width()) << c.name;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << c.name;
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus) << c.name;
  }
}

TEST_F(FormTest, RadioGroupsHoldTheirItems) {
  const struct {
    TRadioGroup* group;
    std::vector<const char*> items;
  } cases[] = {
      {Form->EWRGrp, {"East", "West"}},
      {Form->NSRGrp, {"North", "South"}},
      {Form->DLSRGrp,
       {"Added 0 hours to local", "Added 1 hour to local", "Added 2 hours to local"}},
      {Form->AnTypegrp,
       {"Shadow", "Camera pointing south", "Camera point at sun on input date/time"}},
  };
  for (const auto& c : cases) {
    const std::string name = c.group->objectName().toStdString();
    // The loop runs to the group's own count and uses it to index the expected items. Asserting
    // equal counts first keeps it from reading past their end.
    ASSERT_EQ(c.group->Count(), static_cast<int32_t>(c.items.size())) << name;
    for (int32_t i = 0; i < c.group->Count(); ++i) {
      EXPECT_EQ(c.group->Button(i)->text().toStdString(), c.items[static_cast<size_t>(i)])
          << name << " item " << i;
      // Every item is shown whole inside its group.
      EXPECT_TRUE(c.group->rect().contains(c.group->Button(i)->geometry())) << name << i;
    }
  }
}

TEST_F(FormTest, TheZoneListHoldsThirtyEntriesInOffsetOrder) {
  // Whole and half hours have exact binary values, so comparing for equality is sound here. The
  // order matters beyond the display: the settings keep the chosen entry by its number, so moving
  // an entry would change what a stored number selects.
  const long double offsets[30] = {-12, -11, -10, -9, -8, -7, -6, -5, -4, -3.5, -3, -2, -1, 0, 1,
                                   2,   3,   3.5, 4,  4.5, 5, 5.5, 6, 7,  8,    9,  9.5, 10, 11, 12};
  QComboBox* zones = Form->TzBox;
  ASSERT_EQ(zones->count(), 30);
  // The user must be able to type a zone that is not in the list, such as Europe/Berlin.
  EXPECT_TRUE(zones->isEditable());
  for (int i = 0; i < zones->count(); ++i) {
    // The hours are read from the entry's text: entry 9, "GMT-03:30 Newfoundland", must give -3.5.
    EXPECT_EQ(ZoneHoursOf(zones->itemText(i).toStdString()), offsets[i]) << "entry " << i;
  }
  EXPECT_EQ(zones->itemText(9).toStdString(), "GMT-03:30 Newfoundland");
  EXPECT_EQ(zones->itemText(21).toStdString(),
            "GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo");
  EXPECT_EQ(zones->itemText(14).toStdString(),
            "GMT+01:00 Berlin, Stockholm, Rome, Bern, Brussels, Vienna, Paris, Madrid, "
            "Amsterdam, Prague, Warsaw, Budapest");
}

TEST_F(FormTest, TheZoneListsPopupShowsEveryEntryWhole) {
  QComboBox* zones = Form->TzBox;
  zones->showPopup();
  QAbstractItemView* list = zones->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  // The viewport is what remains for the entries once the frame and any scroll bar have taken
  // their share.
  const int room = list->viewport()->width();
  const QFontMetrics metrics(list->font());
  for (int i = 0; i < zones->count(); ++i) {
    const QModelIndex entry = list->model()->index(i, 0);
    // The size hint includes the margins around an entry; the next check measures the bare text,
    // which must stay strictly narrower than the room.
    EXPECT_LE(list->sizeHintForIndex(entry).width(), room) << "entry " << i;
    EXPECT_LT(metrics.horizontalAdvance(zones->itemText(i)), room) << "entry " << i;
  }
  // Entry 14 is the longest; the popup stays on the screen.
  EXPECT_GT(metrics.horizontalAdvance(zones->itemText(14)), zones->width());
  // The popup is a window of its own, so both rectangles are in screen coordinates.
  const QRect screen = list->window()->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(list->window()->geometry())) << "popup beyond the screen";
  zones->hidePopup();
  // The closed box keeps its width.
  EXPECT_EQ(zones->geometry(), QRect(152, 140, 297, 21));
}

TEST_F(FormTest, AfterTabbingThroughTheZoneListItsTextShowsFromTheStart) {
  QLineEdit* field = Form->TzBox->lineEdit();
  const QString entry = Form->TzBox->currentText();
  ASSERT_GT(field->fontMetrics().horizontalAdvance(entry), field->width());
  // The cursor stands at the field's left edge: the text is shown from its first character.
  const auto cursorAtTheLeftEdge = [field] {
    return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() <
           field->fontMetrics().averageCharWidth() * 2;
  };
  const struct {
    QWidget* from;
    Qt::Key key;
  } ways[] = {{Form->DatePicker, Qt::Key_Tab}, {Form->DLSRGrp->Button(0), Qt::Key_Backtab}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
    way.from->setFocus();
    QTest::keyClick(way.from, way.key);
    ASSERT_TRUE(Form->TzBox->hasFocus());
    // In the field the whole text is selected for typing over, shown from its start.
    EXPECT_EQ(field->selectedText(), entry);
    EXPECT_EQ(field->cursorPosition(), 0);
    EXPECT_TRUE(cursorAtTheLeftEdge());
    QTest::keyClick(Form->TzBox, way.key);
    ASSERT_FALSE(Form->TzBox->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 0);
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_TRUE(cursorAtTheLeftEdge());
  }
  EXPECT_EQ(ReportCount(), 0);
}

TEST_F(FormTest, TheWindowCannotBeMadeSmallerThanItsDesignSize) {
  EXPECT_EQ(Form->minimumSize(), QSize(809, 569));
  // Each size falls short in the width, the height or both, the last by a single pixel, so the
  // expected result is 809 x 569 every time.
  const QSize tries[] = {{500, 380}, {809, 300}, {300, 569}, {808, 568}};
  for (const QSize& size : tries) {
    Form->resize(size);
    QTest::qWait(0);
    EXPECT_EQ(Form->size(), QSize(std::max(size.width(), 809), std::max(size.height(), 569)))
        << size.width() << " x " << size.height();
    // Nothing overlaps the report area: the credit line stays below it.
    EXPECT_GE(Form->StaticText1->y(), Form->Memo1->geometry().bottom());
  }
}

// The controls Tab visits from the latitude on until it is back there, each named once however
// many of its parts (a group's items) it passes.
std::vector<std::string> TabRound(TForm1& form) {
  // The control a focused widget belongs to: itself or the group it is an item of.
  const auto owner = [&form](QWidget* w) -> std::string {
    for (; w != nullptr && w != &form; w = w->parentWidget()) {
      const std::string name = w->objectName().toStdString();
      if (!name.empty() && name != "Panel1" && name.rfind("qt_", 0) != 0) return name;
    }
    return "?";
  };
  form.LatEdt->setFocus();
  std::vector<std::string> visited = {owner(QApplication::focusWidget())};
  while (visited.size() < 40) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const std::string now = owner(QApplication::focusWidget());
    if (now == visited.front()) break;
    if (now != visited.back()) visited.push_back(now);
  }
  return visited;
}

TEST_F(FormTest, TabVisitsTheInputsInReadingOrder) {
  // The latitude and its hemisphere, the longitude and its hemisphere, the model, the date, the
  // zone, the daylight saving and the time, the buttons and the place beside the last; the
  // report area and the analemma's column close the round.
  std::vector<std::string> expected = {
      "LatEdt",     "NSRGrp",        "LongEdt", "EWRGrp",   "PreciseBox", "DatePicker",
      "TzBox",      "DLSRGrp",       "TimePicker", "GetSystimeBtn", "ShowBtn", "PlaceEdt",
      "Memo1",      "AnalemmaBtn",   "ChartsBtn", "TableBtn", "AnTypegrp"};
  EXPECT_EQ(TabRound(*Form), expected);
  // The precise model's fields follow its box while it is ticked (the horizon's clearing only
  // while a profile is chosen).
  Click(Form->PreciseBox);
  expected.insert(expected.begin() + 5, {"ElevationEdt", "HorizonBtn", "ShadowEdt"});
  EXPECT_EQ(TabRound(*Form), expected);
  // A named zone's own daylight saving is passed over.
  Click(Form->PreciseBox);
  ASSERT_TRUE(Form->ChooseNamedZone(QByteArrayLiteral("Europe/Berlin")));
  expected.erase(expected.begin() + 5, expected.begin() + 8);
  expected.erase(std::find(expected.begin(), expected.end(), "DLSRGrp"));
  EXPECT_EQ(TabRound(*Form), expected);
}

TEST_F(FormTest, EachButtonHasAMnemonicThatPressesIt) {
  const struct {
    QAbstractButton* button;
    Qt::Key key;
  } cases[] = {{Form->ShowBtn, Qt::Key_C},      {Form->AnalemmaBtn, Qt::Key_A},
               {Form->ChartsBtn, Qt::Key_H},    {Form->GetSystimeBtn, Qt::Key_N},
               {Form->PreciseBox, Qt::Key_P}};
  std::set<QKeySequence> mnemonics;
  for (const auto& c : cases) {
    const std::string name = c.button->objectName().toStdString();
    const QKeySequence mnemonic = QKeySequence::mnemonic(c.button->text());
    EXPECT_EQ(mnemonic, QKeySequence(Qt::AltModifier | c.key)) << name;
    EXPECT_TRUE(mnemonics.insert(mnemonic).second) << name << " shares its mnemonic";
    // Alt and the letter press the button wherever the keyboard is in the window.
    int presses = 0;
    const QMetaObject::Connection counted =
        QObject::connect(c.button, &QAbstractButton::clicked, [&presses] { ++presses; });
    Form->LatEdt->setFocus();
    QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
    // A mnemonic presses its button as a click does, shown pressed for a moment first.
    EXPECT_TRUE(QTest::qWaitFor([&presses] { return presses > 0; }, 2000)) << name;
    QObject::disconnect(counted);
    EXPECT_EQ(presses, 1) << name;
    if (TChartWindow* charts = Form->ChartWindow(); charts != nullptr && charts->isVisible()) {
      charts->close();
      Form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
  }
  // The buttons' presses gave their outputs: the report, then the analemma, and the model's box
  // ticked repeats the last.
  EXPECT_EQ(Form->State().Plot.LastReport, 'A');
  EXPECT_TRUE(Form->PreciseBox->isChecked());
}

TEST_F(FormTest, CreditLineIsABlueUnderlinedLink) {
  const QLabel* credit = Form->StaticText1;
  EXPECT_EQ(credit->text(), QStringLiteral("Zenthra test credit"));
  // WindowText is the palette role in which a label draws plain text.
  EXPECT_EQ(credit->palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_TRUE(credit->font().underline());
  EXPECT_EQ(credit->font().pixelSize(), Form->font().pixelSize());
  EXPECT_EQ(credit->font().family(), Form->font().family());
  EXPECT_EQ(credit->cursor().shape(), Qt::PointingHandCursor);
  // The alignment also holds a vertical flag, so only the horizontal one is tested.
  EXPECT_TRUE(credit->alignment() & Qt::AlignHCenter);
}

}  // namespace
}  // namespace zenthra::ui::testing
