// SPDX-License-Identifier: MIT
// What every fuzz target shares: the rule that an input ends in a result or in one of the
// system's own errors, and the reading of extended values from raw input bytes.
//
// Anything else (another exception type, a TRunError whose text the user was never meant to see,
// a broken property of a result) is reported on stderr and ends the run with abort(), which
// libFuzzer records as a crash together with the input that caused it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/Errors.h"

namespace zenthra::fuzz {

// Whether `text` is a message the system raises: one of the fixed run-time error texts, or the
// "'<text>' is not a valid integer value" of a zone entry.
inline bool IsSystemMessage(std::string_view text) {
  for (const char* message : {kInvalidOpMessage, kDivByZeroMessage, kOverflowMessage,
                              kRangeCheckMessage, kDateEncodeMessage}) {
    if (text == message) return true;
  }
  constexpr std::string_view kNotIntegerTail = "' is not a valid integer value";
  return text.size() >= 1 + kNotIntegerTail.size() && text.front() == '\'' &&
         text.substr(text.size() - kNotIntegerTail.size()) == kNotIntegerTail;
}

// Text for a report line: control characters written as \xHH.
inline std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", code);
      escaped += hex;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Require(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// Runs `body`. A TRunError with a system message is an accepted outcome and returns its message;
// any other exception is a fault. Returns an empty string when `body` completed.
template <class Body>
std::string ResultOrSystemError(Body&& body) {
  try {
    body();
  } catch (const TRunError& error) {
    if (!IsSystemMessage(error.what())) Fail(std::string("TRunError with a foreign message: ") + error.what());
    const std::string message = error.what();
    if (message.empty()) Fail("TRunError without a message");
    return message;
  } catch (const std::exception& error) {
    Fail(std::string("exception other than TRunError: ") + error.what());
  } catch (...) {
    Fail("exception of an unknown type");
  }
  return {};
}

// An 80-bit extended value from ten input bytes (64-bit significand little-endian, then the sign
// and the 15-bit exponent). The explicit integer bit is made to agree with the exponent, so every
// value the arithmetic can produce is reachable (zeros, subnormals, normals of both signs,
// infinities, quiet and signalling NaNs with any payload), but not the pseudo-normal and
// unnormal encodings that no operation ever yields.
inline long double ExtendedFromBytes(FuzzedDataProvider& data) {
  uint8_t bytes[10] = {};
  const size_t got = data.ConsumeData(bytes, sizeof bytes);
  (void)got;  // too few bytes leave zeros
  uint64_t significand = 0;
  std::memcpy(&significand, bytes, sizeof significand);
  const uint16_t signAndExponent = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
  const uint64_t kIntegerBit = uint64_t{1} << 63;
  if ((signAndExponent & 0x7FFF) == 0) {
    significand &= ~kIntegerBit;
  } else {
    significand |= kIntegerBit;
  }
  long double value = 0;
  unsigned char image[sizeof(long double)] = {};
  std::memcpy(image, &significand, sizeof significand);
  std::memcpy(image + sizeof significand, &signAndExponent, sizeof signAndExponent);
  std::memcpy(&value, image, sizeof value);
  return value;
}

// A short regional decimal separator: the common ones, and now and then any one to three bytes.
inline std::string DecimalSeparatorFrom(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange<int>(0, 4)) {
    case 0: return ".";
    case 1: return ",";
    case 2: return "\xD9\xAB";  // U+066B ARABIC DECIMAL SEPARATOR
    case 3: return "";
    default: return data.ConsumeBytesAsString(data.ConsumeIntegralInRange<size_t>(1, 3));
  }
}

}  // namespace zenthra::fuzz
