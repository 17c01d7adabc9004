// SPDX-License-Identifier: MIT
#include "UiActions.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>

#include "ui/U_Zenthra2.h"

namespace zenthra::ui::testing {

// Drives controls with synthesized key and mouse events, so their own event handling runs as under
// a user's hands. Retype selects the old text and leaves it to TypeKeys to overwrite.
// ChooseZoneFromList needs the popup exposed before it clicks.
void TypeKeys(QWidget* control, const QString& text) {
  for (const QChar character : text) {
    if (character.unicode() < 0x80) {
      QTest::keyClick(control, static_cast<char>(character.unicode()));
    } else {
      QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(character),
                          Qt::NoModifier);
    }
  }
}

void Retype(QWidget* control, const QString& text) {
  control->setFocus();
  QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
  // The first typed key replaces the selected text; with nothing to type, Delete has to empty the
  // control.
  if (text.isEmpty()) {
    QTest::keyClick(control, Qt::Key_Delete);
  } else {
    TypeKeys(control, text);
  }
}

void ClickRadioButton(QRadioButton* button) {
  // On its round mark: a radio button takes clicks on its mark and its text only.
  const int middle = button->height() / 2;
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(middle, middle));
}

bool ChooseZoneFromList(QComboBox* zones, int index) {
  zones->showPopup();
  QAbstractItemView* list = zones->view();
  if (!QTest::qWaitForWindowExposed(list->window())) return false;
  const QModelIndex entry = list->model()->index(index, 0);
  // Scrolling comes first because visualRect answers in viewport coordinates: an entry still out
  // of sight would be clicked outside the list.
  list->scrollTo(entry);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
  return true;
}

std::vector<std::string> MemoLines(const TForm1& form) {
  std::vector<std::string> lines;
  // An empty document still holds one block, giving one empty line.
  for (QTextBlock block = form.Memo1->document()->begin(); block.isValid();
       block = block.next()) {
    lines.push_back(block.text().toStdString());
  }
  return lines;
}

}  // namespace zenthra::ui::testing
