/*
 * Display-scale questions go to user32 functions that are looked up by name at run time, and fall
 * back to the system's one DPI where those functions are missing. SystemDpi works its value out
 * once and keeps it. DpiOf and SystemMetricForDpi keep the looked-up function pointer in a static
 * from their first call. A zero or missing answer falls back to the system DPI or metric.
 */
#include "app/dpi_win32.h"

#include "app/dpi.h"
#include "app/system_library_win32.h"

namespace {

template <typename Fn>
Fn User32Function(const char* name) {
    return FunctionOf<Fn>(GetModuleHandleW(L"user32.dll"), name);
}

}  // namespace

int SystemDpi() {
    // If the screen DC cannot be had, this gives 0, and the return below turns 0 into 96.
    static const int dpi = [] {
        using Fn = UINT(WINAPI*)();
        if (const Fn forSystem = User32Function<Fn>("GetDpiForSystem")) return int(forSystem());
        HDC screen = GetDC(nullptr);
        const int caps = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
        if (screen != nullptr) ReleaseDC(nullptr, screen);
        return caps;
    }();
    return dpi > 0 ? dpi : kBaseDpi;
}

int DpiOf(HWND window) {
    using Fn = UINT(WINAPI*)(HWND);
    static const Fn forWindow = User32Function<Fn>("GetDpiForWindow");
    const int dpi = forWindow != nullptr ? int(forWindow(window)) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

HFONT CreateGuiFont(int dpi) {
    LOGFONTW font{};
    // The size check turns a failed or short copy into null instead of a font built from zeros.
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) != sizeof font) return nullptr;
    // The stock font is made once, for the system's DPI; a window on another
    // monitor, or after a change of scale, needs its own.
    font.lfHeight = Scaled(Unscaled(font.lfHeight, SystemDpi()), dpi);
    // A zero width lets the font mapper pick the width for the new height. For example, at system
    // 96 and dpi 144, a height of -11 becomes -17.
    font.lfWidth = 0;
    return CreateFontIndirectW(&font);
}

int SystemMetricForDpi(int index, int dpi) {
    using Fn = int(WINAPI*)(int, UINT);
    static const Fn forDpi = User32Function<Fn>("GetSystemMetricsForDpi");
    const int metric = forDpi != nullptr ? forDpi(index, UINT(dpi)) : 0;
    return metric > 0 ? metric : GetSystemMetrics(index);
}
