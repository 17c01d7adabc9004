// SPDX-License-Identifier: MIT
// Typing a coordinate: every key stays in the field; a text that cannot be read yet shows its
// reason under the field, opens no message box and takes no focus, and the last output stands
// until the text can be read again, while the buttons still refuse it with the message box; a
// decimal text with a minus sign is on its side, South or West, which its hemisphere choice
// shows; the fields' tooltips show the three forms they read.
#include "FormFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

constexpr const char* kLatitudeUnreadable =
    "Invalid latitude, must be 1 to 3 numbers separated by spaces";
constexpr const char* kLongitudeUnreadable =
    "Invalid longitude, must be 1 to 3 numbers separated by spaces";
constexpr const char* kBeyondPole = "Invalid latitude, must be 0 to 90 degrees";

TEST_F(FormTest, TypingANegativeLatitudeKeepsEveryKeyAndShowsTheReasonInPlace) {
  Click(Form->ShowBtn);
  ASSERT_EQ(ReportCount(), 1);
  const std::vector<std::string> memo = MemoLines();

  // The minus sign alone cannot be read yet: its reason under the field, the report as it was,
  // the keyboard still in the field.
  Retype(Form->LatEdt, QStringLiteral("-"));
  EXPECT_EQ(Form->LatEdt->text(), QStringLiteral("-"));
  EXPECT_TRUE(Form->LatReasonLbl->isVisible());
  EXPECT_EQ(Form->LatReasonLbl->text().toStdString(), kLatitudeUnreadable);
  EXPECT_EQ(MemoLines(), memo);
  EXPECT_EQ(QApplication::focusWidget(), Form->LatEdt);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The rest of the keys: every one of them reaches the field.
  TypeKeys(Form->LatEdt, QStringLiteral("33.8688"));
  EXPECT_EQ(Form->LatEdt->text(), QStringLiteral("-33.8688"));
  EXPECT_FALSE(Form->LatReasonLbl->isVisible());
  EXPECT_TRUE(Messages.empty());
  // Taken as South, which the hemisphere shows, and reported so.
  EXPECT_EQ(Form->NSRGrp->ItemIndex(), 1);
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude:-33 52  7.68  6/21/2024");
  EXPECT_LT(Form->State().Input.Latitude, 0);
  EXPECT_TRUE(Errors.empty());
}

struct TypedCoordinateCase {
  const char* what;
  bool latitude;       // the latitude field, else the longitude's
  const char* text;    // the field's text, its last key typed after the rest was pasted
  const char* reason;  // what stands under the field afterwards; nullptr for nothing
};

TEST_F(FormTest, ATextThatCannotBeReadYetShowsItsReasonAndLeavesTheLastOutput) {
  const TypedCoordinateCase cases[] = {
      {"an emptied latitude", true, "", kLatitudeUnreadable},
      {"a lone minus sign", true, "-", kLatitudeUnreadable},
      {"a separator before any digit", true, "52 3,", kLatitudeUnreadable},
      {"a letter", true, "52 3x", kLatitudeUnreadable},
      {"beyond a pole", true, "95", kBeyondPole},
      {"an emptied longitude", false, "", kLongitudeUnreadable},
      {"a longitude's lone minus sign", false, "-", kLongitudeUnreadable},
      {"decimal degrees", true, "52.52", nullptr},
      {"decimal minutes", false, "13 24.3", nullptr},
  };
  for (const bool analemma : {false, true}) {
    for (const TypedCoordinateCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (analemma ? " after the analemma" : " after the report"));
      Paste(Form->LatEdt, QStringLiteral("32 45 22"));
      Paste(Form->LongEdt, QStringLiteral("70 11"));
      Click(analemma ? Form->AnalemmaBtn : Form->ShowBtn);
      QLineEdit* field = c.latitude ? Form->LatEdt : Form->LongEdt;
      QLabel* reason = c.latitude ? Form->LatReasonLbl : Form->LongReasonLbl;
      QLabel* other = c.latitude ? Form->LongReasonLbl : Form->LatReasonLbl;
      const QString text = QString::fromLatin1(c.text);
      if (text.size() > 1) {
        Paste(field, text.chopped(1));
        ASSERT_FALSE(reason->isVisible());
      }
      const std::vector<std::string> memo = MemoLines();
      const QString caption = Form->ImageLbl->text();
      const TObserverInput input = Form->State().Input;

      // The last key, or the Delete that empties the field.
      if (text.size() > 1) {
        TypeKeys(field, text.right(1));
      } else {
        Retype(field, text);
      }

      EXPECT_EQ(field->text(), text);
      EXPECT_EQ(QApplication::focusWidget(), field);
      EXPECT_TRUE(Messages.empty());
      EXPECT_FALSE(other->isVisible());
      EXPECT_EQ(Form->State().Plot.LastReport, analemma ? 'A' : 'S');
      const long double gathered = c.latitude ? Form->State().Input.Latitude
                                              : Form->State().Input.Longitude;
      if (c.reason != nullptr) {
        EXPECT_TRUE(reason->isVisible());
        EXPECT_EQ(reason->text().toStdString(), c.reason);
        // The last output stands as it was, from the inputs gathered before.
        EXPECT_EQ(MemoLines(), memo);
        EXPECT_EQ(Form->ImageLbl->text(), caption);
        EXPECT_EQ(gathered, c.latitude ? input.Latitude : input.Longitude);
      } else {
        // The output ran again for the text.
        EXPECT_FALSE(reason->isVisible());
        long double want = 0;
        ASSERT_EQ(ReadCoordinate(c.text, c.latitude ? 0 : 1,
                                 c.latitude ? TCoordinateKind::Latitude : TCoordinateKind::Longitude,
                                 ".", want),
                  TCoordinateFault::None);
        EXPECT_EQ(gathered, want);
      }
    }
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(FormTest, TheButtonsStillRefuseAnUnreadableTextWithTheMessageBox) {
  Retype(Form->LongEdt, QString());
  Retype(Form->LatEdt, QStringLiteral("95"));
  ASSERT_TRUE(Messages.empty());
  for (QWidget* button : {static_cast<QWidget*>(Form->ShowBtn),
                          static_cast<QWidget*>(Form->AnalemmaBtn)}) {
    SCOPED_TRACE(button->objectName().toStdString());
    Messages.clear();
    Click(button);
    EXPECT_EQ(Messages, (std::vector<std::string>{kLongitudeUnreadable, kBeyondPole}));
  }
  EXPECT_EQ(ReportCount(), 0);
  // Changes of other inputs repeat no output meanwhile and open no box.
  Messages.clear();
  ClickRadio(Form->DLSRGrp, 1);
  QTest::keyClick(Form->DatePicker, Qt::Key_Up);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(ReportCount(), 0);
}

struct SideCase {
  const char* what;
  bool latitude;
  int chosen;        // the hemisphere chosen before the text is typed
  const char* typed;
  int wantSide;      // the hemisphere shown afterwards
  const char* wantPlaceLine;
};

TEST_F(FormTest, AMinusSignTakesADecimalTextSouthOrWestAndTheHemisphereShowsIt) {
  const SideCase cases[] = {
      {"decimal degrees south", true, 0, "-33.8688", 1,
       "ZENTHRA: Longitude:-70 11  0.00, Latitude:-33 52  7.68  6/21/2024"},
      {"decimal minutes south", true, 0, "-33 52.128", 1,
       "ZENTHRA: Longitude:-70 11  0.00, Latitude:-33 52  7.68  6/21/2024"},
      // In D M S text a minus sign has no effect: the choice stays North.
      {"D M S with a minus sign", true, 0, "-33 52 7.68", 0,
       "ZENTHRA: Longitude:-70 11  0.00, Latitude: 33 52  7.68  6/21/2024"},
      {"decimal degrees west", false, 0, "-151.2093", 1,
       "ZENTHRA: Longitude:-151 12 33.48, Latitude: 32 45 22.00  6/21/2024"},
      {"south chosen and a minus sign", true, 1, "-33.8688", 1,
       "ZENTHRA: Longitude:-70 11  0.00, Latitude:-33 52  7.68  6/21/2024"},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.what);
    Paste(Form->LatEdt, QStringLiteral("32 45 22"));
    Paste(Form->LongEdt, QStringLiteral("70 11"));
    ClickRadio(Form->NSRGrp, 0);
    ClickRadio(Form->EWRGrp, 1);
    TRadioGroup* sides = c.latitude ? Form->NSRGrp : Form->EWRGrp;
    ClickRadio(sides, c.chosen);
    Click(Form->ShowBtn);
    Retype(c.latitude ? Form->LatEdt : Form->LongEdt, QString::fromLatin1(c.typed));
    EXPECT_EQ(sides->ItemIndex(), c.wantSide);
    EXPECT_EQ(LastReportPlaceLine(), c.wantPlaceLine);
  }
  EXPECT_TRUE(Messages.empty());
}

TEST_F(FormTest, NorthChosenForATextWithAMinusSignDropsTheSign) {
  Click(Form->ShowBtn);
  Retype(Form->LatEdt, QStringLiteral("-33.8688"));
  ASSERT_EQ(Form->NSRGrp->ItemIndex(), 1);
  const int reports = ReportCount();
  ClickRadio(Form->NSRGrp, 0);
  // The choice wins: the text is the north latitude, and one report follows.
  EXPECT_EQ(Form->LatEdt->text(), QStringLiteral("33.8688"));
  EXPECT_EQ(Form->NSRGrp->ItemIndex(), 0);
  EXPECT_EQ(ReportCount(), reports + 1);
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 33 52  7.68  6/21/2024");
  // East chosen for a western text alike.
  Retype(Form->LongEdt, QStringLiteral("-151.2093"));
  ASSERT_EQ(Form->EWRGrp->ItemIndex(), 1);
  ClickRadio(Form->EWRGrp, 0);
  EXPECT_EQ(Form->LongEdt->text(), QStringLiteral("151.2093"));
  EXPECT_EQ(LastReportPlaceLine(),
            "ZENTHRA: Longitude:151 12 33.48, Latitude: 33 52  7.68  6/21/2024");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(FormTest, EachReasonFitsBelowItsFieldCoveringNothing) {
  Retype(Form->LatEdt, QString());
  Retype(Form->LongEdt, QString());
  for (QLabel* reason : {Form->LatReasonLbl, Form->LongReasonLbl}) {
    SCOPED_TRACE(reason->objectName().toStdString());
    ASSERT_TRUE(reason->isVisible());
    // The longest reason whole on its lines.
    EXPECT_LE(reason->heightForWidth(reason->width()), reason->height());
    EXPECT_EQ(reason->focusPolicy(), Qt::NoFocus);
    for (QWidget* other : Form->Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == reason || !other->isVisible()) continue;
      EXPECT_FALSE(other->geometry().intersects(reason->geometry()))
          << other->objectName().toStdString();
    }
  }
  // Under its own field.
  EXPECT_GT(Form->LatReasonLbl->y(), Form->LatEdt->geometry().bottom());
  EXPECT_LT(Form->LatReasonLbl->geometry().bottom(), Form->LongEdt->y());
  EXPECT_GT(Form->LongReasonLbl->y(), Form->LongEdt->geometry().bottom());
}

TEST_F(FormTest, TheCoordinateFieldsShowTheirThreeFormsAndKeepTheirCaptions) {
  const struct {
    QLineEdit* field;
    std::vector<const char*> forms;
  } cases[] = {{Form->LatEdt, {"\"52 31 12\"", "\"52 31.2\"", "\"52.52\""}},
               {Form->LongEdt, {"\"13 24 18\"", "\"13 24.3\"", "\"13.405\""}}};
  for (const auto& c : cases) {
    const std::string tip = c.field->toolTip().toStdString();
    for (const char* form : c.forms) {
      EXPECT_NE(tip.find(form), std::string::npos) << tip;
    }
  }
  EXPECT_EQ(Form->Label1->text(), QStringLiteral("Latitude (D M S)"));
  EXPECT_EQ(Form->Label2->text(), QStringLiteral("Longitude (D M S)"));
}

}  // namespace
}  // namespace zenthra::ui::testing
