// One run of a program: started, seen visible and painted, measured from
// outside, clicked, and closed again.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace bench {

const wchar_t kMainTitle[] = L"Velmaro彩色聊天字体生成";
const wchar_t kExamplesTitle[] = L"彩色字体示例";
constexpr int kVisibleControls = 21;
constexpr DWORD kWindowTimeoutMs = 15000;

// Milliseconds of the performance counter.
double Now();

struct Run {
    PROCESS_INFORMATION pi = {};
    HWND main = nullptr;
    std::string token;
    long linuxPid = -1;
    double visibleMs = -1;  // from CreateProcess to visible with every control painted
};

// Starts the program and waits until its main window is visible with every
// control painted on the screen.
bool Launch(const std::wstring& exe, Run& run);
// Closes the program (ends it if it will not go) and lets the session settle.
void Close(Run& run);
bool ResolveLinuxPid(Run& run);

struct Memory {
    double pagefileKiB = -1, privateKiB = -1;
    long rssAnonKiB = -1, handles = -1, windows = -1, gdi = -1;
};

Memory MemoryOf(const Run& run);

// GetWindowTextLength answers 0 for an edit box of another process under Wine:
// it reads the window's caption, which the edit control does not keep.
std::size_t TextLength(HWND edit);

// BM_CLICK, answered when the button's handler is done.
bool Click(HWND button, DWORD timeoutMs = 60000);

}  // namespace bench
