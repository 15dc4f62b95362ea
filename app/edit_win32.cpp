// A single-line edit box draws its line at the top of its client area. The
// client area is shrunk to one line, centred in the box, and the bands above
// and below are painted in the box's background, so the text sits in the
// middle of a tall box while the box stays a true single-line edit.
#include "app/form_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include "app/callback_win32.h"
#include "app/common_controls_win32.h"

namespace {

// The width of the box's own sunken edge, as the edit measured it in its
// last WM_NCCALCSIZE: it follows the box's DPI, which the system metrics do
// not tell for a window on another monitor.
constexpr wchar_t kEdgeProp[] = L"VelmaroEditEdge";

void RememberEdge(HWND edit, const RECT& outer, const RECT& inner) {
    const auto x = WORD(inner.left - outer.left), y = WORD(inner.top - outer.top);
    SetPropW(edit, kEdgeProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(MAKELONG(x, y))));
}

SIZE EdgeOf(HWND edit) {
    const auto packed = DWORD(reinterpret_cast<UINT_PTR>(GetPropW(edit, kEdgeProp)));
    if (packed == 0) return {GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE)};
    return {LOWORD(packed), HIWORD(packed)};
}

int LineHeight(HWND edit) {
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm = {};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return tm.tmHeight;
}

void CentreClientRect(HWND edit, RECT* r) {
    const int inner = r->bottom - r->top;
    const int line = LineHeight(edit);
    if (line <= 0 || line >= inner) return;
    r->top += (inner - line) / 2;
    r->bottom = r->top + line;
}

// Fills the bands between the edge and the shrunk client area.
void PaintBands(HWND edit) {
    RECT window, client;
    GetWindowRect(edit, &window);
    GetClientRect(edit, &client);
    MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    OffsetRect(&window, -window.left, -window.top);
    const SIZE edge = EdgeOf(edit);
    const int edgeX = edge.cx, edgeY = edge.cy;
    const RECT above = {edgeX, edgeY, window.right - edgeX, client.top};
    const RECT below = {edgeX, client.bottom, window.right - edgeX, window.bottom - edgeY};
    HDC dc = GetWindowDC(edit);
    HBRUSH brush = GetSysColorBrush(COLOR_WINDOW);  // as the edit paints its own line
    if (above.bottom > above.top) FillRect(dc, &above, brush);
    if (below.bottom > below.top) FillRect(dc, &below, brush);
    ReleaseDC(edit, dc);
}

// The bands are non-client area now, where the default hit test finds
// nothing: no focus, no caret, an arrow pointer. Inside the sunken edge the
// whole box is the edit's own: a single-line edit places the caret by x
// alone, so a click in a band acts as a click on the line at the same x.
LRESULT HitTest(HWND edit, LRESULT byDefault, POINT screen) {
    RECT inner;
    GetWindowRect(edit, &inner);
    const SIZE edge = EdgeOf(edit);
    InflateRect(&inner, -edge.cx, -edge.cy);
    return byDefault != HTCLIENT && PtInRect(&inner, screen) ? HTCLIENT : byDefault;
}

LRESULT EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    switch (msg) {
        case WM_NCCALCSIZE: {
            RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(lParam);
            const RECT outer = *rect;
            const LRESULT r = comctl::DefSubclassProc(h, msg, wParam, lParam);
            RememberEdge(h, outer, *rect);
            CentreClientRect(h, rect);
            return r;
        }
        case WM_NCHITTEST:
            return HitTest(h, comctl::DefSubclassProc(h, msg, wParam, lParam),
                           POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCPAINT: {
            const LRESULT r = comctl::DefSubclassProc(h, msg, wParam, lParam);
            PaintBands(h);
            return r;
        }
        case WM_SETFONT: {  // the line height follows the font
            const LRESULT r = comctl::DefSubclassProc(h, msg, wParam, lParam);
            SetWindowPos(h, nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return r;
        }
        case WM_NCDESTROY:
            RemovePropW(h, kEdgeProp);
            comctl::RemoveWindowSubclass(h, GuardedSubclassProc<EditProc>, id);
            break;
    }
    return comctl::DefSubclassProc(h, msg, wParam, lParam);
}

}  // namespace

void CentreEditLine(HWND edit) {
    comctl::SetWindowSubclass(edit, GuardedSubclassProc<EditProc>, 1, 0);
    SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
