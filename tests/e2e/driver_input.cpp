// Real mouse and keyboard input, through SendInput.
#include <cstdlib>

#include "tests/e2e/driver.h"

namespace e2e {

namespace {

void SendInputs(std::vector<INPUT> inputs) {
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    switch (vk) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        case VK_HOME: case VK_END: case VK_INSERT: case VK_DELETE:
            in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
            break;
        default:
            break;
    }
    if (up) in.ki.dwFlags |= KEYEVENTF_KEYUP;
    return in;
}

}  // namespace

void ClickAt(POINT screen) {
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    // Every event carries the place (normalised, aimed at the middle of the
    // pixel): a pointer motion from the X server between the move and the
    // press must not move the press elsewhere.
    auto at = [&](DWORD flags) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = LONG((screen.x * 65536LL + 32768) / w);
        in.mi.dy = LONG((screen.y * 65536LL + 32768) / h);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
        return in;
    };
    // A second click on the same spot within the double-click time would be a
    // double-click, which, unlike a click, does not move the focus into an
    // edit box: wait it out as a user would.
    static POINT lastAt{-100, -100};
    static auto lastWhen = std::chrono::steady_clock::time_point{};
    if (std::abs(screen.x - lastAt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(screen.y - lastAt.y) <= GetSystemMetrics(SM_CYDOUBLECLK)) {
        const auto free = lastWhen + Millis(GetDoubleClickTime() + 50);
        const auto now = std::chrono::steady_clock::now();
        if (now < free) PumpFor(std::chrono::duration_cast<Millis>(free - now));
    }
    SendInputs({at(0), at(MOUSEEVENTF_LEFTDOWN), at(MOUSEEVENTF_LEFTUP)});
    lastAt = screen;
    lastWhen = std::chrono::steady_clock::now();
}

void Click(HWND control) {
    const RECT r = ScreenRectOf(control);
    ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void ClickClient(HWND parent, POINT client) {
    ClientToScreen(parent, &client);
    ClickAt(client);
}

void Key(WORD vk) { SendInputs({KeyInput(vk, false), KeyInput(vk, true)}); }

void KeyWith(WORD modifier, WORD vk) {
    SendInputs({KeyInput(modifier, false), KeyInput(vk, false), KeyInput(vk, true), KeyInput(modifier, true)});
}

void Type(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t ch : text) {
        for (bool up : {false, true}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = WORD(ch);
            in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(in);
        }
    }
    SendInputs(std::move(inputs));
}

}  // namespace e2e
