// The handlers' view of the controls on Win32: their texts in GBK, check
// states and the keep-on-top placement, found by unit name.
#include <cstring>
#include <new>
#include <string>

#include "app/form.h"
#include "app/form_win32.h"
#include "app/gbk_win32.h"

namespace {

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

}  // namespace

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

void SignalFailure() { MessageBeep(MB_ICONHAND); }
