#pragma once
// The common controls, loaded at start instead of imported. A DLL in the
// import table is attached before the program's first line, and what it
// loads by name while attaching (the themes) is looked for in the program's
// own folder first, which is wherever the tool was downloaded to. Loaded
// once the search is kept to the system folder and the themes are loaded
// from there, it finds them already loaded.
#include <windows.h>
#include <commctrl.h>

// Loads comctl32 and makes its window classes ready; false when it or one
// of the functions below is missing. The version is the manifest's choice
// (6), not this call's: the process's activation context sends the name to
// the side-by-side assembly before any folder is searched.
bool LoadCommonControls();

// The subclassing functions, called through what LoadCommonControls found.
namespace comctl {
BOOL SetWindowSubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR ref);
LRESULT DefSubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id);
}  // namespace comctl
