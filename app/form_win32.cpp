// The form runtime on Win32: builds windows from their descriptions, turns
// messages into events and gives the handlers their property access.
#include "app/form_win32.h"

#include <commctrl.h>

#include <cstring>
#include <new>

#include "app/accessible_win32.h"
#include "app/contrast_win32.h"
#include "app/controls/picture_button_win32.h"
#include "app/dpi.h"
#include "app/dpi_win32.h"
#include "app/form.h"
#include "app/gbk_win32.h"
#include "app/pictures/background_win32.h"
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

// The tables give text as black on the button face or on white, the look of
// Windows' default colours: that is the system's button text on the face,
// and its window text on the window colour, which a contrast theme sets to
// what the user reads best. The other text colours are the tool's own, kept
// unless a contrast theme is on.
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);

COLORREF TextColourOf(const ControlDesc& c) {
    if (c.fg == kSystem) return GetSysColor(COLOR_WINDOWTEXT);
    if (c.fg == kBlack) return GetSysColor(c.bg == kWhite ? COLOR_WINDOWTEXT : COLOR_BTNTEXT);
    return ContrastThemeOn() ? GetSysColor(COLOR_BTNTEXT) : c.fg;
}

int BackgroundOf(Colour bg) { return bg == kWhite ? COLOR_WINDOW : COLOR_BTNFACE; }

// The control of that unit name, with its description, in an open window.
struct FoundControl {
    HWND hwnd = nullptr;
    const ControlDesc* desc = nullptr;
};

FoundControl FindUnit(WindowId w, const char* unit) {
    const FormWindow& f = Form(w);
    if (f.hwnd == nullptr) return {};
    for (std::size_t i = 0; i < f.desc->count; ++i)
        if (std::strcmp(f.desc->controls[i].unit, unit) == 0) return {f.controls[i], &f.desc->controls[i]};
    return {};
}

HWND ControlOf(WindowId w, const char* unit) { return FindUnit(w, unit).hwnd; }

bool ShowsText(HWND h, const std::wstring& text) {
    const int length = GetWindowTextLengthW(h);
    if (length != int(text.size())) return false;
    std::wstring shown(std::size_t(length) + 1, L'\0');
    return GetWindowTextW(h, shown.data(), length + 1) == length && shown.compare(0, text.size(), text) == 0;
}

// --- building ----------------------------------------------------------------

bool IsOpen(WindowId w) { return Form(w).hwnd != nullptr; }
bool IsMinimised(WindowId w) { return IsIconic(Form(w).hwnd) != FALSE; }
void Restore(WindowId w) { ShowWindow(Form(w).hwnd, SW_RESTORE); }

void Activate(WindowId w) {
    HWND hwnd = Form(w).hwnd;
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
}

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

// --- messages ------------------------------------------------------------------

void OnCommand(FormWindow& f, WPARAM wParam, LPARAM lParam) {
    const int index = IndexOf(f, reinterpret_cast<HWND>(lParam));
    // STN_CLICKED shares BN_CLICKED's value: only buttons click.
    if (index < 0 || HIWORD(wParam) != BN_CLICKED) return;
    const ControlDesc& c = f.desc->controls[index];
    if (c.kind == Kind::Label || c.kind == Kind::Timer || c.kind == Kind::Edit) return;
    if (c.kind == Kind::OptionButton) {
        if (f.givingFocus) return;  // the focus notification: keys and clicks select, Tab does not
        if (!EventsHeld()) SelectOption(f, std::size_t(index));
    }
    Deliver(c.onClick);
}

void OnTimer(FormWindow& f, WPARAM id) {
    const std::size_t index = id - kFirstTimerId;
    if (index < f.desc->count && f.desc->controls[index].kind == Kind::Timer)
        Deliver(f.desc->controls[index].onClick);
}

LRESULT OnControlColour(FormWindow& f, HDC dc, HWND control) {
    const int index = IndexOf(f, control);
    const ControlDesc* c = index < 0 ? nullptr : &f.desc->controls[index];
    const int bg = BackgroundOf(c ? c->bg : kFace);
    SetTextColor(dc, c ? TextColourOf(*c) : GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(bg));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(bg));
}

// The colours changed, or a contrast theme came or went (each window hears
// of it): every control drawn again in the colours of now, the edit boxes'
// bands in their frames too.
void OnColoursChanged(FormWindow& f, bool coloursChanged) {
    ReadContrastTheme();
    if (coloursChanged)  // the common controls keep brushes of their own
        for (std::size_t i = 0; i < f.desc->count; ++i)
            if (f.controls[i] != nullptr) SendMessageW(f.controls[i], WM_SYSCOLORCHANGE, 0, 0);
    RedrawWindow(f.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void OnActivate(FormWindow& f, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(f.hwnd, focus)) f.lastFocus = focus;
        return;
    }
    if (HIWORD(wParam) != 0) return;  // minimised: the focus waits for the restore
    HWND target = f.lastFocus != nullptr && IsWindow(f.lastFocus) ? f.lastFocus : FirstTabStop(f);
    if (target != nullptr) GiveFocus(f, target);
}

bool OnEraseBackground(FormWindow& f, HDC dc) {
    if (f.desc->background == Picture::None) return false;
    RECT client;
    GetClientRect(f.hwnd, &client);
    PaintBackground(dc, client, f.desc->background, f.dpi);
    return true;
}

// The window moved to a monitor of another scale, or the scale changed: the
// same table laid out again at the new DPI. The controls stay, and with them
// their texts, checks, selection and focus.
void OnDpiChanged(FormWindow& f, int dpi, const RECT& suggested) {
    const HFONT old = f.font;
    f.dpi = dpi;
    f.font = CreateGuiFont(dpi);
    for (std::size_t i = 0; i < f.desc->count; ++i) {
        HWND h = f.controls[i];
        if (h == nullptr) continue;  // still being built
        const Rect r = Scaled(f.desc->controls[i].rect, dpi);
        SetWindowPos(h, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
        if (f.desc->controls[i].kind == Kind::PictureButton)
            SetPictureButtonDpi(h, dpi);
        else
            SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(f)), TRUE);
    }
    SetWindowPos(f.hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    FitClientArea(f, false);
    SetIcons(f);
    if (old != nullptr) DeleteObject(old);
    InvalidateRect(f.hwnd, nullptr, TRUE);
}

void OnDestroyed(WindowId w) {
    Form(w) = FormWindow{};
    if (WindowDestroyed(w)) PostQuitMessage(0);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        // Known before CreateWindowExW returns: a window that opens on a
        // monitor of another scale hears of it while it is being created.
        reinterpret_cast<FormWindow*>(cs->lpCreateParams)->hwnd = hwnd;
    }
    auto* f = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (f == nullptr || f->desc == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_COMMAND:
            OnCommand(*f, wParam, lParam);
            return 0;
        case WM_TIMER:
            OnTimer(*f, wParam);
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            return OnControlColour(*f, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_DRAWITEM:
            if (DrawPictureButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_ERASEBKGND:
            if (OnEraseBackground(*f, reinterpret_cast<HDC>(wParam))) return 1;
            break;
        case WM_ACTIVATE:
            OnActivate(*f, wParam);
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(*f, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SYSCOLORCHANGE:
            OnColoursChanged(*f, true);
            return 0;
        case WM_SETTINGCHANGE:
            if (wParam == SPI_SETHIGHCONTRAST) OnColoursChanged(*f, false);
            break;
        case WM_SETFOCUS:  // e.g. after a restore: hand the focus on to a control
            if (HWND target = f->lastFocus ? f->lastFocus : FirstTabStop(*f)) GiveFocus(*f, target);
            return 0;
        case WM_NCDESTROY: {
            const WindowId w = f->desc->id;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            if (Form(w).hwnd == hwnd) {
                if (f->font != nullptr) DeleteObject(f->font);  // the controls went first
                for (HICON icon : f->icons)
                    if (icon != nullptr) DestroyIcon(icon);
                OnDestroyed(w);
            }
            break;
        }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

FormWindow& Form(WindowId w) { return forms[static_cast<int>(w)]; }

FormWindow* FormOf(HWND hwnd) {
    for (FormWindow& f : forms)
        if (f.hwnd != nullptr && f.hwnd == hwnd) return &f;
    return nullptr;
}

int IndexOf(const FormWindow& f, HWND control) {
    if (control == nullptr) return -1;
    for (std::size_t i = 0; i < f.desc->count; ++i)
        if (f.controls[i] == control) return int(i);
    return -1;
}

bool RegisterFormClass(HINSTANCE inst) {
    instance = inst;
    ReadContrastTheme();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FormProc;
    wc.hInstance = inst;
    // No class icons: each window sets its own for its DPI (SetIcons).
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    return RegisterClassExW(&wc) != 0;
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (HandleFormKeyboard(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}

// --- the handlers' view ----------------------------------------------------------

Text ReadText(WindowId w, const char* unit) {
    HWND h = ControlOf(w, unit);
    if (h == nullptr) return {};
    const int length = GetWindowTextLengthW(h);
    if (length <= 0) return {};
    std::wstring wide(std::size_t(length) + 1, L'\0');
    const int got = GetWindowTextW(h, wide.data(), length + 1);
    return Gbk(wide.data(), got);
}

void WriteText(WindowId w, const char* unit, const Text& text) {
    const FoundControl c = FindUnit(w, unit);
    if (c.hwnd == nullptr) return;
    const std::wstring wide = Wide(text);
    // A caption that already reads so is left alone: rewriting it repaints the
    // control for nothing (the copy button is reset on every tick of its
    // timer). An edit box is always written, as that also moves its caret and
    // selection.
    if (c.desc->kind != Kind::Edit && ShowsText(c.hwnd, wide)) return;
    // An edit control without the memory for the text keeps the one it had
    // and says so; the handler stops there (Deliver).
    if (!SetWindowTextW(c.hwnd, wide.c_str()) && c.desc->kind == Kind::Edit) throw std::bad_alloc();
}

int ReadChecked(WindowId w, const char* unit) {
    HWND h = ControlOf(w, unit);
    return h != nullptr && SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void WriteAlwaysOnTop(WindowId w, int on) {
    if (HWND h = Form(w).hwnd)
        SetWindowPos(h, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool LoadWindow(WindowId w) { return LoadWindowWith(kBuildOps, w); }

void SignalFailure() { MessageBeep(MB_ICONHAND); }
