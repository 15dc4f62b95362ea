// Drives the real velmaro-chat.exe from outside, as a user would: starts it,
// finds its windows and controls by what is seen on the screen (class, text,
// place), sends real mouse and keyboard input, reads the clipboard and the
// screen. Every wait polls a condition with a bound; none sleeps blindly.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/windows_rig.h"

namespace e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// The .exe under test: --exe=PATH on the command line or VELMARO_CHAT_EXE.
// A Unix path (as CMake passes it under Wine) is turned into a DOS path.
void SetToolPath(std::wstring path);
const std::wstring& ToolPath();

// The Wine the test program runs on, as it names itself ("10.0"); empty on
// Windows. Some tests depend on what one Wine does natively and another not.
std::string WineVersion();
// Its major version: 0 on Windows.
int WineMajor();

// Text as UTF-8, for failure messages that show Chinese as it reads.
std::string Utf8(std::wstring_view text);

// Wine's own DLL load order for one program, by its file name, for as long
// as this object lives: `order` ("native,builtin", or "" for not at all)
// for each DLL named. Windows has no such key and ignores it. (The
// environment's WINEDLLOVERRIDES does not reach a process that another
// Windows process starts.)
class WineDllOverrides {
public:
    WineDllOverrides(const std::wstring& program, std::span<const wchar_t* const> dlls, const wchar_t* order);
    ~WineDllOverrides();
    WineDllOverrides(const WineDllOverrides&) = delete;
    WineDllOverrides& operator=(const WineDllOverrides&) = delete;
    bool ok() const { return ok_; }

private:
    std::wstring key_;
    bool ok_ = false;
};

// The display scale a program gets when it starts: LogPixels (96 = 100 %)
// in both places of the registry that Wine reads it from. Each process takes
// it once, at its start, so one Wine prefix serves every scale.
constexpr int kBaseDpi = 96;
int StoredDisplayScale();  // the user's value; 96 when there is none
bool StoreDisplayScale(int dpi);

// How many times slower than a native Wine the tool runs here: the factor
// in VELMARO_E2E_SLOW, else 1. Under user-mode emulation (the 32-bit .exe)
// every first run of a piece of code is translated before it runs.
int Slowness();
// Polls `done` every few ms until it holds or `limit` (times Slowness())
// passes, pumping the calling thread's messages meanwhile so the test's own
// windows stay alive.
bool WaitUntil(const std::function<bool()>& done, Millis limit, Millis every = 5ms);
// Pumps messages for a while: for the few places where time itself is the test.
void PumpFor(Millis span);

struct Control {
    HWND hwnd = nullptr;
    std::wstring cls;
    std::wstring text;
    RECT rect{};  // outer rectangle in the parent's client coordinates
    LONG style = 0;
    LONG exStyle = 0;
    bool visible = false;
};

std::wstring ClassOf(HWND hwnd);
std::wstring TextOf(HWND hwnd);  // WM_GETTEXT, answered by the owning process
bool SetText(HWND hwnd, const std::wstring& text);  // WM_SETTEXT
int CheckOf(HWND hwnd);                              // BM_GETCHECK
bool SetCheck(HWND hwnd, bool on);                   // BM_SETCHECK
RECT ClientRectOf(HWND child);                       // in the parent's client coordinates
Control Describe(HWND hwnd);
// Children in z-order, top first.
std::vector<Control> ChildrenOf(HWND parent);
// Top-level windows in z-order, top first.
std::vector<HWND> TopLevelZOrder();

// One running copy of the tool.
class Tool {
public:
    // Starts the .exe and waits for its visible main window. With a rig, or
    // with `record`, the rig's hook is set on the tool's thread before the
    // tool runs (Rig::None with `record`: it records and reproduces nothing).
    // The tool starts at display scale `dpi`, which the prefix keeps until it
    // closes.
    static std::optional<Tool> Launch(Millis limit = 20s, Rig rig = Rig::None, bool record = false,
                                      int dpi = kBaseDpi);
    Tool(Tool&& other) noexcept;
    Tool& operator=(Tool&& other) noexcept;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;
    ~Tool();  // closes the tool, and ends it if it will not go

    HWND Main() const { return main_; }
    DWORD Pid() const { return pid_; }
    DWORD Thread() const { return tid_; }
    bool Running() const;
    // Exit code once the process has ended within `limit`, else nothing.
    std::optional<DWORD> WaitExit(Millis limit = 10s) const;

    std::vector<Control> Children() const { return ChildrenOf(main_); }
    // The first child (top of the z-order) with that class and text.
    HWND Find(const std::wstring& cls, const std::wstring& text) const;
    // The visible child of that class under a point of the client area.
    HWND FindAt(const std::wstring& cls, POINT client) const;
    // The control holding the keyboard focus in the tool's thread.
    HWND Focus() const;
    // The window holding the mouse capture there, as a press on an edit box
    // takes it until the release.
    HWND Capture() const;
    // Makes the main window the foreground window, so input reaches it.
    bool BringToFront() const;

private:
    Tool() = default;
    void Close();
    PROCESS_INFORMATION pi_{};
    HHOOK rig_ = nullptr;
    HWND main_ = nullptr;
    DWORD pid_ = 0;
    DWORD tid_ = 0;
    int dpi_ = kBaseDpi;
};

// What the tool's own process reads from GetDpiForWindow for one of its
// windows, asked through the rig (0 without one). Wine 8 answers the same
// question from another process with 96 whatever the window's scale.
UINT WindowDpi(HWND window);
// Has the rig send `window` WM_DPICHANGED as Windows does when the window
// moves onto a monitor of scale `dpi`; false if the rig did not answer.
bool MoveToDpi(HWND window, int dpi);

// The sides of the small and the big icon a window of the tool shows, as
// its own process reads them, through the rig ({0, 0} without one).
struct IconSides {
    int small = 0, big = 0;
};
IconSides WindowIcons(HWND window);

// Has the rig answer the tool's question whether a contrast theme is on with
// `on` and tell its windows the setting changed; false if the rig did not.
bool SetContrastTheme(HWND window, bool on);

// Has the rig set one system colour inside the tool (SetSysColors there, so
// the tool hears WM_SYSCOLORCHANGE and reads the new colour); false if it
// did not. The palette is the session's: put it back after.
bool SetSysColourInTool(HWND window, int element, COLORREF colour);

// Makes any top-level window the foreground window, so input reaches it.
bool Activate(HWND window);

extern const wchar_t kMainTitle[];
// Visible top-level windows of a process with that title.
std::vector<HWND> WindowsOf(DWORD pid, const std::wstring& title);

// Real input, through SendInput. The target window must be in front.
void ClickAt(POINT screen);
void Click(HWND control);                         // at its centre
void ClickClient(HWND parent, POINT client);      // at a point of a window's client area
void Key(WORD vk);
void KeyWith(WORD modifier, WORD vk);             // e.g. Shift+Tab
void Type(const std::wstring& text);              // as Unicode characters

// Clipboard, read and written by the test process.
struct ClipboardContent {
    std::optional<std::string> text;      // CF_TEXT, the whole block: bytes and NUL
    std::optional<std::wstring> unicode;  // CF_UNICODETEXT up to its NUL
    std::optional<LCID> locale;           // CF_LOCALE
};
// Opens the clipboard (retrying while another holds it) and reads it.
std::optional<ClipboardContent> ReadClipboard(Millis limit = 3s);
// Places `bytes` as CF_TEXT (a NUL is added) under a window of our own.
bool PutClipboardBytes(const std::string& bytes);
// Places `text` as CF_UNICODETEXT (a NUL is added) under a window of our own.
bool PutClipboardUnicode(const std::wstring& text);
DWORD ClipboardSequence();

// Holds the clipboard open with a window of its own, on its own thread that
// keeps pumping messages, until Release() or the end of `span`.
class ClipboardHolder {
public:
    explicit ClipboardHolder(Millis span);
    ~ClipboardHolder();
    bool Held() const { return held_; }  // the clipboard was opened
    void Release();

private:
    void Run(Millis span);
    HANDLE opened_ = nullptr;
    HANDLE release_ = nullptr;
    bool held_ = false;
    std::thread thread_;
};

// The header of a 32-bit DIB of w × h whose rows run top-down.
BITMAPINFO TopDownDib(int w, int h);

// The screen, as shown: one pixel, or a rectangle of pixels as COLORREFs.
COLORREF ScreenPixel(POINT screen);
std::vector<COLORREF> ScreenPixels(const RECT& screen);
RECT ScreenRectOf(HWND hwnd);

// A plain top-level window of the test process (for activation and z-order
// checks). Its messages are pumped by WaitUntil on the creating thread.
class OwnWindow {
public:
    OwnWindow(const RECT& outer, bool topmost);
    ~OwnWindow();
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;
    HWND Handle() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

}  // namespace e2e
