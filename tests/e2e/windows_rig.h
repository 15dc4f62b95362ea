// The Windows rig (windows_rig_dll.cpp): behaviour of a real Windows that
// Wine 8 lacks, reproduced inside the tool's process by a hook that the
// test process sets before the tool runs (Tool::Launch).
#pragma once

#include <windows.h>

namespace e2e {

enum class Rig {
    // Nothing reproduced: the platform acts as itself. Launched with
    // `record`, the rig library still records what it sees (below).
    None,
    // An unchecked option button that gets the focus sends BN_CLICKED,
    // unless it was told BM_SETDONTCLICK; requests to show the focus
    // rectangles are counted. Windows Vista and later.
    WindowsVista,
    // The same, and BM_SETDONTCLICK is unknown: Windows XP.
    WindowsXp,
};

// The hook procedure's name in the rig library.
inline const char* RigHookName(Rig rig) {
    switch (rig) {
        case Rig::WindowsVista: return "RigWindowsVista";
        case Rig::WindowsXp: return "RigWindowsXp";
        case Rig::None: break;
    }
    return "RigRecordOnly";
}

// One of the counts below, as the rig left it on a window of the tool.
inline UINT_PTR RigCount(HWND window, const wchar_t* name) {
    return reinterpret_cast<UINT_PTR>(GetPropW(window, name));
}

}  // namespace e2e

// Window properties the rig keeps as counts. On the option buttons' parent:
// how often an option button got the focus, how many BN_CLICKED the rig
// sent for it, and how many BN_CLICKED of an option button the parent
// received from anyone (the platform, the rig, a real click). On a top-level
// window: the requests to show the focus rectangles (WM_CHANGEUISTATE with
// UIS_CLEAR and UISF_HIDEFOCUS) that it received.
constexpr wchar_t kRigOptionFocus[] = L"VelmaroRigOptionFocus";
constexpr wchar_t kRigFocusClicks[] = L"VelmaroRigFocusClicks";
constexpr wchar_t kRigOptionClicks[] = L"VelmaroRigOptionClicks";
constexpr wchar_t kRigShowFocusCues[] = L"VelmaroRigShowFocusCues";

// Registered messages that every flavour of the rig answers inside the
// tool's thread, sent (not posted) by the test to a top-level window:
//   kRigAskDpi: the rig leaves what GetDpiForWindow tells the tool's own
//     process about that window in the window's property kRigDpi.
//   kRigMoveToDpi, wParam the new DPI: the rig sends the window
//     WM_DPICHANGED as Windows does when it moves onto a monitor of that
//     scale: the new DPI in both words of wParam, and in lParam a suggested
//     outer rectangle with the same top-left corner and the size scaled from
//     the window's DPI (what the rig last told it, else GetDpiForWindow).
constexpr wchar_t kRigAskDpi[] = L"VelmaroRigAskDpi";
constexpr wchar_t kRigDpi[] = L"VelmaroRigDpi";
constexpr wchar_t kRigMoveToDpi[] = L"VelmaroRigMoveToDpi";
//   kRigContrast, wParam 1 or 0: from then on the tool's own question
//     whether a contrast theme is on (SystemParametersInfoW with
//     SPI_GETHIGHCONTRAST, as the .exe imports it) is answered so, and every
//     top-level window of the tool's thread hears WM_SETTINGCHANGE for
//     SPI_SETHIGHCONTRAST, as when the user switches a theme. Wine cannot
//     turn the flag on. The rig leaves 1 (off) or 2 (on) in the window's
//     property kRigContrastTold, or nothing when it could not take over
//     the question.
constexpr wchar_t kRigContrast[] = L"VelmaroRigContrast";
constexpr wchar_t kRigContrastTold[] = L"VelmaroRigContrastTold";
//   kRigSysColour, wParam a COLOR_ element, lParam its new colour: the rig
//     sets it with SetSysColors inside the tool, as when the user picks
//     another palette while the tool runs (the tool's windows hear
//     WM_SYSCOLORCHANGE). Wine keeps each process's colours as read at its
//     start, so another process's SetSysColors is not seen there. The rig
//     leaves 1 in the window's property kRigSysColourSet when it was set.
//     The palette is the session's: whoever changes it puts it back.
constexpr wchar_t kRigSysColour[] = L"VelmaroRigSysColour";
constexpr wchar_t kRigSysColourSet[] = L"VelmaroRigSysColourSet";
//   kRigAskHeap: the rig leaves in the window's property kRigHeapKiB what
//     the tool's own allocations hold, in KiB: the busy blocks of the C
//     runtime's heap (msvcrt's _get_heap_handle), which Wine's own code does
//     not use. For the benchmark's long session.
constexpr wchar_t kRigAskHeap[] = L"VelmaroRigAskHeap";
constexpr wchar_t kRigHeapKiB[] = L"VelmaroRigHeapKiB";
//   kRigAskIcons: the rig leaves the side in pixels of the icons the window
//     shows (WM_GETICON, ICON_SMALL and ICON_BIG), 0 for none, in the
//     window's properties kRigSmallIcon and kRigBigIcon. Wine answers
//     WM_GETICON from another process with nothing.
constexpr wchar_t kRigAskIcons[] = L"VelmaroRigAskIcons";
constexpr wchar_t kRigSmallIcon[] = L"VelmaroRigSmallIcon";
constexpr wchar_t kRigBigIcon[] = L"VelmaroRigBigIcon";
