// One running copy of the tool, and what its own process answers through
// the rig.
#include <utility>

#include "tests/e2e/driver_internal.h"

namespace e2e {

const wchar_t kMainTitle[] = L"Velmaro彩色聊天字体生成";

namespace {

// The rig library lies beside the test program.
HMODULE RigLibrary() {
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
    if (job != nullptr) AssignProcessToJobObject(job, process);
}

}  // namespace

std::optional<Tool> Tool::Launch(Millis limit, Rig rig, bool record, int dpi) {
    // Written before every start, 96 included: whatever a run before left in
    // the prefix, a tool starts at the scale its test asks for.
    if (!StoreDisplayScale(dpi)) return std::nullopt;
    const bool hooked = record || rig != Rig::None;
    const std::wstring& path = ToolPath();
    std::wstring cmdline = L"\"" + path + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    Tool tool;
    tool.dpi_ = dpi;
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
        tool.rig_ = proc ? SetWindowsHookExW(WH_CALLWNDPROC, proc, library, tool.pi_.dwThreadId) : nullptr;
        ResumeThread(tool.pi_.hThread);
        if (tool.rig_ == nullptr) return std::nullopt;  // the destructor ends the process
    }
    const bool up = WaitUntil(
        [&] {
            auto found = WindowsOf(tool.pid_, kMainTitle);
            if (found.empty()) return WaitForSingleObject(tool.pi_.hProcess, 0) == WAIT_OBJECT_0;
            tool.main_ = found.front();
            return true;
        },
        limit, 10ms);
    if (!up || tool.main_ == nullptr) return std::nullopt;  // the destructor ends the process
    tool.tid_ = GetWindowThreadProcessId(tool.main_, nullptr);
    return tool;
}

Tool::Tool(Tool&& other) noexcept { *this = std::move(other); }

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

void Tool::Close() {
    if (rig_ != nullptr) UnhookWindowsHookEx(std::exchange(rig_, nullptr));
    if (pi_.hProcess == nullptr) return;
    // Programs that start later, this test program's next run among them,
    // start at 100 % again.
    if (std::exchange(dpi_, kBaseDpi) != kBaseDpi) StoreDisplayScale(kBaseDpi);
    if (Running()) {
        for (HWND h : WindowsOf(pid_, kMainTitle)) PostMessageW(h, WM_CLOSE, 0, 0);
        if (!WaitExit(5s)) TerminateProcess(pi_.hProcess, 1);
        WaitForSingleObject(pi_.hProcess, 5000);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
    pi_ = PROCESS_INFORMATION{};
}

bool Tool::Running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Tool::WaitExit(Millis limit) const {
    if (!WaitUntil([&] { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0; }, limit, 10ms))
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(pi_.hProcess, &code)) return std::nullopt;
    return code;
}

HWND Tool::Find(const std::wstring& cls, const std::wstring& text) const {
    for (const Control& c : Children())
        if (lstrcmpiW(c.cls.c_str(), cls.c_str()) == 0 && c.text == text) return c.hwnd;
    return nullptr;
}

HWND Tool::FindAt(const std::wstring& cls, POINT client) const {
    for (const Control& c : Children())
        if (c.visible && lstrcmpiW(c.cls.c_str(), cls.c_str()) == 0 && PtInRect(&c.rect, client)) return c.hwnd;
    return nullptr;
}

HWND Tool::Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(tid_, &info) ? info.hwndFocus : nullptr;
}

HWND Tool::Capture() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(tid_, &info) ? info.hwndCapture : nullptr;
}

bool Tool::BringToFront() const { return Activate(main_); }

UINT WindowDpi(HWND window) {
    bool answered = false;
    Ask(window, RegisterWindowMessageW(kRigAskDpi), 0, 0, &answered);
    return answered ? UINT(reinterpret_cast<UINT_PTR>(GetPropW(window, kRigDpi))) : 0;
}

bool MoveToDpi(HWND window, int dpi) {
    bool answered = false;
    Ask(window, RegisterWindowMessageW(kRigMoveToDpi), WPARAM(dpi), 0, &answered);
    return answered;
}

IconSides WindowIcons(HWND window) {
    bool answered = false;
    Ask(window, RegisterWindowMessageW(kRigAskIcons), 0, 0, &answered);
    if (!answered) return {};
    return {int(reinterpret_cast<UINT_PTR>(GetPropW(window, kRigSmallIcon))),
            int(reinterpret_cast<UINT_PTR>(GetPropW(window, kRigBigIcon)))};
}

bool SetContrastTheme(HWND window, bool on) {
    bool answered = false;
    Ask(window, RegisterWindowMessageW(kRigContrast), on ? 1 : 0, 0, &answered);
    return answered && reinterpret_cast<UINT_PTR>(GetPropW(window, kRigContrastTold)) == (on ? 2u : 1u);
}

bool SetSysColourInTool(HWND window, int element, COLORREF colour) {
    bool answered = false;
    Ask(window, RegisterWindowMessageW(kRigSysColour), WPARAM(element), LPARAM(colour), &answered);
    return answered && GetPropW(window, kRigSysColourSet) != nullptr;
}

bool Activate(HWND window) {
    return WaitUntil(
        [&] {
            if (GetForegroundWindow() == window) return true;
            SetForegroundWindow(window);
            return false;
        },
        3s, 20ms);
}

}  // namespace e2e
