#pragma once
// The runtime's record of the tool's open windows, shared by its Win32 files.
#include <windows.h>

#include <cstddef>

#include "app/description.h"

constexpr int kFirstControlId = 100;  // control ids are kFirstControlId + stored index
constexpr UINT_PTR kFirstTimerId = 1;  // timer ids are kFirstTimerId + stored index

struct FormWindow {
    const WindowDesc* desc = nullptr;
    HWND hwnd = nullptr;
    HWND controls[kMaxControls] = {};
    HWND lastFocus = nullptr;  // given back when the window is activated again
    bool givingFocus = false;  // the runtime itself is moving the focus (GiveFocus)
    int dpi = 96;              // the scale the window is laid out for
    HFONT font = nullptr;      // the default GUI font at that scale; null: the stock one
    HICON icons[2] = {};       // title bar (small) and taskbar (big) at that scale; ours to destroy
};

FormWindow& Form(WindowId w);

// Index of a control in its window's stored order, or -1.
inline int IndexOf(const FormWindow& f, HWND control) {
    if (control == nullptr) return -1;
    for (std::size_t i = 0; i < f.desc->count; ++i)
        if (f.controls[i] == control) return int(i);
    return -1;
}

// Every form window's messages (form_messages_win32.cpp), registered
// through GuardedWindowProc.
LRESULT FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A window laid out at its scale, when it is built and again when its scale
// changes: the controls' font, the outer size that gives the controls their
// room (centred on the primary screen if asked), and the icons.
HFONT FontOf(const FormWindow& f);
void FitClientArea(const FormWindow& f, bool centre);
void SetIcons(FormWindow& f);

// Focus: the first control of the Tab order, and moving along it.
HWND FirstTabStop(const FormWindow& f);
// Every focus change the runtime makes goes through here. Windows has an
// unchecked option button report BN_CLICKED when it gets the focus; one that
// arrives meanwhile is that notification, not the user's choice.
void GiveFocus(FormWindow& f, HWND target);
void SelectOption(FormWindow& f, std::size_t index);

// Keyboard rules of every form window, for a key-down or character message
// of one of its controls; true when the message was consumed.
bool HandleFormKeyboard(FormWindow& f, const MSG& msg);

// Edit boxes keep their one text line centred vertically.
void CentreEditLine(HWND edit);
