// SPDX-License-Identifier: MIT
// Text between the standard library's strings, which hold UTF-8 throughout the program, and
// Qt's: the one conversion the charts, the command line and the window share.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zenthra {

inline QString QStringOf(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string Utf8Of(const QString& text) { return text.toStdString(); }

}  // namespace zenthra
