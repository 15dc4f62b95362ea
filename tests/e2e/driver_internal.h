// What the driver's own files share and the tests do not see.
#pragma once

#include <windows.h>

#include "tests/e2e/driver.h"

namespace e2e {

// A cross-process message, answered within a bound or taken as hung: the
// answer, or 0, and whether it came in `ok`.
LRESULT Ask(HWND hwnd, UINT msg, WPARAM w, LPARAM l, bool* ok = nullptr);

// Dispatches every message waiting for the calling thread.
void PumpPending();

// A window of the test process's own plain class.
HWND CreatePlain(DWORD exStyle, DWORD style, const RECT& r);

}  // namespace e2e
