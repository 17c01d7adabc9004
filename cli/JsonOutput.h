// SPDX-License-Identifier: MIT
// zenthra-report's JSON: the table of day rows, the single report and the analemma. Members are
// named as the CSV's columns; absent events are null.
#pragma once

#include <QJsonObject>

#include <memory>
#include <string>
#include <vector>

#include "cli/DayColumns.h"
#include "cli/ReportOutput.h"
#include "core/MoonNow.h"

namespace zenthra {

struct TAnalemmaTrace;

// A JSON array with one row object per line.
std::unique_ptr<TRowWriter> JsonRowWriter(const TDayTableShape& shape = {});

// One row as the JSON output writes it: every column of cli/DayColumns.h.
QJsonObject RowJson(const TDayRow& row, const std::vector<TDayColumn>& columns);
// The inputs as the JSON output writes them.
QJsonObject InputsJson(const TRunInputs& inputs);
// The single report: the inputs, the model, the date's row and the sun at the entered instant;
// with `moon`, the moon then too (its place, light, phase, age and the next new and full moon,
// each instant shown on `clock`).
QJsonObject ReportJson(const TRunInputs& inputs, const TDayRow& row,
                       const TDayTableShape& shape = {}, const TMoonNow* moon = nullptr,
                       const TZoneClock* clock = nullptr);
// The analemma: the inputs, the model, the view, the samples and the mark (null when none).
QJsonObject AnalemmaJson(const TRunInputs& inputs, const char* viewName,
                         const TAnalemmaTrace& trace);

// The whole JSON document of an object, indented, ending in a line feed.
std::string JsonText(const QJsonObject& object);

}  // namespace zenthra
