// SPDX-License-Identifier: MIT
#include "cli/ProgramMessages.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace zenthra {

namespace {

// An argument echoed in a message is cut after this many bytes.
constexpr size_t kMostEchoedBytes = 60;

}  // namespace

namespace {

bool IsControl(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and pass as below 0x20; the cast
  // keeps UTF-8 text from being escaped.
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F;
}

}  // namespace

std::string Escaped(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (IsControl(c)) {
      escaped += "\\x";
      // High half first: a newline, 0x0A, becomes \x0A.
      escaped += kHexDigits[code >> 4];
      escaped += kHexDigits[code & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string Quoted(std::string_view text) {
  const auto isControl = IsControl;
  size_t cut = 0;
  for (size_t shown = 0; cut < text.size(); ++cut) {
    // Fifteen newlines fill the 60 exactly; a sixteenth makes 64, so the loop stops with cut at
    // 15.
    shown += isControl(text[cut]) ? 4 : 1;
    if (shown > kMostEchoedBytes) break;
  }
  // Here cut is the first byte left out. If it continues a UTF-8 character, stepping back to the
  // lead byte drops that character whole.
  if (cut < text.size()) {
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  // Appended, not concatenated: GCC 12 at -O3 sees a false overlap in "'" + text.
  std::string quoted(1, '\'');
  quoted += Escaped(text.substr(0, cut));
  if (cut < text.size()) {
    return quoted + "...' (" + std::to_string(text.size()) + " bytes)";
  }
  return quoted + "'";
}

int FinishOutput(std::ostream& out, std::ostream& err) {
  out.flush();
  if (out) return 0;
  // Saved before writing to err, which could itself change errno.
  const int cause = errno;
  err << kProgramName << ": cannot write the output: "
      << (cause != 0 ? std::strerror(cause) : "write error") << '\n';
  return 1;
}

}  // namespace zenthra
