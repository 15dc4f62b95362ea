#pragma once
// What the running Windows says about display scale. The functions that tell
// a window's own DPI are newer than the oldest Windows the tool runs on, so
// they are looked up when first needed, never imported; where they are
// missing, every window has the system's DPI.
#include <windows.h>

// The DPI the system was started at: what the stock objects and the metrics
// without a DPI of their own are made for.
int SystemDpi();
// The DPI of the monitor the window is on, as it draws there.
int DpiOf(HWND window);
// The default GUI font's face at its 100 % height scaled to `dpi`; null when
// it cannot be made. The caller deletes it.
HFONT CreateGuiFont(int dpi);
// A system metric (an icon's size) at `dpi`: GetSystemMetricsForDpi where
// Windows has it, else the system's metric, made for the one DPI there is.
int SystemMetricForDpi(int index, int dpi);
