// A form window's messages: each one becomes an event for the shell or a
// small named step (colours, focus, background, a new scale), and the loop
// that dispatches them.
#include "app/form_win32.h"

#include "app/contrast_win32.h"
#include "app/controls/picture_button_win32.h"
#include "app/dpi.h"
#include "app/dpi_win32.h"
#include "app/pictures/background_win32.h"
#include "app/runtime_win32.h"
#include "app/shell.h"

namespace {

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

// The form window that a key message of one of its controls belongs to.
FormWindow* KeyboardTarget(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR) return nullptr;
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (root == nullptr) return nullptr;
    for (int w = 0; w < kWindowCount; ++w)
        if (Form(WindowId(w)).hwnd == root) return &Form(WindowId(w));
    return nullptr;
}

}  // namespace

LRESULT FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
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

int RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (FormWindow* f = KeyboardTarget(msg); f != nullptr && HandleFormKeyboard(*f, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}
