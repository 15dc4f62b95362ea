#pragma once
// Display scale. Every length the tool knows is written for 96 DPI, the
// scale Windows shows a program at 100 %; it leaves its table through
// Scaled, the one rounding rule for the whole program, so that at 96 every
// pixel stays where it is written and elsewhere all lengths round alike.
#include "app/description.h"

constexpr int kBaseDpi = 96;

// x × dpi / 96 rounded to the nearest pixel, halves away from zero, as
// MulDiv rounds.
constexpr int Scaled(int x, int dpi) {
    const long long n = static_cast<long long>(x) * dpi;
    return int(n >= 0 ? (n + kBaseDpi / 2) / kBaseDpi : -((-n + kBaseDpi / 2) / kBaseDpi));
}

// A rectangle by its edges, so that controls that touch at 96 DPI still
// touch at every scale.
constexpr Rect Scaled(const Rect& r, int dpi) {
    const int left = Scaled(r.left, dpi), top = Scaled(r.top, dpi);
    return {left, top, Scaled(r.left + r.width, dpi) - left, Scaled(r.top + r.height, dpi) - top};
}

// A line drawn 1 px wide at 96 DPI: never thinner than one pixel.
constexpr int ScaledLine(int x, int dpi) {
    const int s = Scaled(x, dpi);
    return s < 1 && x > 0 ? 1 : s;
}
