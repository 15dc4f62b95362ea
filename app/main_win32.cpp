// Process entry: start-up on Win32, then the shell's own order of things.
#include <windows.h>
#include <ole2.h>

#include <cstdlib>
#include <string>

#include "app/common_controls_win32.h"
#include "app/gbk_win32.h"
#include "app/runtime_win32.h"
#include "app/shell.h"
#include "app/system_library_win32.h"

// What runs when an exception escapes: libstdc++'s default handler prints
// the exception's demangled type to standard error, which a GUI program does
// not have, and brings the demangler and a printf engine into the link for
// it. Defined here, it takes the place of the library's: the program ends
// the same way, by abort, without them.
namespace __gnu_cxx {
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the library's own name, replaced on purpose
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace {

HINSTANCE instance;
bool oleStarted;

void AddErrorModeFlags() {
    // Keep what the parent set, and keep the system's own boxes away.
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

void UseExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0) return;
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) SetCurrentDirectoryW(path.substr(0, slash + 1).c_str());
}

bool StartRuntime() {
    oleStarted = SUCCEEDED(OleInitialize(nullptr));
    UseExecutableFolder();
    // Only now, with the search kept to the system folder and the themes
    // loaded from there: see common_controls_win32.h.
    if (!LoadCommonControls()) return false;
    // The descriptions are compiled in; what can fail is making them usable.
    return RegisterFormClass(instance);
}

void ShowFatalBox(const Text& text) {
    MessageBoxW(nullptr, Wide(text).c_str(), Wide("错误").c_str(), MB_OK | MB_ICONERROR);
}

void ReleaseRuntime() {
    if (oleStarted) OleUninitialize();
    oleStarted = false;
}

const StartupOps kStartupOps = {
    .addErrorModeFlags = AddErrorModeFlags,
    .startRuntime = StartRuntime,
    .runLoop = RunMessageLoop,
    .showFatalBox = ShowFatalBox,
    .releaseRuntime = ReleaseRuntime,
};

}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL by name for us.
    KeepDllSearchToSystemFolder();
    instance = inst;
    return RunApplication(kStartupOps);
}
