// SPDX-License-Identifier: MIT
// What zenthra-report says on standard error: the program's name before every message, an
// argument echoed in a message, and the message of an output that could not be written.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace zenthra {

inline constexpr const char* kProgramName = "zenthra-report";

// The prefix of every note a successful run writes on `err`.
inline constexpr const char* kReportNotePrefix = "zenthra-report: note: ";

// An argument in quotes for a one-line message: control characters (a newline, an escape
// sequence) are written as \xHH, so that the message stays one line and changes no terminal; a
// long argument is cut after 60 characters as shown (an escaped byte counts four), never inside
// a UTF-8 character, and says how long it was.
std::string Quoted(std::string_view text);

// A text from outside (a zone's name from the environment) as the terminal may show it: every
// control byte written as \xHH, nothing cut.
std::string Escaped(std::string_view text);

// What writes to `out` left: the stream's state after a flush, 0 when it is good; otherwise 1,
// with the cause the system gave (errno) on `err`.
int FinishOutput(std::ostream& out, std::ostream& err);

}  // namespace zenthra
