// SPDX-License-Identifier: MIT
#include "cli/EventChoice.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ProgramMessages.h"

namespace zenthra {

namespace {

// The spans a calendar shows from start to end, by the events that bound them.
struct TSpanNames {
  const char* Name;
  std::initializer_list<const char*> Events;
};
const TSpanNames kSpans[] = {
    {"golden_hour",
     {"golden_hour_morning_start", "golden_hour_morning_end", "golden_hour_evening_start",
      "golden_hour_evening_end"}},
    {"blue_hour",
     {"blue_hour_morning_start", "blue_hour_morning_end", "blue_hour_evening_start",
      "blue_hour_evening_end"}},
    {"night", {"astronomical_dusk", "astronomical_dawn"}},
};

void AddOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

bool ReadEventNames(std::string_view text, std::vector<std::string>& names, std::string& error) {
  const std::vector<std::string>& known = ListedEventNames();
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string name(text.substr(start, comma == std::string_view::npos ? comma
                                                                               : comma - start));
    const auto span = std::find_if(std::begin(kSpans), std::end(kSpans),
                                   [&](const TSpanNames& s) { return name == s.Name; });
    if (span != std::end(kSpans)) {
      for (const char* event : span->Events) AddOnce(names, event);
    } else if (std::find(known.begin(), known.end(), name) != known.end()) {
      AddOnce(names, name);
    } else {
      error = "unknown event " + Quoted(name) + ", expected";
      for (size_t i = 0; i < known.size(); ++i) error += (i == 0 ? " " : ", ") + known[i];
      for (const TSpanNames& s : kSpans) error += std::string(", ") + s.Name;
      return false;
    }
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

std::string ListedNamesOfSpan(std::string_view span) {
  std::string text;
  for (const TSpanNames& s : kSpans) {
    if (span != s.Name) continue;
    for (const char* event : s.Events) text += (text.empty() ? "" : ", ") + std::string(event);
  }
  return text;
}

bool NeedsPreciseModel(const std::vector<std::string>& names) {
  constexpr std::string_view kClosedNames[] = {"sunrise", "sunset", "solar_noon", "civil_dawn",
                                               "civil_dusk"};
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return std::find(std::begin(kClosedNames), std::end(kClosedNames), name) ==
           std::end(kClosedNames);
  });
}

bool IsChosen(const std::vector<std::string>& names, const TListedEvent& event) {
  return names.empty() || std::find(names.begin(), names.end(), event.Name) != names.end();
}

}  // namespace zenthra
