// SPDX-License-Identifier: MIT
// Painting of the plot box by PlotMode: the sun's hourly path over the earth disc, the analemma
// with its mark, or nothing.
#pragma once

#include "core/State.h"
#include "plot/DrawSurface.h"
#include "report/ZenthraView.h"

namespace zenthra {

// Draws the plot box through `surface`. In the sun-path mode it computes the sun afresh for every
// whole hour after sunrise up to sunset (at most 25) and once more for the entered instant, so
// state.Sun describes the entered instant when painting ends. Errors of the computation end the
// paint where they arise and pass to the caller.
void PBoxPaint(TZenthraState& state, const IZenthraView& view, IDrawSurface& surface);

}  // namespace zenthra
