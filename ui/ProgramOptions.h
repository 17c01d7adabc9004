// SPDX-License-Identifier: MIT
// zenthra's command line, read before the application starts: the program's own options, and
// the options Qt takes for every program, so that the help, the version and a usage error need
// no display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zenthra::ui {

inline constexpr const char* kWindowProgramName = "zenthra";

// The option that makes the window forget what it remembered: it starts with its start-up
// values (and remembers anew when it is closed).
inline constexpr const char* kResetOption = "--reset";

// What the command line asks for.
enum class TProgramRequest : uint8_t {
  OpenWindow,  // the window, with --reset or not, and Qt's options
  Help,        // -h, --help: print the usage text and exit
  Version,     // -v, --version: print the version and exit
  UsageError,  // an unknown option, a Qt option without its value, an argument that is no option
};

struct TProgramCommand {
  TProgramRequest Request = TProgramRequest::OpenWindow;
  bool Reset = false;   // --reset
  std::string Error;    // for a usage error: "unknown option '--frobnicate'"
};

// Reads the arguments after the program's name. Qt's options of every program are taken as Qt
// reads them, with one dash or two ("-platform offscreen", "--style=Fusion", "-reverse"), a value
// option taking the next argument; on X11 also -display, -geometry, -title, -icon, -name,
// -visual, -sync, -nograb and -dograb. "--" ends the options. The first fault is the error.
TProgramCommand ReadProgramArguments(const std::vector<std::string>& args);

// The line a usage error is written as, without its line end:
// "zenthra: unknown option '--frobnicate' (see zenthra --help)".
std::string ProgramUsageErrorLine(const TProgramCommand& command);

// The text of --help and the line of --version ("zenthra 2.0.0").
std::string ProgramHelpText();
std::string ProgramVersionText();

}  // namespace zenthra::ui
