#pragma once
// Display scale. Every length the tool knows is written for 96 DPI, the
// scale Windows shows a program at 100 %; it leaves its table through
// Scaled, the one rounding rule for the whole program, so that at 96 every
// pixel stays where it is written and elsewhere all lengths round alike.
#include "app/description.h"

constexpr int kBaseDpi = 96;

// x × num / den rounded to the nearest integer, halves away from zero, as
// MulDiv rounds. From 96 DPI up, a 1-px line or press shift stays at least
// one pixel.
constexpr int RoundedRatio(int x, int num, int den) {
    const long long n = static_cast<long long>(x) * num;
    return int(n >= 0 ? (n + den / 2) / den : -((-n + den / 2) / den));
}

constexpr int Scaled(int x, int dpi) { return RoundedRatio(x, dpi, kBaseDpi); }
// A length measured at `dpi` (a stock font's height) as it is at 96.
constexpr int Unscaled(int x, int dpi) { return RoundedRatio(x, kBaseDpi, dpi); }

// A rectangle by its edges, so that controls that touch at 96 DPI still
// touch at every scale.
constexpr Rect Scaled(const Rect& r, int dpi) {
    const int left = Scaled(r.left, dpi), top = Scaled(r.top, dpi);
    return {left, top, Scaled(r.left + r.width, dpi) - left, Scaled(r.top + r.height, dpi) - top};
}
