#pragma once
// DLLs from the system folder only. The tool is started from wherever it
// was downloaded, a folder that may hold anything else a web page saved
// there; for a DLL loaded by name, Windows would look there first.
#include <windows.h>

// Loads one of Windows' own DLLs ("oleacc.dll") from the system folder,
// never from the program's folder or the current one; null if it is not
// there.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Loads a DLL whose version the manifest's side-by-side choice picks
// (comctl32.dll): by name, never by full path, which would bypass that
// choice; with the search kept to the system folder where this Windows
// has the flag for it. The activation context is consulted before any
// folder either way. Null if it cannot be loaded.
HMODULE LoadSideBySideLibrary(const wchar_t* name);

// Keeps what the process loads by name later (the platform's libraries
// loading theirs included) to the system folder, and takes the current
// folder out of the search. First thing at start.
void KeepDllSearchToSystemFolder();

// A function of a loaded DLL, looked up by name; null where the module is
// null or this Windows lacks the function. GetProcAddress hands back a
// generic pointer; going through void (*)() is the cast that tells the
// compiler the signature is known.
template <typename Fn>
Fn FunctionOf(HMODULE module, const char* name) {
    FARPROC proc = module != nullptr ? GetProcAddress(module, name) : nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}
