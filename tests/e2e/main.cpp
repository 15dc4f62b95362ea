// The end-to-end test program: GoogleTest's runner plus the path of the .exe
// under test, given as --exe=PATH or in VELMARO_CHAT_EXE.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/contrast.h"
#include "tests/e2e/driver.h"

namespace {

// The tests read the tool's windows and the screen in pixels at every scale
// the tool runs at. Unaware of scale, this program would be handed both
// scaled to 96 DPI by Windows and by Wine 10 (Wine 8 makes every program
// aware and refuses the call).
void SeeEveryScaleInPixels() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set) set(reinterpret_cast<HANDLE>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
}

// The same command line again in a new process, with the same standard
// handles; its exit code.
int RunAgain() {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    std::wstring cmdline = GetCommandLineW();
    if (!CreateProcessW(nullptr, cmdline.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return 2;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return int(code);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // A run cut short while a tool ran at another scale leaves that scale in
    // the prefix, and this process took it at its start, with its fonts and
    // metrics: it puts 100 % back and runs again as a process that starts at it.
    if (const int left = e2e::StoredDisplayScale(); left != e2e::kBaseDpi) {
        if (!e2e::StoreDisplayScale(e2e::kBaseDpi) || e2e::StoredDisplayScale() != e2e::kBaseDpi) {
            std::fprintf(stderr, "e2e_tests: the display scale is %d DPI and cannot be set back to 96\n", left);
            return 2;
        }
        std::printf("e2e_tests: the display scale was left at %d DPI; set back to 96, starting again\n", left);
        std::fflush(stdout);
        return RunAgain();
    }
    SeeEveryScaleInPixels();
    testing::InitGoogleTest(&argc, argv);
    std::wstring exe;
    if (const wchar_t* env = _wgetenv(L"VELMARO_CHAT_EXE")) exe = env;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg.rfind(L"--exe=", 0) == 0) exe = arg.substr(6);
    }
    if (exe.empty()) {
        std::fprintf(stderr, "e2e_tests: give the tool as --exe=PATH or in VELMARO_CHAT_EXE\n");
        return 2;
    }
    e2e::SetToolPath(exe);
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg.rfind(L"--show-contrast=", 0) == 0) return e2e::ShowUnderContrast(arg.substr(16));
    }
    if (GetFileAttributesW(e2e::ToolPath().c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "e2e_tests: %ls not found\n", e2e::ToolPath().c_str());
        return 2;
    }
    // Said first, so that each run's log tells which Win32 it tested.
    const std::string wine = e2e::WineVersion();
    std::printf("e2e_tests: on %s\n", wine.empty() ? "Windows" : ("Wine " + wine).c_str());
    std::fflush(stdout);
    return RUN_ALL_TESTS();  // each tool puts 96 back as it closes
}
