// SPDX-License-Identifier: MIT
#include "app/CoordinateEntry.h"

#include "app/WindowMemory.h"
#include "app/ZoneChoice.h"
#include "core/DmsText.h"

namespace zenthra {

std::optional<int32_t> SideOfMinusSign(std::string_view text, TCoordinateKind kind,
                                       std::string_view decimalSeparator) {
  // Read as if North or East were chosen: only the text's own minus sign makes it negative.
  long double value = 0;
  if (ReadCoordinate(text, 0, kind, decimalSeparator, value) == TCoordinateFault::None &&
      value < 0) {
    return 1;
  }
  return std::nullopt;
}

std::optional<std::string> TextOnSideChosen(std::string_view text, int32_t sideIndex,
                                            TCoordinateKind kind,
                                            std::string_view decimalSeparator) {
  if (sideIndex != 0) return std::nullopt;
  long double value = 0;
  if (ReadCoordinate(text, 0, kind, decimalSeparator, value) != TCoordinateFault::None ||
      !(value < 0)) {
    return std::nullopt;
  }
  // A text read as negative holds a minus sign, the only one the reader takes.
  std::string withoutSign(text);
  withoutSign.erase(withoutSign.find('-'), 1);
  if (ReadCoordinate(withoutSign, 0, kind, decimalSeparator, value) != TCoordinateFault::None ||
      value < 0) {
    return std::nullopt;
  }
  return withoutSign;
}

std::optional<long double> TypedLongitude(std::string_view text, int32_t eastWestIndex,
                                          std::string_view decimalSeparator) {
  long double value = 0;
  if (!ParseCoordinate(text, value, decimalSeparator)) return std::nullopt;
  return SignedLongitude(value, eastWestIndex);
}

std::optional<double> ShadowHeightOfText(std::string text, const std::string& decimalSeparator) {
  if (text.empty()) return std::nullopt;
  // A point stands for the regional separator as well.
  if (const size_t point = text.find('.'); point != std::string::npos && decimalSeparator != ".") {
    text.replace(point, 1, decimalSeparator);
  }
  long double height = 0;
  if (!TryReadDecimalNumber(text, decimalSeparator, height) ||
      !(height > 0 && height <= kMostShadowHeightMetres)) {
    return std::nullopt;
  }
  return static_cast<double>(height);
}

}  // namespace zenthra
