// Building a form window from its description: the window, its controls in
// stored order, its icons and size at the window's scale. The shell decides
// the order and what a failure means; these are the steps it calls.
#include "app/form_win32.h"

#include <commctrl.h>

#include "app/accessible_win32.h"
#include "app/callback_win32.h"
#include "app/contrast_win32.h"
#include "app/controls/picture_button_win32.h"
#include "app/dpi.h"
#include "app/dpi_win32.h"
#include "app/form.h"
#include "app/gbk_win32.h"
#include "app/runtime_win32.h"
#include "app/shell.h"

namespace {

constexpr wchar_t kFormClass[] = L"VelmaroForm";
constexpr int kIconId = 1;

FormWindow forms[kWindowCount];
HINSTANCE instance;

DWORD StyleOf(Kind kind) {
    switch (kind) {
        case Kind::Timer:  // a hidden place holder; its system timer lives on the form
            return WS_CHILD | WS_DISABLED;
        case Kind::CheckBox:
            return WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFT | BS_VCENTER | BS_MULTILINE;
        case Kind::OptionButton:  // the runtime keeps the three exclusive itself
            return WS_CHILD | WS_TABSTOP | BS_RADIOBUTTON | BS_LEFT | BS_VCENTER | BS_MULTILINE;
        case Kind::PushButton:
            return WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;
        case Kind::Label:
            // SS_NOTIFY: a label takes its own clicks instead of passing them to
            // the option button beneath it.
            return WS_CHILD | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX | SS_NOTIFY;
        case Kind::Edit:
            return WS_CHILD | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
        case Kind::PictureButton:
            break;
    }
    return WS_CHILD;
}

const wchar_t* ClassOf(Kind kind) {
    switch (kind) {
        case Kind::Timer:
        case Kind::Label:
            return L"Static";
        case Kind::Edit:
            return L"Edit";
        default:
            return L"Button";
    }
}

bool IsOpen(WindowId w) { return Form(w).hwnd != nullptr; }
bool IsMinimised(WindowId w) { return IsIconic(Form(w).hwnd) != FALSE; }
void Restore(WindowId w) { ShowWindow(Form(w).hwnd, SW_RESTORE); }

void Activate(WindowId w) {
    HWND hwnd = Form(w).hwnd;
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
}

}  // namespace

HFONT FontOf(const FormWindow& f) {
    return f.font != nullptr ? f.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Grows the outer size where the frame and title bar at this scale leave a
// client area smaller than the controls need (a larger title-bar font, a
// wider frame), and centres the window on the primary screen if asked.
void FitClientArea(const FormWindow& f, bool centre) {
    RECT outer, client;
    if (!GetWindowRect(f.hwnd, &outer) || !GetClientRect(f.hwnd, &client)) return;
    const Extent need = ControlsExtent(*f.desc);
    const int growX = Scaled(need.right, f.dpi) - client.right;
    const int growY = Scaled(need.bottom, f.dpi) - client.bottom;
    const int w = outer.right - outer.left + (growX > 0 ? growX : 0);
    const int h = outer.bottom - outer.top + (growY > 0 ? growY : 0);
    int x = outer.left, y = outer.top;
    if (centre) {
        x = CentredOrigin(GetSystemMetrics(SM_CXSCREEN), w);
        y = CentredOrigin(GetSystemMetrics(SM_CYSCREEN), h);
    }
    if (x != outer.left || y != outer.top || w != outer.right - outer.left || h != outer.bottom - outer.top)
        SetWindowPos(f.hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The title bar's and the taskbar's icons from the images drawn for the sizes
// the window's DPI asks, so that Windows never stretches one; the ones they
// replace are destroyed.
void SetIcons(FormWindow& f) {
    const int kinds[2] = {ICON_SMALL, ICON_BIG};
    const int metrics[2] = {SM_CXSMICON, SM_CXICON};
    for (int i = 0; i < 2; ++i) {
        const int size = SystemMetricForDpi(metrics[i], f.dpi);
        HICON icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, size, size, 0));
        if (icon == nullptr) continue;  // the one before stays
        SendMessageW(f.hwnd, WM_SETICON, WPARAM(kinds[i]), reinterpret_cast<LPARAM>(icon));
        if (f.icons[i] != nullptr) DestroyIcon(f.icons[i]);
        f.icons[i] = icon;
    }
}

namespace {

bool CreateFormWindow(const WindowDesc& d) {
    FormWindow& f = Form(d.id);
    f = FormWindow{};
    f.desc = &d;
    // The primary screen, where the window opens, has the system's scale;
    // the window is asked for its own once it exists.
    f.dpi = SystemDpi();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    const int w = Scaled(d.width, f.dpi), h = Scaled(d.height, f.dpi);
    const int x = CentredOrigin(GetSystemMetrics(SM_CXSCREEN), w);
    const int y = CentredOrigin(GetSystemMetrics(SM_CYSCREEN), h);
    f.hwnd = CreateWindowExW(0, kFormClass, Wide(d.title).c_str(), style, x, y, w, h, nullptr, nullptr,
                             instance, &f);
    if (f.hwnd == nullptr) return false;
    if (const int dpi = DpiOf(f.hwnd); dpi != f.dpi) {
        f.dpi = dpi;
        SetWindowPos(f.hwnd, nullptr, 0, 0, Scaled(d.width, dpi), Scaled(d.height, dpi),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (f.font == nullptr) f.font = CreateGuiFont(f.dpi);  // unless a DPI change made it already
    SetIcons(f);
    FitClientArea(f, true);
    return true;
}

bool CreateControl(const WindowDesc& d, std::size_t i) {
    FormWindow& f = Form(d.id);
    const ControlDesc& c = d.controls[i];
    const int id = kFirstControlId + int(i);
    const Rect r = Scaled(c.rect, f.dpi);
    HWND h;
    if (c.kind == Kind::PictureButton) {
        h = CreatePictureButton(f.hwnd, c, id, r, f.dpi);
    } else {
        const DWORD exStyle = c.kind == Kind::Edit ? WS_EX_CLIENTEDGE : 0;
        h = CreateWindowExW(exStyle, ClassOf(c.kind), Wide(c.text).c_str(),
                            StyleOf(c.kind) | WS_CLIPSIBLINGS, r.left, r.top, r.width, r.height, f.hwnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (h != nullptr) {
            SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(f)), FALSE);
            if (c.kind == Kind::Edit) {
                SendMessageW(h, EM_SETLIMITTEXT, 0, 0);  // the platform's maximum
                CentreEditLine(h);
            }
            if (c.checked) SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
            // Windows (Vista and later; Wine from 9) has an unchecked option
            // button report BN_CLICKED when it gets the focus, so Tab would
            // select it. Older versions do not know the message and ignore
            // it; GiveFocus covers them.
            if (c.kind == Kind::OptionButton) SendMessageW(h, BM_SETDONTCLICK, TRUE, 0);
        }
    }
    if (h == nullptr) return false;
    f.controls[i] = h;
    ServeAccessibleText(h, c);  // without it, read as the platform reads it
    // First in the list on top, each next one directly beneath the one before.
    SetWindowPos(h, i == 0 ? HWND_TOP : f.controls[i - 1], 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (c.kind == Kind::Timer && c.period > 0 &&
        SetTimer(f.hwnd, kFirstTimerId + i, UINT(c.period), nullptr) == 0)
        return false;
    return true;
}

void ShowControl(const WindowDesc& d, std::size_t i) { ShowWindow(Form(d.id).controls[i], SW_SHOWNA); }

void DestroyFormWindow(WindowId w) {
    if (Form(w).hwnd != nullptr) DestroyWindow(Form(w).hwnd);
    Form(w) = FormWindow{};
}

void ShowFormWindow(WindowId w) {
    ShowWindow(Form(w).hwnd, SW_SHOWNORMAL);
    UpdateWindow(Form(w).hwnd);
}

const BuildOps kBuildOps = {
    .isOpen = IsOpen,
    .isMinimised = IsMinimised,
    .restore = Restore,
    .activate = Activate,
    .createWindow = CreateFormWindow,
    .createControl = CreateControl,
    .showControl = ShowControl,
    .destroyWindow = DestroyFormWindow,
    .showWindow = ShowFormWindow,
};

}  // namespace

FormWindow& Form(WindowId w) { return forms[static_cast<int>(w)]; }

bool RegisterFormClass(HINSTANCE inst) {
    instance = inst;
    ReadContrastTheme();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = GuardedWindowProc<FormProc>;
    wc.hInstance = inst;
    // No class icons: each window sets its own for its DPI (SetIcons).
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    return RegisterClassExW(&wc) != 0;
}

bool LoadWindow(WindowId w) { return LoadWindowWith(kBuildOps, w); }
