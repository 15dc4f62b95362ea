#include "app/common_controls_win32.h"

#include "app/system_library_win32.h"

namespace {

struct Functions {
    BOOL(WINAPI* initCommonControlsEx)(const INITCOMMONCONTROLSEX*);
    BOOL(WINAPI* setWindowSubclass)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
    LRESULT(WINAPI* defSubclassProc)(HWND, UINT, WPARAM, LPARAM);
    BOOL(WINAPI* removeWindowSubclass)(HWND, SUBCLASSPROC, UINT_PTR);
};

Functions functions;

}  // namespace

bool LoadCommonControls() {
    const HMODULE module = LoadSideBySideLibrary(L"comctl32.dll");
    Functions found = {
        .initCommonControlsEx = FunctionOf<decltype(Functions::initCommonControlsEx)>(module, "InitCommonControlsEx"),
        .setWindowSubclass = FunctionOf<decltype(Functions::setWindowSubclass)>(module, "SetWindowSubclass"),
        .defSubclassProc = FunctionOf<decltype(Functions::defSubclassProc)>(module, "DefSubclassProc"),
        .removeWindowSubclass = FunctionOf<decltype(Functions::removeWindowSubclass)>(module, "RemoveWindowSubclass"),
    };
    if (found.initCommonControlsEx == nullptr || found.setWindowSubclass == nullptr ||
        found.defSubclassProc == nullptr || found.removeWindowSubclass == nullptr)
        return false;
    functions = found;
    const INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    functions.initCommonControlsEx(&icc);
    return true;
}

namespace comctl {

BOOL SetWindowSubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR ref) {
    return functions.setWindowSubclass(window, proc, id, ref);
}

LRESULT DefSubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return functions.defSubclassProc(window, msg, wParam, lParam);
}

BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id) {
    return functions.removeWindowSubclass(window, proc, id);
}

}  // namespace comctl
