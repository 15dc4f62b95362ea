/*
 * Drives one run of a program from outside. Launch starts it with a token argument, then polls
 * until its main window is visible, has the expected number of children, and LooksPainted agrees;
 * it records the time since the start. ResolveLinuxPid maps the token to a Linux process id, which
 * MemoryOf needs for its RssAnon figure; without it that figure stays -1. Click and TextLength act
 * on controls the caller has found. Close posts WM_CLOSE, terminates the program if needed, and
 * resets the Run so it can be used again.
 */
#include "bench/run.h"

#include <psapi.h>

#include <cstdio>
#include <vector>

#include "bench/linux_side.h"
#include "bench/painted.h"
#include "bench/table.h"
#include "bench/windows_side.h"

namespace bench {

// The tick length in milliseconds is computed once, on the first call; a 10 MHz frequency gives
// 0.0001 ms per tick.
double Now() {
    static const double period = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return 1000.0 / double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * period;
}

namespace {

// Numbers the launches of this process, so each token differs even when the same program is
// started again.
int launchCount;

}  // namespace

bool Launch(const std::wstring& exe, Run& run) {
    char token[64];
    // The token joins this process's id and the launch number, as velmaro-bench:1234:3; for the
    // third launch.
    snprintf(token, sizeof token, "velmaro-bench:%lu:%d;", GetCurrentProcessId(), ++launchCount);
    run.token = token;
    // The tool ignores its arguments; the token only names the Linux process.
    std::wstring cmd = L"\"" + exe + L"\" " + std::wstring(run.token.begin(), run.token.end());
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    const double start = Now();
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &run.pi)) {
        Print("error: cannot start %s (error %lu)\n", Narrow(exe).c_str(), GetLastError());
        return false;
    }
    // The screen is read some time before each capture returns, so the paint
    // fell between the previous capture and this one: take the middle.
    double previousCapture = -1;
    // run.main is looked up only until it is found, and a capture counts only once all the
    // controls exist.
    while (Now() - start < kWindowTimeoutMs) {
        if (!run.main) run.main = FindWindowOf(kMainTitle, run.pi.dwProcessId);
        if (run.main && IsWindowVisible(run.main)) {
            const std::vector<Child> children = VisibleChildren(run.main);
            if (int(children.size()) == kVisibleControls) {
                const double seen = Now();
                const bool painted = LooksPainted(run.main, children);
                const double captured = Now();
                if (painted) {
                    // If the last unpainted capture ended at 400 ms and this one at 440 ms,
                    // visibleMs is 420 minus start. On the first capture, the midpoint of this
                    // capture's own start and end is used.
                    run.visibleMs = (previousCapture < 0 ? (seen + captured) / 2
                                                        : (previousCapture + captured) / 2) - start;
                    return true;
                }
                previousCapture = captured;
            }
        }
        // The 1 ms wait paces the poll and ends it early if the process has exited.
        if (WaitForSingleObject(run.pi.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    Print("error: %s showed no painted main window with %d controls\n", Narrow(exe).c_str(), kVisibleControls);
    return false;
}

void Close(Run& run) {
    if (!run.pi.hProcess) return;
    if (run.main) PostMessageW(run.main, WM_CLOSE, 0, 0);
    // A program that is still running 5 s after WM_CLOSE is terminated and waited on again before
    // its handles are closed.
    if (WaitForSingleObject(run.pi.hProcess, 5000) != WAIT_OBJECT_0) {
        Print("warning: process did not end after WM_CLOSE; terminated\n");
        TerminateProcess(run.pi.hProcess, 1);
        WaitForSingleObject(run.pi.hProcess, 5000);
    }
    CloseHandle(run.pi.hProcess);
    CloseHandle(run.pi.hThread);
    // Clears every field, so a second Close on this Run returns at once and the next Launch finds
    // no stale main window.
    run = Run{};
    Sleep(100);  // let the wineserver and the X server settle before the next start
}

bool ResolveLinuxPid(Run& run) {
    // Up to 50 tries, 20 ms apart, about one second in all.
    for (int i = 0; i < 50 && run.linuxPid < 0; ++i) {
        run.linuxPid = FindLinuxPid(run.token);
        if (run.linuxPid < 0) Sleep(20);
    }
    if (run.linuxPid < 0) Print("error: no Linux process carries %s\n", run.token.c_str());
    return run.linuxPid >= 0;
}

Memory MemoryOf(const Run& run) {
    Memory m;
    PROCESS_MEMORY_COUNTERS_EX pmc = {};
    pmc.cb = sizeof pmc;
    // If this fails, both Windows figures stay -1, the Memory default for any figure not read.
    if (GetProcessMemoryInfo(run.pi.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc)) {
        m.pagefileKiB = double(pmc.PagefileUsage) / 1024;
        m.privateKiB = double(pmc.PrivateUsage) / 1024;
    }
    if (run.linuxPid >= 0) m.rssAnonKiB = ProcStatusKiB(run.linuxPid, "RssAnon:");
    m.handles = HandleCount(run.pi.dwProcessId);
    m.windows = WindowsOf(run.pi.dwProcessId);
    m.gdi = GdiObjects(run.pi.hProcess);
    return m;
}

// Sends WM_GETTEXTLENGTH to the control itself instead of calling GetWindowTextLength, for the
// reason given in the header.
std::size_t TextLength(HWND edit) { return std::size_t(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0)); }

bool Click(HWND button, DWORD timeoutMs) {
    DWORD_PTR result;
    // SendMessageTimeout returns zero on timeout or failure, so false means the button's handler
    // did not finish within timeoutMs.
    return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

}  // namespace bench
