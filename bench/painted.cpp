/*
 * Decides whether a window has been painted as it really shows on the screen. CaptureClient copies
 * the screen pixels under the client area into a 32-bit DIB, and LooksPainted tests that copy
 * against the system colours. A point near the bottom-left corner must match the button face, and
 * each edit box must be near the window colour three quarters across its width. Every other child
 * must hold both a pixel far from the face and a pixel that is light in all three channels.
 * Colours are compared by their largest channel difference.
 */
#include "bench/painted.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace bench {

namespace {

struct Capture {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;  // 0x00RRGGBB, top-down
    DWORD At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[std::size_t(y) * width + x];
    }
};

// What is on the screen in the window's client area: what the user sees, not
// what the window would draw if asked.
bool CaptureClient(HWND window, Capture& cap) {
    RECT rc;
    GetClientRect(window, &rc);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    cap.width = rc.right;
    cap.height = rc.bottom;
    if (cap.width <= 0 || cap.height <= 0) return false;
    BITMAPINFO bi = {};
    // The negative height makes the DIB top-down, so row 0 is the top row, as At expects.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), cap.width, -cap.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bmp) {
        HGDIOBJ old = SelectObject(mem, bmp);
        ok = BitBlt(mem, 0, 0, cap.width, cap.height, screen, origin.x, origin.y, SRCCOPY) != FALSE;
        // Flushes pending GDI drawing before the bits are read directly.
        GdiFlush();
        const auto* p = static_cast<const DWORD*>(bits);
        cap.pixels.assign(p, p + std::size_t(cap.width) * cap.height);
        SelectObject(mem, old);
        DeleteObject(bmp);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return ok;
}

int Channel(DWORD c, int shift) { return int((c >> shift) & 0xFF); }

int Distance(DWORD a, DWORD b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
    return d;
}

// A COLORREF holds 0x00BBGGRR, so this swaps red and blue to match the DIB's 0x00RRGGBB layout.
DWORD ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

}  // namespace

bool LooksPainted(HWND window, const std::vector<Child>& children) {
    Capture cap;
    if (!CaptureClient(window, cap)) return false;
    const DWORD face = ToPixel(GetSysColor(COLOR_BTNFACE));
    const DWORD white = ToPixel(GetSysColor(COLOR_WINDOW));
    if (Distance(cap.At(4, cap.height - 4), face) > 8) return false;
    for (const Child& c : children) {
        const RECT& r = c.rect;
        if (c.edit) {
            if (Distance(cap.At(r.left + (r.right - r.left) * 3 / 4, (r.top + r.bottom) / 2), white) > 8)
                return false;
            continue;
        }
        bool ink = false, light = false;
        // The scan is clipped to the capture and stops once both ink and light are found.
        for (int y = std::max(0L, r.top); y < std::min<long>(r.bottom, cap.height) && !(ink && light); ++y)
            for (int x = std::max(0L, r.left); x < std::min<long>(r.right, cap.width); ++x) {
                const DWORD p = cap.At(x, y);
                ink = ink || Distance(p, face) >= 64;
                light = light || (Channel(p, 0) >= 200 && Channel(p, 8) >= 200 && Channel(p, 16) >= 200);
            }
        if (!ink || !light) return false;
    }
    return true;
}

}  // namespace bench
