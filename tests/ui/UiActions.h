// SPDX-License-Identifier: MIT
// A user's actions on the window's controls through QTest, and the report area read back:
// shared by the window's tests and its soak.
#pragma once

#include <QString>

#include <string>
#include <vector>

class QComboBox;
class QRadioButton;
class QWidget;

namespace zenthra::ui {

class TForm1;

namespace testing {

// The line of 34 asterisks each sun report begins with.
inline constexpr const char* kAsteriskLine = "**********************************";

// Types `text` into a control key by key, characters beyond ASCII too (QTest's own typing takes
// ASCII only), as a keyboard layout with those characters would.
void TypeKeys(QWidget* control, const QString& text);
// Keyboard focus to a control, then its whole text replaced by typing `text` key by key.
void Retype(QWidget* control, const QString& text);
// A mouse click on a radio button, as a user aims it.
void ClickRadioButton(QRadioButton* button);
// Opens the zone list and clicks entry `index`; false when the list did not show.
bool ChooseZoneFromList(QComboBox* zones, int index);
// The lines of the window's report area as it holds them.
std::vector<std::string> MemoLines(const TForm1& form);

}  // namespace testing
}  // namespace zenthra::ui
