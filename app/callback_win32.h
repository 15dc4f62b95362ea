#pragma once
// Every way in from Windows to the tool. Window and subclass procedures are
// written as plain functions and handed to Windows through these templates,
// the one place that spells the callback convention; COM methods answer
// through Answer. scripts/check-callbacks, on the compiler's parse of the
// 32-bit build, lists any entry that does neither.
#include <windows.h>
#include <commctrl.h>

#include "app/callback_guard.h"
#include "app/common_controls_win32.h"
#include "app/form.h"

using WindowProcBody = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using SubclassProcBody = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// A message that a key or a mouse button of the user brought, or a
// control's report of one: where it fails, the user hears that it did not
// work. A paint, a timer or a screen reader's question fails silently.
inline void SignalFailureOf(UINT msg) {
    if (msg == WM_COMMAND || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
        (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK))
        SignalFailure();
}

// A message whose handling threw gets the default handling instead.
template <WindowProcBody Body>
LRESULT CALLBACK GuardedWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    return Guarded([&] { return Body(h, msg, wParam, lParam); },
                   [&] {
                       SignalFailureOf(msg);
                       return DefWindowProcW(h, msg, wParam, lParam);
                   });
}

// In a subclass the default is what the control did before it.
template <SubclassProcBody Body>
LRESULT CALLBACK GuardedSubclassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR ref) noexcept {
    return Guarded([&] { return Body(h, msg, wParam, lParam, id, ref); },
                   [&] {
                       SignalFailureOf(msg);
                       return comctl::DefSubclassProc(h, msg, wParam, lParam);
                   });
}

// A COM method's work; what it throws is reported as the lack of memory it
// almost surely is, with the out-parameters cleared.
template <typename Work, typename... Out>
HRESULT Answer(Work&& work, Out*... out) noexcept {
    return Guarded(work, [&] {
        ClearOut(out...);
        return E_OUTOFMEMORY;
    });
}
