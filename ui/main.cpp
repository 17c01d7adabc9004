// SPDX-License-Identifier: MIT
// Zenthra: the sun's position for one observer, in one window.
#include "ui/Program.h"

int main(int argc, char** argv) { return zenthra::ui::RunZenthra(argc, argv); }
