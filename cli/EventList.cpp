// SPDX-License-Identifier: MIT
#include "cli/EventList.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "cli/EventChoice.h"
#include "cli/ProgramMessages.h"
#include "cli/RunNotes.h"
#include "cli/TableRun.h"
#include "core/DmsText.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/Units.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

// The texts of an event's cells, as every format shares them.
struct TEventCells {
  std::string Date, Time, Utc;
};
TEventCells CellsOf(const TListedEvent& e) {
  TEventCells cells;
  cells.Time = IsoDateTimeText(e.Shown.CivilSeconds(), e.Shown.OffsetSeconds);
  cells.Date = cells.Time.substr(0, cells.Time.find('T'));
  // The UTC instant with Z for its offset of zero.
  static const size_t kZeroOffsetSize = OffsetText(0).size();
  cells.Utc = IsoDateTimeText(e.Shown.UtcSeconds, 0);
  cells.Utc.resize(cells.Utc.size() - kZeroOffsetSize);
  cells.Utc += 'Z';
  return cells;
}

// The list's columns.
constexpr const char* kEventColumns[] = {"date",         "time",      "utc",        "event",
                                         "altitude_deg", "direction", "azimuth_deg"};

// RunEventList calls Begin once, then Event for each event in date order, then End. If the stream
// fails on the way, End is not called.
class TEventWriter {
 public:
  virtual ~TEventWriter() = default;
  virtual void Begin(std::ostream& out) = 0;
  virtual void Event(std::ostream& out, const TListedEvent& e) = 0;
  virtual void End(std::ostream& out) = 0;
};

class TCsvEventWriter : public TEventWriter {
 public:
  void Begin(std::ostream& out) override {
    for (size_t i = 0; i < std::size(kEventColumns); ++i) {
      out << (i == 0 ? "" : ",") << kEventColumns[i];
    }
    out << '\n';
  }
  void Event(std::ostream& out, const TListedEvent& e) override {
    const TEventCells cells = CellsOf(e);
    constexpr int kDecimals = 6;
    // The line made whole and written at once: a year lists some 7,000 events.
    Line.clear();
    for (const std::string_view cell :
         {std::string_view(cells.Date), std::string_view(cells.Time), std::string_view(cells.Utc),
          std::string_view(e.Name)}) {
      Line += cell;
      Line += ',';
    }
    if (e.HasAltitude()) Line += NumberText(e.AltitudeDeg, 0, kDecimals, ".");
    Line += ',';
    Line += DirectionName(e.Direction);
    Line += ',';
    if (e.AzimuthDeg) Line += NumberText(*e.AzimuthDeg, 0, kDecimals, ".");
    Line += '\n';
    out.write(Line.data(), static_cast<std::streamsize>(Line.size()));
  }
  void End(std::ostream&) override {}

 private:
  std::string Line;
};

class TJsonEventWriter : public TEventWriter {
 public:
  void Begin(std::ostream& out) override { out << '['; }
  void Event(std::ostream& out, const TListedEvent& e) override {
    const TEventCells cells = CellsOf(e);
    QJsonObject o;
    o["date"] = QString::fromStdString(cells.Date);
    o["time"] = QString::fromStdString(cells.Time);
    o["utc"] = QString::fromStdString(cells.Utc);
    o["event"] = e.Name;
    // A phase of the moon has neither an altitude nor a sense.
    o["altitude_deg"] = e.HasAltitude() ? QJsonValue(e.AltitudeDeg) : QJsonValue();
    o["direction"] = e.HasAltitude() ? QJsonValue(DirectionName(e.Direction)) : QJsonValue();
    o["azimuth_deg"] = e.AzimuthDeg ? QJsonValue(*e.AzimuthDeg) : QJsonValue();
    out << (First ? "\n" : ",\n") << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    First = false;
  }
  void End(std::ostream& out) override { out << (First ? "]\n" : "\n]\n"); }

 private:
  bool First = true;
};

// Aligned columns under a heading line, numbers in the regional settings' decimals.
class TTextEventWriter : public TEventWriter {
 public:
  TTextEventWriter(const TRunInputs& inputs, const TRegionalSettings& regional, TClockFace face)
      : Inputs(inputs), Regional(regional), Face(face) {}
  void Begin(std::ostream& out) override {
    out << "ZENTHRA: Longitude:" << FormatDMS(Inputs.Longitude, Regional.DecimalSeparator)
        << ", Latitude:" << FormatDMS(Inputs.Latitude, Regional.DecimalSeparator)
        << "  Time zone: " << Escaped(Inputs.ZoneName) << '\n';
    Line(out, {kEventColumns[0], kEventColumns[1], kEventColumns[2], kEventColumns[3],
               kEventColumns[4], kEventColumns[5], kEventColumns[6]});
  }
  void Event(std::ostream& out, const TListedEvent& e) override {
    TEventCells cells = CellsOf(e);
    // Another clock than the ISO instant's: the time of day on it, to the second.
    if (Face != TClockFace::Regional) {
      const int64_t civil = e.Shown.CivilSeconds();
      const int64_t secondOfDay = civil - WholeDaysOf(civil) * kSecondsPerDay;
      cells.Time = FaceClockText(Face, secondOfDay / kSecondsPerHour, e.Shown.OffsetSeconds, true,
                                 Regional);
    }
    const std::string& dp = Regional.DecimalSeparator;
    Line(out, {cells.Date, cells.Time, cells.Utc, e.Name,
               e.HasAltitude() ? NumberText(e.AltitudeDeg, 0, 3, dp) : std::string("--"),
               e.HasAltitude() ? DirectionName(e.Direction) : "--",
               e.AzimuthDeg ? NumberText(*e.AzimuthDeg, 0, 1, dp) : std::string("--")});
  }
  void End(std::ostream&) override {}

 private:
  // Widths: a date, an ISO instant with its offset, one with Z, the longest event name; the
  // numbers right-aligned under their headings.
  static constexpr std::array<size_t, 7> kWidths{10, 25, 20, 25, 12, 9, 11};
  static constexpr std::array<bool, 7> kRight{false, false, false, false, true, false, true};
  void Line(std::ostream& out, const std::array<std::string, 7>& cells) const {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) line += "  ";
      const size_t pad = cells[i].size() < kWidths[i] ? kWidths[i] - cells[i].size() : 0;
      line += kRight[i] ? std::string(pad, ' ') + cells[i] : cells[i] + std::string(pad, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
  TRunInputs Inputs;
  TRegionalSettings Regional;
  TClockFace Face;
};

// The writer of the run's format.
std::unique_ptr<TEventWriter> EventWriterOf(const TRunContext& run,
                                            const TObservation& observation) {
  if (run.Options.Json) return std::make_unique<TJsonEventWriter>();
  if (run.Options.Csv) return std::make_unique<TCsvEventWriter>();
  return std::make_unique<TTextEventWriter>(RunInputsOf(observation), run.Regional,
                                            run.Options.Clock);
}

}  // namespace

std::string EventLineOf(const TRunContext& run, const TObservation& observation,
                        const TListedEvent& event) {
  std::ostringstream line;
  EventWriterOf(run, observation)->Event(line, event);
  std::string text = line.str();
  // The JSON writer opens each object on a new line; every writer ends it.
  if (!text.empty() && text.front() == '\n') text.erase(0, 1);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

int RunEventList(const TRunContext& run) {
  TObservation observation;
  if (!ObservationOf(run, observation)) return 2;
  TDateRangeRun dates(run, observation);
  // Each date's record is kept for the next date's events, which take its noon run as the
  // previous date's run.
  std::unique_ptr<TDateEvents> previous;
  const auto eventsOf = [&](double serial) {
    auto date = std::make_unique<TDateEvents>();
    FillDateEvents(dates.Place, serial, dates.Clocks.For(serial),
                   previous ? &previous->Noon : nullptr, *date);
    previous = std::move(date);
    return std::move(previous->Events);
  };
  std::vector<TListedEvent> events = eventsOf(dates.First);
  std::unique_ptr<TEventWriter> writer = EventWriterOf(run, observation);
  writer->Begin(run.Out);
  dates.WriteEach(
      run.Out, events,
      eventsOf,
      [&](const std::vector<TListedEvent>& shown) {
        for (const TListedEvent& e : shown) {
          if (IsChosen(run.Options.OnlyNames, e)) writer->Event(run.Out, e);
        }
      });
  return FinishRange(run, observation, [&] { writer->End(run.Out); });
}

}  // namespace zenthra
