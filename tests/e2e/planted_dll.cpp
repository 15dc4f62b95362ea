// A stand-in for a DLL that a web page has saved into a Downloads folder:
// the end-to-end tests put copies of it beside the tool and in the folder it
// is started from, under the names of the DLLs the tool's process loads, and
// look for its mark. It exports nothing; all it does is say that it ran, by
// appending two lines to planted-ran.txt in its own folder: the DLL's own
// path and the program it ran in.
#include <windows.h>

namespace {

void AppendLine(HANDLE file, const wchar_t* text) {
    char line[2 * MAX_PATH];
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, line, sizeof line - 2, nullptr, nullptr);
    if (n <= 0) return;
    line[n - 1] = '\n';
    DWORD written = 0;
    WriteFile(file, line, DWORD(n), &written, nullptr);
}

void LeaveMark(HINSTANCE self) {
    wchar_t dll[MAX_PATH], program[MAX_PATH], mark[MAX_PATH + 16];
    const DWORD n = GetModuleFileNameW(self, dll, MAX_PATH);
    if (n == 0 || n >= MAX_PATH || GetModuleFileNameW(nullptr, program, MAX_PATH) == 0) return;
    lstrcpyW(mark, dll);
    wchar_t* slash = nullptr;
    for (wchar_t* p = mark; *p != L'\0'; ++p)
        if (*p == L'\\' || *p == L'/') slash = p;
    lstrcpyW(slash != nullptr ? slash + 1 : mark, L"planted-ran.txt");
    HANDLE file = CreateFileW(mark, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    AppendLine(file, dll);
    AppendLine(file, program);
    CloseHandle(file);
}

}  // namespace

// extern "C": otherwise the runtime's own empty DllMain is the one called.
extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) LeaveMark(self);
    return TRUE;
}
