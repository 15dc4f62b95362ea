/*
 * Helpers for the examples window tests. They find the window by its exact title among a process's
 * top-level windows and locate its three buttons by expected centres scaled to the DPI. They drive
 * the mouse with SendInput and check that the pointer arrived, and they read the clipboard and
 * screen pixels with bounded waits. The ExamplesTest fixture closes leftover examples windows when
 * the suite ends and parks the pointer before each test. OpenFresh closes any open examples
 * window, clicks 示例, and requires the new window to be in the foreground with the focus on the
 * first button.
 */
#include "tests/e2e/examples_window.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace e2e {

// Matched exactly against TextOf, so a window whose title differs in any character is not an
// examples window.
const wchar_t kExamplesTitle[] = L"彩色字体示例";

namespace {

// One mouse event at an absolute screen position, aimed at the pixel's middle.
void SendMouseAt(POINT screen, DWORD flags) {
    // MOUSEEVENTF_MOVE is always added, so a press or release happens at the given point and not
    // where the pointer last was.
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // Absolute input is normalised to 0..65535 across the primary screen, and the 64-bit product
    // keeps large coordinates from overflowing. For example, x 960 on a screen 1920 wide gives
    // (960*65536+32768)/1920 = 32785.
    in.mi.dx = LONG((screen.x * 65536LL + 32768) / GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = LONG((screen.y * 65536LL + 32768) / GetSystemMetrics(SM_CYSCREEN));
    SendInput(1, &in, sizeof in);
}

}  // namespace

std::vector<HWND> ExamplesWindowsOf(DWORD pid) {
    // Hidden ones count too: a second build that never showed is still one.
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    EnumWindows(  // CALLBACK: at 32 bits the callback is stdcall
        [](HWND h, LPARAM p) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(h, &owner);
            // Unlike WindowsOf, there is no visibility test here, only the owner process and the
            // title.
            if (owner == s->pid && TextOf(h) == kExamplesTitle) s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

ExamplesWindow FindExampleButtons(HWND window, int dpi) {
    ExamplesWindow w;
    w.window = window;
    for (const Control& c : ChildrenOf(window)) {
        // The class name is compared without case, and hidden children are skipped, so a hidden
        // button never takes a slot.
        if (!c.visible || lstrcmpiW(c.cls.c_str(), L"Button") != 0) continue;
        for (int i = 0; i < 3; ++i) {
            const RECT& r = kExampleButtonRects[i];
            // The reference rectangles are at kBaseDpi, and MulDiv scales their centres. For
            // example, at a dpi 1.5 times the base, a centre x of 136 becomes 204.
            const POINT centre{MulDiv((r.left + r.right) / 2, dpi, kBaseDpi),
                               MulDiv((r.top + r.bottom) / 2, dpi, kBaseDpi)};
            // The first child containing a centre keeps the slot, and a slot with no match stays
            // null for ClickExamples to report.
            if (w.button[i] == nullptr && PtInRect(&c.rect, centre)) w.button[i] = c.hwnd;
        }
    }
    return w;
}

std::string ExampleClipboardBytes(int n) {
    // GBK bytes written out, so that the expectation does not pass through
    // the compiler's or the system's code page. Each ends with its one NUL.
    static const std::string texts[3] = {
        // "<red>憨批救我！！！</red>": 25 bytes, the "！" full width (A3 A1)
        std::string("<red>\xBA\xA9\xC5\xFA\xBE\xC8\xCE\xD2\xA3\xA1\xA3\xA1\xA3\xA1</red>", 26),
        // "我这里有<red>老婆</red>": 23 bytes
        std::string("\xCE\xD2\xD5\xE2\xC0\xEF\xD3\xD0<red>\xC0\xCF\xC6\xC5</red>", 24),
        // "我这里有<SS_Normal_Color>AK47-火麒麟</SS_Normal_Color>": 54 bytes
        std::string("\xCE\xD2\xD5\xE2\xC0\xEF\xD3\xD0<SS_Normal_Color>AK47-"
                    "\xBB\xF0\xF7\xE8\xF7\xEB</SS_Normal_Color>",
                    55),
    };
    // Checked only after the static table is built; any n outside 1..3 throws rather than
    // indexing.
    if (n < 1 || n > 3) throw std::out_of_range("there are three examples");
    return texts[n - 1];
}

std::string ClipboardTextNow() {
    const auto got = ReadClipboard();
    // A readable placeholder when the clipboard cannot be read or holds no CF_TEXT, so a
    // comparison fails with a clear value.
    return got && got->text ? *got->text : std::string("(no CF_TEXT)");
}

// Two phases. First it waits up to 5 s for the sequence number to move past before, and the
// outcome is ignored. Then it polls every 10 ms for up to 1 s until the text equals expected. It
// returns the last text read, so EXPECT_EQ shows what was really there.
std::string WaitForClipboard(DWORD before, const std::string& expected) {
    WaitUntil([&] { return ClipboardSequence() != before; }, 5s);
    std::string got;
    WaitUntil([&] { return (got = ClipboardTextNow()) == expected; }, 1s, 10ms);
    return got;
}

bool CloseAndWait(HWND window) {
    // Posted, not sent, so the test never blocks on the window's handling. Success means the
    // handle is destroyed.
    PostMessageW(window, WM_CLOSE, 0, 0);
    return WaitUntil([&] { return !IsWindow(window); }, 5s);
}

POINT ScreenPoint(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

POINT CentreOf(HWND window) {
    const RECT r = ScreenRectOf(window);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void MoveMouse(POINT screen) {
    SendMouseAt(screen, 0);
    POINT at{};
    // Polls every 2 ms up to 200 ms (times Slowness). Only on a timeout does SetCursorPos force
    // the exact pixel.
    if (!WaitUntil([&] { return GetCursorPos(&at) && at.x == screen.x && at.y == screen.y; }, 200ms, 2ms))
        SetCursorPos(screen.x, screen.y);  // the normalised move may round a pixel off
}

bool MoveMouseUntil(POINT screen, const std::function<bool()>& seen, Millis each) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Each retry first steps one pixel right and back, which makes a fresh move for the window
        // to answer; there are up to four tries of `each`.
        if (attempt > 0) MoveMouse(POINT{screen.x + 1, screen.y});
        MoveMouse(screen);
        if (WaitUntil(seen, each)) return true;
    }
    return false;
}

void LeftDownAt(POINT screen) { SendMouseAt(screen, MOUSEEVENTF_LEFTDOWN); }
void LeftUpAt(POINT screen) { SendMouseAt(screen, MOUSEEVENTF_LEFTUP); }

// Near the top right corner of the primary screen, 8 pixels in from the edges.
void ParkPointer() { MoveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 8, 8}); }

bool InFrontOf(HWND a, HWND b) {
    const std::vector<HWND> z = TopLevelZOrder();
    const auto pa = std::find(z.begin(), z.end(), a);
    const auto pb = std::find(z.begin(), z.end(), b);
    // Indices come from TopLevelZOrder, topmost first, so earlier means in front. It is false if
    // either window is absent.
    return pa != z.end() && pb != z.end() && pa < pb;
}

std::string ColourName(COLORREF c) {
    char s[32];
    std::snprintf(s, sizeof s, "RGB(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return s;
}

void ExpectPixels(const std::vector<PixelCheck>& checks, Millis limit) {
    // A check passes when the pixel equals colour exactly as shows says; shows false means
    // anything but colour.
    const auto right = [](const PixelCheck& k) { return (ScreenPixel(k.screen) == k.colour) == k.shows; };
    // The wait's outcome is ignored: every check is read again afterwards and each failing one is
    // reported on its own.
    WaitUntil([&] { return std::all_of(checks.begin(), checks.end(), right); }, limit, 20ms);
    for (const PixelCheck& k : checks) {
        const COLORREF seen = ScreenPixel(k.screen);
        if ((seen == k.colour) != k.shows)
            ADD_FAILURE() << k.what << " at screen (" << k.screen.x << ", " << k.screen.y << "): "
                          << (k.shows ? "expected " : "expected anything but ") << ColourName(k.colour)
                          << ", shows " << ColourName(seen);
    }
}

void ExamplesTest::TearDownTestSuite() {
    // Only while the shared tool still runs; the examples windows close before the shared
    // teardown.
    if (tool && tool->Running())
        for (HWND w : ExamplesWindowsOf(tool->Pid())) CloseAndWait(w);
    SharedTool::TearDownTestSuite();
}

void ExamplesTest::SetUp() {
    SharedTool::SetUp();
    ParkPointer();
}

ExamplesWindow ClickExamples(const Tool& tool, HWND examplesButton, int dpi) {
    // The click is made only with the main window in front; otherwise nothing is clicked and an
    // empty ExamplesWindow is returned.
    if (!tool.BringToFront()) {
        ADD_FAILURE() << "the main window cannot be brought to the front";
        return {};
    }
    Click(examplesButton);
    HWND found = nullptr;
    if (!WaitUntil(
            [&] {
                // Hidden examples windows are skipped; with several visible ones, the last in
                // enumeration order is kept.
                for (HWND w : ExamplesWindowsOf(tool.Pid()))
                    if (IsWindowVisible(w)) found = w;
                return found != nullptr;
            },
            5s)) {
        ADD_FAILURE() << "no examples window after a click on 示例";
        return {};
    }
    ExamplesWindow w = FindExampleButtons(found, dpi);
    for (int i = 0; i < 3; ++i)
        if (w.button[i] == nullptr) ADD_FAILURE() << "no button at the place of 超级按钮" << i + 1;
    return w;
}

ExamplesWindow ExamplesTest::OpenFresh() {
    // Every earlier examples window is closed first, so the one found afterwards is new.
    for (HWND w : ExamplesWindowsOf(tool->Pid()))
        if (!CloseAndWait(w)) ADD_FAILURE() << "the examples window did not close";
    ExamplesWindow w = ClickExamples(*tool, c.examples);
    if (w.window == nullptr) return w;
    // Both foreground and focus are required, so each test starts from the first button focused in
    // an active window.
    if (!WaitUntil([&] { return GetForegroundWindow() == w.window && tool->Focus() == w.button[0]; }, 5s))
        ADD_FAILURE() << "the new examples window is not active with the focus on 超级按钮1";
    return w;
}

}  // namespace e2e
