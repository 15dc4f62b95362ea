// The Windows side, asked from outside the program: its handles, GDI
// objects and windows, and its controls by what they show.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace bench {

// Handles of a process, counted in the system handle table.
long HandleCount(DWORD pid);
// GDI objects of a process, from its GDI handle table when Wine answers 0.
long GdiObjects(HANDLE process);
// Windows are the USER objects that can be counted from outside under Wine.
long WindowsOf(DWORD pid);

HWND FindWindowOf(const wchar_t* title, DWORD pid);

struct Child {
    HWND hwnd;
    RECT rect;  // in the parent's client coordinates
    bool edit;
    std::wstring text;
};

std::vector<Child> VisibleChildren(HWND parent);
HWND ChildByText(HWND parent, const wchar_t* text);
// The four edit boxes from top to bottom: before, coloured, after, output.
std::vector<HWND> EditBoxes(HWND parent);

}  // namespace bench
