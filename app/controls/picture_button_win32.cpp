#include "app/controls/picture_button_win32.h"

#include <commctrl.h>

#include <string>

#include "app/callback_win32.h"
#include "app/common_controls_win32.h"
#include "app/contrast_win32.h"
#include "app/controls/picture_button.h"
#include "app/controls/picture_button_look.h"
#include "app/dpi.h"
#include "app/gbk_win32.h"
#include "app/pictures/picture_win32.h"

namespace {

constexpr UINT_PTR kSubclassId = 0x5042;  // "PB"
// Also marks the window as a picture button for WM_DRAWITEM: MinGW's import
// library lacks GetWindowSubclass.
constexpr wchar_t kStateProp[] = L"VelmaroPictureButton";
constexpr int kTipWidth = 400;

// Everything one button owns; attached as the subclass's reference data.
struct ButtonState {
    PictureButtonSettings settings;
    int dpi = kBaseDpi;
    PictureRef picture;  // shared; empty when there is none or it did not decode
    HFONT font = nullptr;
    HWND tooltip = nullptr;
};

void Release(ButtonState* s) {
    if (s->tooltip != nullptr && IsWindow(s->tooltip)) DestroyWindow(s->tooltip);
    if (s->font != nullptr) DeleteObject(s->font);
    delete s;
}

// The button's picture at its DPI for the face colour of now. The one it
// showed is let go only once the new one is there.
void TakePicture(ButtonState* s) {
    s->picture = SharedPicture(s->settings.PicOut, s->dpi, s->settings.TransColorOut);
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
    switch (msg) {
        case WM_LBUTTONDBLCLK:
            // An owner-drawn BUTTON turns the second click of a double click
            // into BN_DOUBLECLICKED without pressing; a push button presses
            // and clicks again, and so do we.
            return comctl::DefSubclassProc(hwnd, WM_LBUTTONDOWN, wParam, lParam);
        case WM_SYSCOLORCHANGE:
            // Scaled pictures keep the face colour exact: a new face wants
            // the picture made for it.
            TakePicture(reinterpret_cast<ButtonState*>(ref));
            break;
        case WM_NCDESTROY:
            RemovePropW(hwnd, kStateProp);
            comctl::RemoveWindowSubclass(hwnd, GuardedSubclassProc<ButtonProc>, kSubclassId);
            Release(reinterpret_cast<ButtonState*>(ref));
            break;
    }
    return comctl::DefSubclassProc(hwnd, msg, wParam, lParam);
}

ButtonState* StateOf(HWND hwnd) {
    return hwnd == nullptr ? nullptr : static_cast<ButtonState*>(GetPropW(hwnd, kStateProp));
}

HFONT CreateCaptionFont(const PictureButtonSettings& s, int dpi) {
    // A negative height asks for the character height, not the cell height.
    // Charset and quality are ours, not the description's.
    return CreateFontW(-Scaled(s.FontHeight, dpi), 0, 0, 0, s.FontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       Wide(s.FontFace).c_str());
}

HWND CreateTooltip(HWND button, HWND parent, const char* hint, int dpi) {
    if (hint == nullptr || *hint == '\0') return nullptr;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(button, GWLP_HINSTANCE));
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               GetAncestor(parent, GA_ROOT), nullptr, instance, nullptr);
    if (tip == nullptr) return nullptr;
    std::wstring text = Wide(hint);
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_SUBCLASS | TTF_IDISHWND;  // the whole button, mouse relayed by the tooltip
    ti.hwnd = parent;
    ti.uId = reinterpret_cast<UINT_PTR>(button);
    ti.lpszText = text.data();
    if (!SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) {
        DestroyWindow(tip);
        return nullptr;
    }
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, Scaled(kTipWidth, dpi));
    return tip;
}

COLORREF Resolved(Colour c, int systemColour) {
    switch (c) {
        case kFace: return GetSysColor(COLOR_BTNFACE);
        case kSystem: return GetSysColor(systemColour);
        case kHighlight: return GetSysColor(COLOR_HIGHLIGHT);
        case kHighlightText: return GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    return c;
}

void DrawCaption(HDC dc, HWND button, const ButtonState& s, COLORREF colour, RECT area) {
    const int length = GetWindowTextLengthW(button);
    if (length <= 0) return;
    std::wstring caption(std::size_t(length) + 1, L'\0');
    caption.resize(std::size_t(GetWindowTextW(button, caption.data(), length + 1)));
    if (caption.empty()) return;

    HGDIOBJ oldFont = SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    const int n = int(caption.size());
    RECT measured = area;
    DrawTextW(dc, caption.data(), n, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (measured.right - measured.left <= area.right - area.left) {
        DrawTextW(dc, caption.data(), n, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    } else {
        // Too wide for one line: wrap, and centre the block ourselves, since
        // DT_VCENTER only works for single lines.
        measured = area;
        DrawTextW(dc, caption.data(), n, &measured,
                  DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        const int spare = (area.bottom - area.top) - (measured.bottom - measured.top);
        if (spare > 0) area.top += spare / 2;
        DrawTextW(dc, caption.data(), n, &area, DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
}

// Lines `width` pixels thick just inside *r, the top and left ones in one
// colour and the bottom and right ones in the other, laid as DrawEdge lays
// them; *r shrinks to what is inside.
void Frame(HDC dc, RECT* r, int width, COLORREF topLeft, COLORREF bottomRight) {
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    for (int i = 0; i < width && r->right > r->left && r->bottom > r->top; ++i) {
        const RECT top = {r->left, r->top, r->right - 1, r->top + 1};
        const RECT left = {r->left, r->top, r->left + 1, r->bottom - 1};
        const RECT right = {r->right - 1, r->top, r->right, r->bottom};
        const RECT bottom = {r->left, r->bottom - 1, r->right, r->bottom};
        SetDCBrushColor(dc, topLeft);
        FillRect(dc, &top, brush);
        FillRect(dc, &left, brush);
        SetDCBrushColor(dc, bottomRight);
        FillRect(dc, &right, brush);
        FillRect(dc, &bottom, brush);
        InflateRect(r, -1, -1);
    }
}

// Paints the whole button with its top-left corner at the DC's origin. The
// picture needs the pixels of a 32-bit DIB; without them it is left out.
void Paint(HDC dc, std::uint32_t* pixels, int w, int h, HWND button, const ButtonState& s,
           const ButtonLook& look) {
    // Every line of the frame is one pixel at 96 DPI and as many more as the
    // scale asks for; the pictures and the caption come at the scale too.
    const int line = Scaled(1, s.dpi);
    const bool contrast = ContrastThemeOn();
    RECT box = {0, 0, w, h};
    if (look.outline) {
        const COLORREF outline = Resolved(OutlineColour(contrast), COLOR_BTNTEXT);
        Frame(dc, &box, line, outline, outline);
    }
    SetDCBrushColor(dc, Resolved(FaceColour(s.settings, look, contrast), COLOR_BTNFACE));
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    if (look.edge == Edge::Flat) {
        RECT frame = box;
        Frame(dc, &frame, line, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    } else if (line == 1) {
        // BF_SOFT puts the highlight outside the light line on the top and
        // left, as an ordinary push button draws its raised edge.
        DrawEdge(dc, &box, EDGE_RAISED, BF_RECT | BF_SOFT);
    } else {
        // DrawEdge knows one pixel only: the same two lines, each thicker.
        RECT edge = box;
        Frame(dc, &edge, line, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        Frame(dc, &edge, line, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }

    const int shift = look.shifted ? Scaled(s.settings.PressShift, s.dpi) : 0;
    const bool hasCaption = GetWindowTextLengthW(button) > 0;
    const int pw = s.picture ? s.picture->width : 0, ph = s.picture ? s.picture->height : 0;
    const ButtonLayout at = LayOutButton(w, h, pw, ph, hasCaption);
    if (pixels != nullptr && pw > 0) {
        GdiFlush();  // GDI may still be writing into the DIB
        Colour transparent = s.settings.TransColorOut;
        if (transparent == kFace || transparent == kSystem) transparent = GetSysColor(COLOR_BTNFACE);
        DrawPictureOpaque(*s.picture, transparent, pixels, w, h, at.pictureLeft + shift,
                          at.pictureTop + shift);
    }
    RECT captionArea = {at.caption.left, at.caption.top, at.caption.left + at.caption.width,
                        at.caption.top + at.caption.height};
    OffsetRect(&captionArea, shift, shift);
    DrawCaption(dc, button, s, Resolved(CaptionColour(s.settings, look, contrast), COLOR_BTNTEXT), captionArea);

    // Drawn whatever ODS_NOFOCUSRECT says: the focused look always has it.
    if (look.focusRect) {
        RECT focus = {0, 0, w, h};
        const int inset = Scaled(kFocusInset, s.dpi);
        InflateRect(&focus, -inset, -inset);
        // The dots are an XOR pattern taken through the DC's text and
        // background colours, which the caption has just changed.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &focus);
    }
}

// The off-screen bitmap and its DC, given back however the paint ends (the
// caption's text can run out of memory half-way).
struct OffScreen {
    HDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    explicit OffScreen(HDC made) : dc(made) {}
    OffScreen(const OffScreen&) = delete;
    OffScreen& operator=(const OffScreen&) = delete;
    ~OffScreen() {
        if (old != nullptr) SelectObject(dc, old);
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (dc != nullptr) DeleteDC(dc);
    }
};

}  // namespace

HWND CreatePictureButton(HWND parent, const ControlDesc& c, int id, const Rect& at, int dpi) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    HWND button = CreateWindowExW(0, WC_BUTTONW, Wide(c.text).c_str(),
                                  WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON | BS_OWNERDRAW,
                                  at.left, at.top, at.width, at.height, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (button == nullptr) return nullptr;

    auto* s = new ButtonState;
    if (c.picture != nullptr) s->settings = *c.picture;
    s->dpi = dpi;
    if (!comctl::SetWindowSubclass(button, GuardedSubclassProc<ButtonProc>, kSubclassId, reinterpret_cast<DWORD_PTR>(s))) {
        delete s;
        DestroyWindow(button);
        return nullptr;
    }
    if (!SetPropW(button, kStateProp, s)) {
        DestroyWindow(button);  // the subclass frees the state
        return nullptr;
    }
    // From here on the state belongs to the button and leaves with it.
    TakePicture(s);  // one that fails is not drawn
    s->font = CreateCaptionFont(s->settings, dpi);
    if (s->font != nullptr) SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), FALSE);
    s->tooltip = CreateTooltip(button, parent, s->settings.ToolTip, dpi);
    return button;
}

void SetPictureButtonDpi(HWND button, int dpi) {
    ButtonState* s = StateOf(button);
    if (s == nullptr || s->dpi == dpi) return;
    s->dpi = dpi;
    TakePicture(s);
    if (HFONT font = CreateCaptionFont(s->settings, dpi)) {
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (s->font != nullptr) DeleteObject(s->font);
        s->font = font;
    }
    if (s->tooltip != nullptr) SendMessageW(s->tooltip, TTM_SETMAXTIPWIDTH, 0, Scaled(kTipWidth, dpi));
    InvalidateRect(button, nullptr, FALSE);
}

bool DrawPictureButton(const DRAWITEMSTRUCT& dis) {
    if (dis.CtlType != ODT_BUTTON) return false;
    const ButtonState* s = StateOf(dis.hwndItem);
    if (s == nullptr) return false;
    const ButtonLook& look = LookOf((dis.itemState & ODS_SELECTED) != 0, (dis.itemState & ODS_FOCUS) != 0);
    const int w = dis.rcItem.right - dis.rcItem.left, h = dis.rcItem.bottom - dis.rcItem.top;
    if (w <= 0 || h <= 0) return true;

    // Drawn off-screen and copied in one blit, so the face never flickers
    // through the picture.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    OffScreen off{CreateCompatibleDC(dis.hDC)};
    off.bitmap = off.dc ? CreateDIBSection(dis.hDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (off.bitmap != nullptr) {
        off.old = SelectObject(off.dc, off.bitmap);
        Paint(off.dc, static_cast<std::uint32_t*>(bits), w, h, dis.hwndItem, *s, look);
        BitBlt(dis.hDC, dis.rcItem.left, dis.rcItem.top, w, h, off.dc, 0, 0, SRCCOPY);
    } else {
        // Out of GDI memory: draw straight on the screen, without the picture.
        POINT origin;
        OffsetViewportOrgEx(dis.hDC, dis.rcItem.left, dis.rcItem.top, &origin);
        Paint(dis.hDC, nullptr, w, h, dis.hwndItem, *s, look);
        SetViewportOrgEx(dis.hDC, origin.x, origin.y, nullptr);
    }
    return true;
}
