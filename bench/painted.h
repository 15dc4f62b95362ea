// Whether a window is painted: what is on the screen, not what the window
// would draw if asked.
#pragma once

#include <windows.h>

#include <vector>

#include "bench/windows_side.h"

namespace bench {

// Painted: the window's background shows the face colour, every edit box is
// white inside, and every other control shows both ink (text, frame or mark)
// and light pixels, which neither an unpainted black nor a blank area does.
bool LooksPainted(HWND window, const std::vector<Child>& children);

}  // namespace bench
