// SPDX-License-Identifier: MIT
#include "ui/ProgramOptions.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#ifndef ZENTHRA_VERSION
#error "ZENTHRA_VERSION must name the project version"
#endif

namespace zenthra::ui {

namespace {

// The options QGuiApplication and QApplication take out of the arguments, and those the X11
// platform takes from what they leave, by their one-dash names; whether each takes a value.
// "-style=NAME", "-stylesheet=FILE" and "-qmljsdebugger=..." are Qt's forms with a value joined.
struct TQtOption {
  std::string_view Name;
  bool TakesValue;
};
constexpr TQtOption kQtOptions[] = {
    {"-platform", true},      {"-platformpluginpath", true}, {"-platformtheme", true},
    {"-plugin", true},        {"-qwindowgeometry", true},    {"-qwindowicon", true},
    {"-qwindowtitle", true},  {"-session", true},            {"-style", true},
    {"-stylesheet", true},    {"-reverse", false},           {"-widgetcount", false},
    {"-testability", false},
    // X11
    {"-display", true},       {"-geometry", true},           {"-title", true},
    {"-icon", true},          {"-name", true},               {"-visual", true},
    {"-sync", false},         {"-nograb", false},            {"-dograb", false},
};
constexpr std::string_view kJoinedValueOptions[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

// An argument in quotes for a one-line message, control characters written as \xHH.
std::string Quoted(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string quoted = "'";
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) {
      quoted += "\\x";
      quoted += kHexDigits[code >> 4];
      quoted += kHexDigits[code & 0xF];
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

TProgramCommand Refused(std::string error) {
  TProgramCommand command;
  command.Request = TProgramRequest::UsageError;
  command.Error = std::move(error);
  return command;
}

}  // namespace

TProgramCommand ReadProgramArguments(const std::vector<std::string>& args) {
  TProgramCommand command;
  bool help = false, version = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      if (i + 1 < args.size()) return Refused("unexpected argument " + Quoted(args[i + 1]));
      break;
    }
    if (arg == kResetOption) {
      command.Reset = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      help = true;
      continue;
    }
    if (arg == "-v" || arg == "--version") {
      version = true;
      continue;
    }
    if (arg.size() < 2 || arg[0] != '-') return Refused("unexpected argument " + Quoted(arg));
    // Qt reads "--name" as "-name".
    const std::string_view name = std::string_view(arg).substr(arg[1] == '-' ? 1 : 0);
    const bool joinedValue =
        std::ranges::any_of(kJoinedValueOptions, [name](std::string_view joined) {
          return name.size() > joined.size() && name.starts_with(joined);
        });
    if (joinedValue) continue;
    const auto* option = std::ranges::find(kQtOptions, name, &TQtOption::Name);
    if (option == std::end(kQtOptions)) return Refused("unknown option " + Quoted(arg));
    if (option->TakesValue && ++i == args.size()) {
      return Refused("option " + arg + " needs a value");
    }
  }
  if (help) {
    command.Request = TProgramRequest::Help;
  } else if (version) {
    command.Request = TProgramRequest::Version;
  }
  return command;
}

std::string ProgramUsageErrorLine(const TProgramCommand& command) {
  return std::string(kWindowProgramName) + ": " + command.Error + " (see " + kWindowProgramName +
         " --help)";
}

std::string ProgramHelpText() {
  return
      "Usage: zenthra [OPTION]... [QT-OPTION]...\n"
      "Opens Zenthra's window: sunrise, sunset, twilight and the sun's path for one place,\n"
      "date and local time, with the analemma, the charts and the place search.\n"
      "\n"
      "Options:\n"
      "      --reset         forget what the window remembered and start with its\n"
      "                      start-up values\n"
      "  -h, --help          print this help and exit\n"
      "  -v, --version       print the version and exit\n"
      "\n"
      "Qt's options of every program are taken too, among them -platform NAME (the window\n"
      "system's plugin, as QT_QPA_PLATFORM), -style NAME (the widget style), -reverse,\n"
      "-qwindowgeometry WxH+X+Y and on X11 -display HOST:SCREEN.\n"
      "\n"
      "Exit status: 0 when the window is closed; 2 a usage error.\n"
      "The same report on the command line: zenthra-report --help.\n";
}

std::string ProgramVersionText() { return std::string(kWindowProgramName) + " " + ZENTHRA_VERSION; }

}  // namespace zenthra::ui
