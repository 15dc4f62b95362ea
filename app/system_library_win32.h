#pragma once
// DLLs from the system folder only. The tool is started from wherever it
// was downloaded, a folder that may hold anything else a web page saved
// there; for a DLL loaded by name, Windows would look there first.
#include <windows.h>

// Loads one of Windows' own DLLs ("oleacc.dll") from the system folder,
// never from the program's folder or the current one; null if it is not
// there.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Keeps what the process loads by name later (the platform's libraries
// loading theirs included) to the system folder, and takes the current
// folder out of the search. First thing at start.
void KeepDllSearchToSystemFolder();
