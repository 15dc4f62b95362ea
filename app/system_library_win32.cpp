#include "app/system_library_win32.h"

#include <string>

namespace {

// A function of kernel32 that older Windows lack, or null.
template <typename Fn>
Fn Kernel32Function(const char* name) {
    return FunctionOf<Fn>(GetModuleHandleW(L"kernel32.dll"), name);
}

// The LOAD_LIBRARY_SEARCH_* flags came with AddDllDirectory (Windows 8, or
// an update for 7 and Vista); a Windows without it refuses them as invalid.
bool SearchFlagsKnown() {
    static const bool known = Kernel32Function<FARPROC>("AddDllDirectory") != nullptr;
    return known;
}

std::wstring SystemFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    UINT n = GetSystemDirectoryW(folder.data(), UINT(folder.size()));
    if (n >= folder.size()) {
        folder.resize(n);
        n = GetSystemDirectoryW(folder.data(), UINT(folder.size()));
    }
    if (n == 0 || n >= folder.size()) return {};
    folder.resize(n);
    return folder;
}

}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* name) {
    if (SearchFlagsKnown()) return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const std::wstring folder = SystemFolder();
    if (folder.empty()) return nullptr;
    // By full path; the altered search looks for its own dependencies in
    // the system folder first, not in the program's.
    return LoadLibraryExW((folder + L"\\" + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE LoadSideBySideLibrary(const wchar_t* name) {
    if (SearchFlagsKnown()) return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return LoadLibraryW(name);
}

void KeepDllSearchToSystemFolder() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    if (const auto set = Kernel32Function<SetDefaultDllDirectoriesFn>("SetDefaultDllDirectories"))
        set(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Takes the current folder out of the search, on every Windows.
    SetDllDirectoryW(L"");
    // What the common controls load for every start anyway (the themes, and
    // what they draw with), from the system folder now, so that their later
    // requests by name find it loaded: where SetDefaultDllDirectories is
    // missing the program's own folder is still searched first, and a
    // delay-loaded import may not follow it everywhere (Wine's does not).
    // Kept for the process's life.
    for (const wchar_t* name : {L"uxtheme.dll", L"msimg32.dll"}) {
        // cppcheck-suppress leakReturnValNotUsed ; loaded for the process's life, never freed
        LoadSystemLibrary(name);
    }
}
