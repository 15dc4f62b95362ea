// The Windows rig: a hook library that the end-to-end tests load into the
// tool's process to do there what a real Windows does and Wine 8 does not,
// so that a test of the tool's answer to it fails on the same fault as on
// Windows. What it did is left in window properties of the option buttons'
// parent, which the test process reads.
//
// Reproduced: an option (radio) button that gets the focus while unchecked
// sends BN_CLICKED to its parent, from inside its WM_SETFOCUS. Windows Vista
// and later skip this for a button told BM_SETDONTCLICK; Windows XP knows
// no such message.
// Recorded: the requests to show the focus rectangles that a top-level
// window receives. Windows hides them until the keyboard is used and shows
// them on such a request; Wine 8 keeps no such state and always draws them.
// And the option buttons' focus and BN_CLICKED, so that where the platform
// sends the focus click itself (Windows, Wine 10) a test can see it arrive
// with nothing reproduced (RigRecordOnly).
// Display scale: the window's DPI as its own process sees it, and the
// WM_DPICHANGED that Windows sends when a window moves onto a monitor of
// another scale, which Wine, with one monitor, never sends.
// Contrast theme: the flag that Windows sets with a contrast theme and Wine
// cannot, answered to the tool's own question, and the setting change that
// tells its windows.
#include <windows.h>

#include "tests/e2e/windows_rig.h"

namespace {

// --- display scale -----------------------------------------------------------

// The DPI the rig last told a window in WM_DPICHANGED: Wine goes on reporting
// the one the window started at.
constexpr wchar_t kToldDpi[] = L"VelmaroRigToldDpi";

UINT DpiOf(HWND window) {
    if (const auto told = reinterpret_cast<UINT_PTR>(GetPropW(window, kToldDpi))) return UINT(told);
    // Windows 10 1607 and later; looked up so that the rig loads anywhere.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    const auto get = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return get ? get(window) : 96;
}

// The side of the icon a window shows, 0 for none.
UINT_PTR IconSide(HWND window, WPARAM kind) {
    HICON icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0));
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
    BITMAP bm{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return UINT_PTR(bm.bmWidth);
}

// Called for every message sent to the tool's windows.
void OnDisplayRequest(const CWPSTRUCT& m) {
    static const UINT askDpi = RegisterWindowMessageW(kRigAskDpi);
    static const UINT askIcons = RegisterWindowMessageW(kRigAskIcons);
    static const UINT moveToDpi = RegisterWindowMessageW(kRigMoveToDpi);
    if (m.message == askDpi) {
        SetPropW(m.hwnd, kRigDpi, reinterpret_cast<HANDLE>(UINT_PTR(DpiOf(m.hwnd))));
        return;
    }
    if (m.message == askIcons) {
        SetPropW(m.hwnd, kRigSmallIcon, reinterpret_cast<HANDLE>(IconSide(m.hwnd, ICON_SMALL)));
        SetPropW(m.hwnd, kRigBigIcon, reinterpret_cast<HANDLE>(IconSide(m.hwnd, ICON_BIG)));
        return;
    }
    if (m.message != moveToDpi) return;
    const UINT from = DpiOf(m.hwnd);
    const UINT to = UINT(m.wParam);
    RECT r{};
    GetWindowRect(m.hwnd, &r);
    RECT suggested{r.left, r.top, r.left + MulDiv(r.right - r.left, int(to), int(from)),
                   r.top + MulDiv(r.bottom - r.top, int(to), int(from))};
    SetPropW(m.hwnd, kToldDpi, reinterpret_cast<HANDLE>(UINT_PTR(to)));
    SendMessageW(m.hwnd, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
}

// --- contrast theme ------------------------------------------------------------

using SystemParametersInfoFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT);
SystemParametersInfoFn realSystemParametersInfo = nullptr;
bool contrastOn = false;

BOOL WINAPI RigSystemParametersInfoW(UINT action, UINT param, PVOID data, UINT winIni) {
    const BOOL ok = realSystemParametersInfo(action, param, data, winIni);
    if (ok && action == SPI_GETHIGHCONTRAST && data != nullptr) {
        auto* hc = static_cast<HIGHCONTRASTW*>(data);
        hc->dwFlags = contrastOn ? hc->dwFlags | HCF_HIGHCONTRASTON : hc->dwFlags & ~DWORD(HCF_HIGHCONTRASTON);
    }
    return ok;
}

// Points the .exe's import of user32's SystemParametersInfoW at the rig's,
// found by name in its import table.
bool TakeOverContrastQuestion() {
    if (realSystemParametersInfo != nullptr) return true;
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return false;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0; ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), "user32.dll") != 0 || d->OriginalFirstThunk == 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), "SystemParametersInfoW") != 0) continue;
            DWORD old = 0;
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old)) return false;
            realSystemParametersInfo = reinterpret_cast<SystemParametersInfoFn>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(&RigSystemParametersInfoW);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            return true;
        }
    }
    return false;
}

BOOL CALLBACK TellSettingChange(HWND window, LPARAM) {
    SendMessageW(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    return TRUE;
}

void OnContrastRequest(const CWPSTRUCT& m) {
    static const UINT contrast = RegisterWindowMessageW(kRigContrast);
    if (m.message != contrast) return;
    RemovePropW(m.hwnd, kRigContrastTold);
    if (!TakeOverContrastQuestion()) return;
    contrastOn = m.wParam != 0;
    EnumThreadWindows(GetCurrentThreadId(), TellSettingChange, 0);
    SetPropW(m.hwnd, kRigContrastTold, reinterpret_cast<HANDLE>(UINT_PTR(contrastOn ? 2 : 1)));
}

// --- the palette ------------------------------------------------------------------

void OnPaletteRequest(const CWPSTRUCT& m) {
    static const UINT sysColour = RegisterWindowMessageW(kRigSysColour);
    if (m.message != sysColour) return;
    RemovePropW(m.hwnd, kRigSysColourSet);
    const INT element = INT(m.wParam);
    const COLORREF colour = COLORREF(m.lParam);
    if (SetSysColors(1, &element, &colour)) SetPropW(m.hwnd, kRigSysColourSet, reinterpret_cast<HANDLE>(1));
}

// --- the tool's heap -------------------------------------------------------------

UINT_PTR CrtHeapBusyKiB() {
    using GetHeapHandle = intptr_t(__cdecl*)();
    HMODULE crt = GetModuleHandleW(L"msvcrt.dll");
    const auto get = crt ? reinterpret_cast<GetHeapHandle>(reinterpret_cast<void*>(GetProcAddress(crt, "_get_heap_handle")))
                         : nullptr;
    HANDLE heap = get ? reinterpret_cast<HANDLE>(get()) : nullptr;
    if (heap == nullptr || !HeapLock(heap)) return 0;
    PROCESS_HEAP_ENTRY e{};
    ULONGLONG busy = 0;
    while (HeapWalk(heap, &e))
        if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += e.cbData;
    HeapUnlock(heap);
    return UINT_PTR(busy / 1024);
}

void OnHeapRequest(const CWPSTRUCT& m) {
    static const UINT askHeap = RegisterWindowMessageW(kRigAskHeap);
    if (m.message == askHeap) SetPropW(m.hwnd, kRigHeapKiB, reinterpret_cast<HANDLE>(CrtHeapBusyKiB()));
}

// --- option buttons and focus cues -------------------------------------------

constexpr wchar_t kDontClick[] = L"VelmaroRigDontClick";

bool IsOptionButton(HWND h) {
    wchar_t cls[16] = {};
    if (GetClassNameW(h, cls, 16) == 0 || lstrcmpiW(cls, L"Button") != 0) return false;
    const LONG_PTR type = GetWindowLongPtrW(h, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void Count(HWND window, const wchar_t* name) {
    const auto n = reinterpret_cast<UINT_PTR>(GetPropW(window, name));
    SetPropW(window, name, reinterpret_cast<HANDLE>(n + 1));
}

enum class Flavour { RecordOnly, Vista, Xp };

void OnFocus(HWND button, Flavour flavour) {
    if (!IsOptionButton(button)) return;
    HWND parent = GetParent(button);
    Count(parent, kRigOptionFocus);
    if (flavour == Flavour::RecordOnly) return;
    const bool knowsDontClick = flavour == Flavour::Vista;
    if (SendMessageW(button, BM_GETCHECK, 0, 0) != BST_UNCHECKED) return;
    if (knowsDontClick && GetPropW(button, kDontClick) != nullptr) return;
    Count(parent, kRigFocusClicks);
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// WH_CALLWNDPROC: called inside the sending of each message, before the
// window procedure, so the click arrives where Windows sends it: within the
// SetFocus call that moved the focus.
LRESULT Hook(int code, WPARAM wParam, LPARAM lParam, Flavour flavour) {
    if (code == HC_ACTION) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
        OnDisplayRequest(*m);
        OnContrastRequest(*m);
        OnPaletteRequest(*m);
        OnHeapRequest(*m);
        if (m->message == WM_CHANGEUISTATE && LOWORD(m->wParam) == UIS_CLEAR &&
            (HIWORD(m->wParam) & UISF_HIDEFOCUS) != 0 && (GetWindowLongPtrW(m->hwnd, GWL_STYLE) & WS_CHILD) == 0) {
            Count(m->hwnd, kRigShowFocusCues);
        } else if (m->message == WM_SETFOCUS) {
            OnFocus(m->hwnd, flavour);
        } else if (m->message == WM_COMMAND && HIWORD(m->wParam) == BN_CLICKED &&
                   IsOptionButton(reinterpret_cast<HWND>(m->lParam))) {
            Count(m->hwnd, kRigOptionClicks);
        } else if (m->message == BM_SETDONTCLICK && flavour == Flavour::Vista && IsOptionButton(m->hwnd)) {
            if (m->wParam)
                SetPropW(m->hwnd, kDontClick, reinterpret_cast<HANDLE>(1));
            else
                RemovePropW(m->hwnd, kDontClick);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK RigWindowsVista(int code, WPARAM wParam, LPARAM lParam) {
    return Hook(code, wParam, lParam, Flavour::Vista);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK RigWindowsXp(int code, WPARAM wParam, LPARAM lParam) {
    return Hook(code, wParam, lParam, Flavour::Xp);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK RigRecordOnly(int code, WPARAM wParam, LPARAM lParam) {
    return Hook(code, wParam, lParam, Flavour::RecordOnly);
}
