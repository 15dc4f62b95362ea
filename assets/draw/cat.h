// The grey-blue cat of the examples picture and the program icon.
#pragma once

#include "assets/draw/canvas.h"
#include "assets/draw/files.h"

namespace draw {

struct Style {
    double outline;  // design units
    bool detailed;   // the small icon drops what would turn to mush at 32 px
};

// Drawn in a 194 x 193 design space; the icon reuses it at a smaller scale.
void drawCat(Canvas& cv, const Style& st);

// The icon drawn afresh at side n, so that every size is sharp: the figure
// keeps a margin of n/32 (1 px at 32) and a dark outline of at least 0.9 px;
// the largest sizes have room for the picture's details.
Bytes drawIcon(int n);

}  // namespace draw
