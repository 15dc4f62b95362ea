/*
 * Drives the tool's windows from the test program for end-to-end checks. Launch starts the tool,
 * suspended when a hook from the library beside the test program must go in first, and finds its
 * main window by process id and title. Close posts WM_CLOSE and terminates what stays, and a
 * kill-on-close job ends the tool with this program. Controls are read and changed through
 * SendMessageTimeout, so a hung tool yields zeros instead of blocking. Input goes through
 * SendInput, and every wait pumps this thread's own messages for a span scaled by an environment
 * factor. Clipboard blocks are placed under a hidden owner window that a detached thread keeps
 * pumping.
 */
#include "tests/e2e/driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace e2e {

// The caption the tool's main window must carry; Launch and Close find that window by this exact
// text together with the process id.
const wchar_t kMainTitle[] = L"Velmaro彩色聊天字体生成";

namespace {

// Cross-process messages: the tool answers within this, or it is hung.
constexpr UINT kAnswerMs = 5000;

std::wstring toolPath;

// The timeout together with SMTO_ABORTIFHUNG means a hung tool costs this thread at most
// kAnswerMs. Any failure returns 0 and reports false through ok, which is how callers tell a real
// answer of 0 from no answer at all.
LRESULT Ask(HWND hwnd, UINT msg, WPARAM w, LPARAM l, bool* ok = nullptr) {
    DWORD_PTR result = 0;
    const bool answered = SendMessageTimeoutW(hwnd, msg, w, l, SMTO_ABORTIFHUNG, kAnswerMs, &result) != 0;
    if (ok) *ok = answered;
    return answered ? LRESULT(result) : 0;
}

// Dispatches every message already queued for the calling thread without blocking, so windows that
// thread owns keep answering cross-process requests while it waits.
void PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The function-local static registers the class on the first call only. A failed registration
// gives 0, and 0 is then returned for the rest of the process.
ATOM PlainClass() {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = L"VelmaroE2EWindow";
        return RegisterClassW(&wc);
    }();
    return atom;
}

// Makes an unowned top-level window; r is in screen coordinates, and the width and height are
// taken from right-left and bottom-top.
HWND CreatePlain(DWORD exStyle, DWORD style, const RECT& r) {
    return CreateWindowExW(exStyle, MAKEINTATOM(PlainClass()), L"e2e", style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Owns what the test places on the clipboard, for the life of the process, on
// a thread that always pumps: EmptyClipboard in another program sends the
// owner a message and waits for it.
class ClipboardOwner {
public:
    // The owner is built on first use, and later calls return the same window. If the thread has
    // not made it within the constructor's 5-second wait, the handle may still be null.
    static HWND Window() {
        static ClipboardOwner owner;
        return owner.hwnd_;
    }

private:
    // The manual-reset event lets the constructor return only once the thread has stored hwnd_.
    // The detached thread then pumps that window's messages for the rest of the process.
    ClipboardOwner() {
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread([this, ready] {
            hwnd_ = CreatePlain(WS_EX_TOOLWINDOW, WS_POPUP, RECT{0, 0, 1, 1});
            SetEvent(ready);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        }).detach();
        WaitForSingleObject(ready, 5000);
        CloseHandle(ready);
    }
    HWND hwnd_ = nullptr;
};

// Retries OpenClipboard every 2 ms, because another process may hold it, for a limit stretched by
// Slowness. True means the clipboard is open and the caller must close it.
bool OpenClipboardWithin(HWND owner, Millis limit) {
    return WaitUntil([owner] { return OpenClipboard(owner) != 0; }, limit, 2ms);
}

// One SendInput call for the whole batch, so no other injected input can fall between its events.
void SendInputs(std::vector<INPUT> inputs) {
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Each event carries both the virtual key and its scan code. The navigation keys listed get the
// extended flag, because without it their scan codes would name the number-pad keys.
INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    switch (vk) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        case VK_HOME: case VK_END: case VK_INSERT: case VK_DELETE:
            in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
            break;
        default:
            break;
    }
    if (up) in.ki.dwFlags |= KEYEVENTF_KEYUP;
    return in;
}

}  // namespace

// --- the tool's path -----------------------------------------------------------

void SetToolPath(std::wstring path) {
    // Only a path beginning with a slash counts as a Unix path. The converter is looked up at run
    // time; where kernel32 lacks it, the path is kept as given.
    if (!path.empty() && path[0] == L'/') {
        // Under Wine a Unix path needs its DOS name before CreateProcess takes it.
        using ToDos = LPWSTR(CDECL*)(LPCSTR);
        auto toDos = reinterpret_cast<ToDos>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
        if (toDos) {
            // The length is passed as -1, so the first call measures the UTF-8 size including the
            // NUL and the second call fills the buffer. Only c_str is used afterwards.
            const int n = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
            std::string unix(std::size_t(n), '\0');
            WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, unix.data(), n, nullptr, nullptr);
            // The DOS name comes from the process heap and is freed once copied. If the conversion
            // fails, the Unix path is kept.
            if (LPWSTR dos = toDos(unix.c_str())) {
                path = dos;
                HeapFree(GetProcessHeap(), 0, dos);
            }
        }
    }
    toolPath = std::move(path);
}

// Empty until SetToolPath runs. Launch uses this both as the application name and, quoted, as the
// command line.
const std::wstring& ToolPath() { return toolPath; }

// --- the platform ---------------------------------------------------------------

std::string WineVersion() {
    using GetVersion = const char*(CDECL*)();
    // The function is looked up by name and found only under Wine. Elsewhere the result is an
    // empty string.
    auto get = reinterpret_cast<GetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
    return get ? std::string(get()) : std::string();
}

// atoi reads only the leading digits, so the major number is what stands before the first dot; an
// empty string gives 0, which means not under Wine.
int WineMajor() { return std::atoi(WineVersion().c_str()); }

std::string Utf8(std::wstring_view text) {
    // A zero or negative size from the measuring call, for empty or unconvertible text, gives an
    // empty result.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// --- display scale -------------------------------------------------------------

namespace {

const wchar_t kUserScaleKey[] = L"Control Panel\\Desktop";
const wchar_t kMachineScaleKey[] = L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts";

// Creates the key if it is absent and writes LogPixels as a DWORD. The key is closed whether or
// not the write succeeded.
bool StoreDword(HKEY root, const wchar_t* key, DWORD value) {
    HKEY k = nullptr;
    if (RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) != ERROR_SUCCESS) return false;
    const bool ok = RegSetValueExW(k, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                   sizeof value) == ERROR_SUCCESS;
    RegCloseKey(k);
    return ok;
}

}  // namespace

// Only the user's value is read; when none is stored the base DPI is reported.
int StoredDisplayScale() {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, kUserScaleKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return kBaseDpi;
    return int(value);
}

bool StoreDisplayScale(int dpi) {
    // Both, as the display settings write them: Wine takes the user's value
    // when there is one and the machine's otherwise.
    const bool user = StoreDword(HKEY_CURRENT_USER, kUserScaleKey, DWORD(dpi));
    const bool machine = StoreDword(HKEY_LOCAL_MACHINE, kMachineScaleKey, DWORD(dpi));
    return user && machine;
}

// --- waiting -------------------------------------------------------------------

int Slowness() {
    // Read once per process. An unset variable, a non-number, zero or a negative value all give 1,
    // so waits are never shortened. For example, 3 turns a 5 s wait into 15 s.
    static const int factor = [] {
        const wchar_t* v = _wgetenv(L"VELMARO_E2E_SLOW");
        const int n = v ? _wtoi(v) : 1;
        return n > 1 ? n : 1;
    }();
    return factor;
}

namespace {

// done is checked after pumping and before the deadline test, so a condition that is already true
// returns at once and one that turns true at the deadline still counts. Between checks the thread
// sleeps for up to every, waking early on any message. span is not scaled here.
void Pump(const std::function<bool()>& done, Millis span, Millis every) {
    const auto end = std::chrono::steady_clock::now() + span;
    for (;;) {
        PumpPending();
        if (done()) return;
        if (std::chrono::steady_clock::now() >= end) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(every.count()), QS_ALLINPUT);
    }
}

}  // namespace

// held keeps the last result of done, so the return value says whether the condition held at the
// final check. The limit is multiplied by Slowness.
bool WaitUntil(const std::function<bool()>& done, Millis limit, Millis every) {
    bool held = false;
    Pump([&] { return held = done(); }, limit * Slowness(), every);
    return held;
}

// The condition never holds, so this pumps for exactly span, which is not scaled by Slowness.
void PumpFor(Millis span) {
    Pump([] { return false; }, span, 5ms);
}

// --- windows and controls --------------------------------------------------------

std::wstring ClassOf(HWND hwnd) {
    // Names longer than 255 characters are cut, and a failed call leaves the name empty.
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

// The length is asked first and one extra slot is made for the NUL. The copied count is clamped to
// that length, so text that grew between the two messages is cut, and a hung tool gives an empty
// string.
std::wstring TextOf(HWND hwnd) {
    const LRESULT length = Ask(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(length) + 1, L'\0');
    const LRESULT got = Ask(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::size_t(std::clamp<LRESULT>(got, 0, length)));
    return text;
}

// True only when the control answered and returned nonzero; the system marshals the WM_SETTEXT
// string across processes.
bool SetText(HWND hwnd, const std::wstring& text) {
    bool ok = false;
    const LRESULT r = Ask(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &ok);
    return ok && r != 0;
}

// A hung tool reads as 0, the same value as BST_UNCHECKED.
int CheckOf(HWND hwnd) { return int(Ask(hwnd, BM_GETCHECK, 0, 0)); }

// Success means only that the button answered; BM_SETCHECK's own result is ignored.
bool SetCheck(HWND hwnd, bool on) {
    bool ok = false;
    Ask(hwnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0, &ok);
    return ok;
}

// Maps the window rectangle's two screen corners into the parent's client coordinates. For a
// window without a parent, GetParent gives null and the rectangle stays in screen coordinates.
RECT ClientRectOf(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT ScreenRectOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// The text goes through Ask, so a control of a hung tool is described with empty text.
Control Describe(HWND hwnd) {
    Control c;
    c.hwnd = hwnd;
    c.cls = ClassOf(hwnd);
    c.text = TextOf(hwnd);
    c.rect = ClientRectOf(hwnd);
    c.style = LONG(GetWindowLongPtrW(hwnd, GWL_STYLE));
    c.exStyle = LONG(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    c.visible = IsWindowVisible(hwnd) != 0;
    return c;
}

// Walks only the direct children, from the top of the z-order down.
std::vector<Control> ChildrenOf(HWND parent) {
    std::vector<Control> out;
    for (HWND h = GetWindow(parent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
        out.push_back(Describe(h));
    return out;
}

// Lists every top-level window, topmost first.
std::vector<HWND> TopLevelZOrder() {
    std::vector<HWND> out;
    for (HWND h = GetTopWindow(nullptr); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

// Matches by owning process, visibility and exact title. The captureless lambda converts to a
// function pointer and gets the search state through LPARAM. It returns TRUE every time, so every
// window is visited, and the results follow EnumWindows order.
std::vector<HWND> WindowsOf(DWORD pid, const std::wstring& title) {
    struct Search {
        DWORD pid;
        const std::wstring* title;
        std::vector<HWND> found;
    } search{pid, &title, {}};
    EnumWindows(  // CALLBACK: at 32 bits the callback is stdcall
        [](HWND h, LPARAM p) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(h, &owner);
            if (owner == s->pid && IsWindowVisible(h) && TextOf(h) == *s->title) s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// --- the tool --------------------------------------------------------------------

namespace {

// The rig library lies beside the test program.
HMODULE RigLibrary() {
    // Loaded once. The directory is this executable's path up to its last slash or backslash. A
    // missing library stays null, which makes a hooked Launch fail.
    static const HMODULE library = [] {
        wchar_t path[MAX_PATH] = {};
        const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring dll(path, n);
        dll.resize(dll.find_last_of(L"\\/") + 1);
        return LoadLibraryW((dll + L"windows_rig.dll").c_str());
    }();
    return library;
}

// Every tool this program starts goes into one job that ends them all when
// the job's last handle closes: at this program's exit, and at its death
// too (under emulation a 32-bit test program has died at a failed check),
// where a tool left running would hold CTest's pipe open until its timeout.
void EndWithThisProgram(HANDLE process) {
    // Made once. If the kill-on-close limit cannot be set the handle is dropped, and tools then
    // run untied to this program.
    static const HANDLE job = [] {
        HANDLE j = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (j && !SetInformationJobObject(j, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(j);
            j = nullptr;
        }
        return j;
    }();
    // A failed assignment is ignored, and that tool simply runs outside the job.
    if (job != nullptr) AssignProcessToJobObject(job, process);
}

}  // namespace

std::optional<Tool> Tool::Launch(Millis limit, Rig rig, bool record, int dpi) {
    // Written before every start, 96 included: whatever a run before left in
    // the prefix, a tool starts at the scale its test asks for.
    if (!StoreDisplayScale(dpi)) return std::nullopt;
    // Recording also needs the hook, so it counts as hooked even with Rig::None.
    const bool hooked = record || rig != Rig::None;
    const std::wstring& path = ToolPath();
    // CreateProcessW may write into the command line, so it is passed as the string's mutable
    // buffer.
    std::wstring cmdline = L"\"" + path + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    Tool tool;
    tool.dpi_ = dpi;
    // The process starts suspended, so the hook is in place before the main thread creates any
    // window.
    const DWORD flags = hooked ? CREATE_SUSPENDED : 0;
    if (!CreateProcessW(path.c_str(), cmdline.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &si,
                        &tool.pi_))
        return std::nullopt;
    tool.pid_ = tool.pi_.dwProcessId;
    EndWithThisProgram(tool.pi_.hProcess);
    if (hooked) {
        HMODULE library = RigLibrary();
        auto proc = library ? reinterpret_cast<HOOKPROC>(
                                  reinterpret_cast<void*>(GetProcAddress(library, RigHookName(rig))))
                            : nullptr;
        // The hook is thread-specific, on the tool's first thread, with the library mapped into
        // the tool for the hook procedure. An unknown rig name or a missing library leaves rig_
        // null.
        tool.rig_ = proc ? SetWindowsHookExW(WH_CALLWNDPROC, proc, library, tool.pi_.dwThreadId) : nullptr;
        // The thread is resumed even after a failed hook, so Close can end the process through the
        // usual path.
        ResumeThread(tool.pi_.hThread);
        if (tool.rig_ == nullptr) return std::nullopt;  // the destructor ends the process
    }
    const bool up = WaitUntil(
        [&] {
            // Finding no window ends the poll only when the process has exited; main_ then stays
            // null, so Launch fails at once instead of waiting out the limit.
            auto found = WindowsOf(tool.pid_, kMainTitle);
            if (found.empty()) return WaitForSingleObject(tool.pi_.hProcess, 0) == WAIT_OBJECT_0;
            tool.main_ = found.front();
            return true;
        },
        limit, 10ms);
    if (!up || tool.main_ == nullptr) return std::nullopt;  // the destructor ends the process
    // The thread that owns the main window, which Focus queries.
    tool.tid_ = GetWindowThreadProcessId(tool.main_, nullptr);
    return tool;
}

// Delegates to move assignment, which first closes whatever this object held.
Tool::Tool(Tool&& other) noexcept { *this = std::move(other); }

// Every member is taken and reset in the source, so the moved-from Tool's destructor finds no hook
// or process and leaves the tool running.
Tool& Tool::operator=(Tool&& other) noexcept {
    if (this != &other) {
        Close();
        pi_ = std::exchange(other.pi_, PROCESS_INFORMATION{});
        rig_ = std::exchange(other.rig_, nullptr);
        main_ = std::exchange(other.main_, nullptr);
        pid_ = std::exchange(other.pid_, 0);
        tid_ = std::exchange(other.tid_, 0);
        dpi_ = std::exchange(other.dpi_, kBaseDpi);
    }
    return *this;
}

Tool::~Tool() { Close(); }

// The hook is removed first, and the rest runs only while a process is held. A second call returns
// early because pi_ is cleared at the end.
void Tool::Close() {
    if (rig_ != nullptr) UnhookWindowsHookEx(std::exchange(rig_, nullptr));
    if (pi_.hProcess == nullptr) return;
    // Programs that start later, this test program's next run among them,
    // start at 100 % again.
    if (std::exchange(dpi_, kBaseDpi) != kBaseDpi) StoreDisplayScale(kBaseDpi);
    if (Running()) {
        for (HWND h : WindowsOf(pid_, kMainTitle)) PostMessageW(h, WM_CLOSE, 0, 0);
        if (!WaitExit(5s)) TerminateProcess(pi_.hProcess, 1);
        // Waits again after termination, so the handles close only once the process is gone or 5
        // more seconds have passed.
        WaitForSingleObject(pi_.hProcess, 5000);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
    pi_ = PROCESS_INFORMATION{};
}

// False both when no process is held and when it has exited.
bool Tool::Running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

// The limit is scaled by Slowness. nullopt means either a timeout or an exit code that could not
// be read.
std::optional<DWORD> Tool::WaitExit(Millis limit) const {
    if (!WaitUntil([&] { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0; }, limit, 10ms))
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(pi_.hProcess, &code)) return std::nullopt;
    return code;
}

// Returns the first control, in the order Children gives, whose class matches without regard to
// case and whose text matches exactly.
HWND Tool::Find(const std::wstring& cls, const std::wstring& text) const {
    for (const Control& c : Children())
        if (lstrcmpiW(c.cls.c_str(), cls.c_str()) == 0 && c.text == text) return c.hwnd;
    return nullptr;
}

// client is in the same coordinates as the rectangles Children reports. Hidden controls are
// skipped, and the first hit wins.
HWND Tool::FindAt(const std::wstring& cls, POINT client) const {
    for (const Control& c : Children())
        if (c.visible && lstrcmpiW(c.cls.c_str(), cls.c_str()) == 0 && PtInRect(&c.rect, client)) return c.hwnd;
    return nullptr;
}

// Asks for the focus of the tool's GUI thread, which works across processes without attaching
// input. Null when the query fails or nothing has focus.
HWND Tool::Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(tid_, &info) ? info.hwndFocus : nullptr;
}

bool Tool::BringToFront() const { return Activate(main_); }

// The rig answers the registered message by setting a property on the window, which is read after
// the reply. 0 means the message went unanswered.
UINT WindowDpi(HWND window) {
    bool answered = false;
    Ask(window, RegisterWindowMessageW(kRigAskDpi), 0, 0, &answered);
    return answered ? UINT(reinterpret_cast<UINT_PTR>(GetPropW(window, kRigDpi))) : 0;
}

// Success means only that the message was answered; the DPI that results must be read back with
// WindowDpi.
bool MoveToDpi(HWND window, int dpi) {
    bool answered = false;
    Ask(window, RegisterWindowMessageW(kRigMoveToDpi), WPARAM(dpi), 0, &answered);
    return answered;
}

// Both icon values come from properties the rig sets while answering; with no answer both are left
// at their defaults.
IconSides WindowIcons(HWND window) {
    bool answered = false;
    Ask(window, RegisterWindowMessageW(kRigAskIcons), 0, 0, &answered);
    if (!answered) return {};
    return {int(reinterpret_cast<UINT_PTR>(GetPropW(window, kRigSmallIcon))),
            int(reinterpret_cast<UINT_PTR>(GetPropW(window, kRigBigIcon)))};
}

// The rig is expected to store 2 for on and 1 for off, so a missing property, which reads as 0,
// never matches either.
bool SetContrastTheme(HWND window, bool on) {
    bool answered = false;
    Ask(window, RegisterWindowMessageW(kRigContrast), on ? 1 : 0, 0, &answered);
    return answered && reinterpret_cast<UINT_PTR>(GetPropW(window, kRigContrastTold)) == (on ? 2u : 1u);
}

// Checks only that the rig set its marker property, not the colour itself.
bool SetSysColourInTool(HWND window, int element, COLORREF colour) {
    bool answered = false;
    Ask(window, RegisterWindowMessageW(kRigSysColour), WPARAM(element), LPARAM(colour), &answered);
    return answered && GetPropW(window, kRigSysColourSet) != nullptr;
}

// Retries SetForegroundWindow every 20 ms for up to 3 s (scaled), since the system may refuse the
// earlier tries. True once the window is in the foreground.
bool Activate(HWND window) {
    return WaitUntil(
        [&] {
            if (GetForegroundWindow() == window) return true;
            SetForegroundWindow(window);
            return false;
        },
        3s, 20ms);
}

// --- input -----------------------------------------------------------------------

void ClickAt(POINT screen) {
    // The primary screen size normalises absolute coordinates to the 0..65535 range.
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    // Every event carries the place (normalised, aimed at the middle of the
    // pixel): a pointer motion from the X server between the move and the
    // press must not move the press elsewhere.
    auto at = [&](DWORD flags) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        // For example, x = 100 on a 1920-pixel-wide screen gives (6553600 + 32768) / 1920 = 3430,
        // which maps back to 3430 × 1920 / 65536 ≈ 100.5, inside pixel 100.
        in.mi.dx = LONG((screen.x * 65536LL + 32768) / w);
        in.mi.dy = LONG((screen.y * 65536LL + 32768) / h);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
        return in;
    };
    // A second click on the same spot within the double-click time would be a
    // double-click, which, unlike a click, does not move the focus into an
    // edit box: wait it out as a user would.
    static POINT lastAt{-100, -100};
    // These statics last across calls for the whole process; the starting point is off screen.
    static auto lastWhen = std::chrono::steady_clock::time_point{};
    if (std::abs(screen.x - lastAt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(screen.y - lastAt.y) <= GetSystemMetrics(SM_CYDOUBLECLK)) {
        // The wait ends 50 ms after the double-click time has passed since the last click, and
        // pumping keeps this thread's windows answering meanwhile.
        const auto free = lastWhen + Millis(GetDoubleClickTime() + 50);
        const auto now = std::chrono::steady_clock::now();
        if (now < free) PumpFor(std::chrono::duration_cast<Millis>(free - now));
    }
    SendInputs({at(0), at(MOUSEEVENTF_LEFTDOWN), at(MOUSEEVENTF_LEFTUP)});
    lastAt = screen;
    lastWhen = std::chrono::steady_clock::now();
}

void Click(HWND control) {
    const RECT r = ScreenRectOf(control);
    // Aims at the centre of the window rectangle, which lands on the control unless something
    // covers it.
    ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void ClickClient(HWND parent, POINT client) {
    // client is relative to parent's client area.
    ClientToScreen(parent, &client);
    ClickAt(client);
}

void Key(WORD vk) { SendInputs({KeyInput(vk, false), KeyInput(vk, true)}); }

void KeyWith(WORD modifier, WORD vk) {
    // The modifier goes down first and up last, so the key is seen with it held.
    SendInputs({KeyInput(modifier, false), KeyInput(vk, false), KeyInput(vk, true), KeyInput(modifier, true)});
}

void Type(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t ch : text) {
        for (bool up : {false, true}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = WORD(ch);
            // With KEYEVENTF_UNICODE each UTF-16 unit goes as a packet, whatever the keyboard
            // layout; a surrogate pair is sent as two units in order.
            in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(in);
        }
    }
    SendInputs(std::move(inputs));
}

// --- clipboard -------------------------------------------------------------------

std::optional<ClipboardContent> ReadClipboard(Millis limit) {
    // Opened with no owner window. Each format is filled only when present, so an empty clipboard
    // gives a content with no fields set.
    if (!OpenClipboardWithin(nullptr, limit)) return std::nullopt;
    ClipboardContent content;
    if (IsClipboardFormatAvailable(CF_TEXT)) {
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            if (const auto* p = static_cast<const char*>(GlobalLock(h))) {
                // The copy takes the whole block as GlobalSize reports it, not just up to the
                // first NUL, so the terminating NUL is part of the bytes compared.
                content.text.emplace(p, GlobalSize(h));
                GlobalUnlock(h);
            }
        }
    }
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
                const std::size_t most = GlobalSize(h) / sizeof(wchar_t);
                // Unicode text stops at the first NUL, bounded by the block size.
                content.unicode.emplace(p, std::find(p, p + most, L'\0'));
                GlobalUnlock(h);
            }
        }
    }
    if (IsClipboardFormatAvailable(CF_LOCALE)) {
        if (HANDLE h = GetClipboardData(CF_LOCALE)) {
            if (const auto* p = static_cast<const LCID*>(GlobalLock(h))) {
                content.locale = *p;
                GlobalUnlock(h);
            }
        }
    }
    CloseClipboard();
    return content;
}

namespace {

// One block in one format, placed under the test's own clipboard owner.
bool PutClipboardBlock(UINT format, const void* data, std::size_t size) {
    // Opening under the test's owner window means EmptyClipboard makes that window the owner. The
    // wait is up to 3 s, scaled.
    if (!OpenClipboardWithin(ClipboardOwner::Window(), 3s)) return false;
    bool placed = false;
    if (EmptyClipboard()) {
        if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size)) {
            std::memcpy(GlobalLock(block), data, size);
            GlobalUnlock(block);
            // Once placed, the system owns the block; it is freed here only when placing fails.
            placed = SetClipboardData(format, block) != nullptr;
            if (!placed) GlobalFree(block);
        }
    }
    CloseClipboard();
    return placed;
}

}  // namespace

bool PutClipboardBytes(const std::string& bytes) {
    // size() + 1 takes in the NUL from c_str: "before" becomes a 7-byte block.
    return PutClipboardBlock(CF_TEXT, bytes.c_str(), bytes.size() + 1);
}

bool PutClipboardUnicode(const std::wstring& text) {
    // The byte count includes the NUL: an empty string gives 2 bytes.
    return PutClipboardBlock(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

// The system raises this number with each clipboard change; tests compare it before and after an
// action.
DWORD ClipboardSequence() { return GetClipboardSequenceNumber(); }

// Starts the holding thread and waits up to 5 s for it to report. opened_ is set whether or not
// the open succeeded, so Held can be read after that.
ClipboardHolder::ClipboardHolder(Millis span) {
    opened_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread(&ClipboardHolder::Run, this, span);
    WaitForSingleObject(opened_, 5000);
}

// Release ends the hold early, and join waits for the thread to close the clipboard and destroy
// its window before the events are closed.
ClipboardHolder::~ClipboardHolder() {
    Release();
    if (thread_.joinable()) thread_.join();
    CloseHandle(opened_);
    CloseHandle(release_);
}

void ClipboardHolder::Release() { SetEvent(release_); }

void ClipboardHolder::Run(Millis span) {
    // The window is made on the holding thread, so that thread owns it and answers its messages.
    HWND own = CreatePlain(WS_EX_TOOLWINDOW, WS_POPUP, RECT{0, 0, 1, 1});
    held_ = own != nullptr && OpenClipboardWithin(own, 3s);
    SetEvent(opened_);
    if (held_) {
        // Keep answering messages while holding: OpenClipboard in another
        // program asks the holder before it gives up.
        const auto end = std::chrono::steady_clock::now() + span;
        for (;;) {
            // duration_cast truncates, so less than 1 ms left ends the hold.
            const auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            // Wakes on the release event, on the timeout, or on any message; after a message the
            // queue is drained and the time left is recomputed.
            const DWORD r = MsgWaitForMultipleObjects(1, &release_, FALSE, DWORD(left.count()), QS_ALLINPUT);
            if (r == WAIT_OBJECT_0) break;
            PumpPending();
        }
        CloseClipboard();
    }
    if (own) DestroyWindow(own);
}

// --- screen ----------------------------------------------------------------------

COLORREF ScreenPixel(POINT screen) {
    // Reads a one-pixel rectangle; at(0) throws if the capture failed and returned nothing.
    return ScreenPixels(RECT{screen.x, screen.y, screen.x + 1, screen.y + 1}).at(0);
}

BITMAPINFO TopDownDib(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes row 0 the top, so pixel i sits at row i / w and column i % w.
    bi.bmiHeader.biHeight = -h;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// Copies the area into a 32-bit DIB section and turns each pixel into a COLORREF. An empty
// rectangle or a failed DIB gives an empty vector. For example, the DWORD 0x00FF0080 becomes
// RGB(255, 0, 128).
std::vector<COLORREF> ScreenPixels(const RECT& r) {
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    std::vector<COLORREF> out;
    if (w <= 0 || h <= 0) return out;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    const BITMAPINFO bi = TopDownDib(w, h);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && bits) {
        HGDIOBJ old = SelectObject(mem, dib);
        BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        // Flushes batched GDI calls, so the blit has finished before the bits are read.
        GdiFlush();
        const auto* px = static_cast<const DWORD*>(bits);
        out.reserve(std::size_t(w) * std::size_t(h));
        for (int i = 0; i < w * h; ++i)
            out.push_back(RGB((px[i] >> 16) & 0xFF, (px[i] >> 8) & 0xFF, px[i] & 0xFF));
        SelectObject(mem, old);
    }
    if (dib) DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out;
}

// --- a window of the test ----------------------------------------------------------

OwnWindow::OwnWindow(const RECT& outer, bool topmost) {
    // A topmost window is shown without activation, so it does not take focus from the tool;
    // pumping lets its first messages be handled.
    hwnd_ = CreatePlain(topmost ? WS_EX_TOPMOST : 0, WS_OVERLAPPEDWINDOW, outer);
    if (hwnd_) {
        ShowWindow(hwnd_, topmost ? SW_SHOWNOACTIVATE : SW_SHOW);
        PumpPending();
    }
}

OwnWindow::~OwnWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    // Pumps after destroying, so the destruction messages are handled before the next step.
    PumpPending();
}

}  // namespace e2e
