// Plain windows of the test process: for activation and z-order checks, and
// to own and hold the clipboard.
#include "tests/e2e/driver_internal.h"

namespace e2e {

namespace {

ATOM PlainClass() {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = L"VelmaroE2EWindow";
        return RegisterClassW(&wc);
    }();
    return atom;
}

}  // namespace

HWND CreatePlain(DWORD exStyle, DWORD style, const RECT& r) {
    return CreateWindowExW(exStyle, MAKEINTATOM(PlainClass()), L"e2e", style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

OwnWindow::OwnWindow(const RECT& outer, bool topmost) {
    hwnd_ = CreatePlain(topmost ? WS_EX_TOPMOST : 0, WS_OVERLAPPEDWINDOW, outer);
    if (hwnd_) {
        ShowWindow(hwnd_, topmost ? SW_SHOWNOACTIVATE : SW_SHOW);
        PumpPending();
    }
}

OwnWindow::~OwnWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    PumpPending();
}

}  // namespace e2e
