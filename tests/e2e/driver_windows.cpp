// Windows and controls, read and set from outside the tool.
#include <algorithm>

#include "tests/e2e/driver_internal.h"

namespace e2e {

namespace {

// Cross-process messages: the tool answers within this, or it is hung.
constexpr UINT kAnswerMs = 5000;

}  // namespace

// Gives up after kAnswerMs, or at once if the target is hung. A failure returns 0, like a real
// answer of 0, so callers that care pass ok.
LRESULT Ask(HWND hwnd, UINT msg, WPARAM w, LPARAM l, bool* ok) {
    DWORD_PTR result = 0;
    const bool answered = SendMessageTimeoutW(hwnd, msg, w, l, SMTO_ABORTIFHUNG, kAnswerMs, &result) != 0;
    if (ok) *ok = answered;
    return answered ? LRESULT(result) : 0;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    // A class name longer than 255 characters is cut; on failure the buffer stays empty.
    GetClassNameW(hwnd, name, 256);
    return name;
}

std::wstring TextOf(HWND hwnd) {
    // The length is asked first and the buffer gets one more for the terminator.
    const LRESULT length = Ask(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(length) + 1, L'\0');
    const LRESULT got = Ask(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // Clamped to [0, length], so a failed second message, which answers 0, gives an empty string,
    // and a text that grew in between cannot overrun.
    text.resize(std::size_t(std::clamp<LRESULT>(got, 0, length)));
    return text;
}

bool SetText(HWND hwnd, const std::wstring& text) {
    bool ok = false;
    const LRESULT r = Ask(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &ok);
    // True only when the message was answered and the control reported success.
    return ok && r != 0;
}

int CheckOf(HWND hwnd) { return int(Ask(hwnd, BM_GETCHECK, 0, 0)); }

bool SetCheck(HWND hwnd, bool on) {
    bool ok = false;
    // BM_SETCHECK's answer carries nothing, so only delivery is reported.
    Ask(hwnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0, &ok);
    return ok;
}

RECT ClientRectOf(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    // A RECT is two POINTs in a row, so both corners map from the screen to the parent's client
    // area.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT ScreenRectOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

Control Describe(HWND hwnd) {
    Control c;
    c.hwnd = hwnd;
    c.cls = ClassOf(hwnd);
    // Asks the window across processes, so each Describe can block up to kAnswerMs per message.
    c.text = TextOf(hwnd);
    c.rect = ClientRectOf(hwnd);
    c.style = LONG(GetWindowLongPtrW(hwnd, GWL_STYLE));
    c.exStyle = LONG(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    c.visible = IsWindowVisible(hwnd) != 0;
    return c;
}

std::vector<Control> ChildrenOf(HWND parent) {
    std::vector<Control> out;
    // Direct children only, in Z order from the top.
    for (HWND h = GetWindow(parent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
        out.push_back(Describe(h));
    return out;
}

std::vector<HWND> TopLevelZOrder() {
    std::vector<HWND> out;
    // Topmost first, which InFrontOf relies on.
    for (HWND h = GetTopWindow(nullptr); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

std::vector<HWND> WindowsOf(DWORD pid, const std::wstring& title) {
    struct Search {
        DWORD pid;
        const std::wstring* title;
        std::vector<HWND> found;
    } search{pid, &title, {}};
    EnumWindows(  // CALLBACK: at 32 bits the callback is stdcall
        [](HWND h, LPARAM p) CALLBACK -> BOOL {
            // Search travels through LPARAM because the lambda has no captures.
            auto* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(h, &owner);
            // Requires a visible window of that process with exactly this title.
            if (owner == s->pid && IsWindowVisible(h) && TextOf(h) == *s->title) s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace e2e
