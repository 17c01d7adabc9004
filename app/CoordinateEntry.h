// SPDX-License-Identifier: MIT
// What the window decides about the texts typed into its coordinate and shadow fields: the side
// a minus sign puts a decimal text on, the text a hemisphere chosen against its minus sign
// leaves, the longitude a typed text gives for the zone guess, and the shadow's height.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Inputs.h"

namespace zenthra {

// The hemisphere a decimal text with a minus sign stands for, South or West (index 1), read as
// if North or East were chosen; none for a text that reads as positive or cannot be read.
// SideOfMinusSign("-33.8688", Latitude, ".") == 1; ("-70 11", ...) == none (D M S ignore it)
std::optional<int32_t> SideOfMinusSign(std::string_view text, TCoordinateKind kind,
                                       std::string_view decimalSeparator);

// The text once North or East (index 0) is chosen for a text whose minus sign takes it south or
// west: the minus sign goes. None where the choice is South or West, the text reads as positive,
// or without its sign it cannot be read.
// TextOnSideChosen("-33.8688", 0, Latitude, ".") == "33.8688"; (..., 1, ...) == none
std::optional<std::string> TextOnSideChosen(std::string_view text, int32_t sideIndex,
                                            TCoordinateKind kind,
                                            std::string_view decimalSeparator);

// The longitude a typed text gives for the zone guess, signed as the input gathering signs it
// (a typed minus sign does not turn the hemisphere round); none for a text that cannot be read.
std::optional<long double> TypedLongitude(std::string_view text, int32_t eastWestIndex,
                                          std::string_view decimalSeparator);

// The shadow's height a text gives, in metres, with the regional separator or a point: none for
// an empty text or one that holds no height above 0 and up to kMostShadowHeightMetres.
std::optional<double> ShadowHeightOfText(std::string text, const std::string& decimalSeparator);

}  // namespace zenthra
