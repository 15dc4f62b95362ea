// Keyboard navigation with real key presses: the first focus, Tab and
// Shift+Tab order, arrows among the options, Enter and Esc.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "tests/e2e/main_controls.h"

namespace e2e {
namespace {

std::vector<HWND> TabOrder(const MainControls& c) {
    return {c.input1, c.input2, c.input3, c.clear1, c.clear2, c.clear3, c.generate, c.output,
            c.copy,   c.red,    c.blue,   c.supply, c.enlarge, c.examples, c.keepOnTop};
}

std::wstring Name(HWND h) { return h ? ClassOf(h) + L" \"" + TextOf(h) + L"\"" : L"(none)"; }

class Keyboard : public SharedTool {
protected:
    ::testing::AssertionResult FocusBecomes(HWND expected) {
        if (WaitUntil([&] { return tool->Focus() == expected; }, 5s)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "focus on " << testing::PrintToString(Name(tool->Focus()))
                                             << ", expected " << testing::PrintToString(Name(expected));
    }

    // Focus on input1 by a click, then Tab along the order to `target`.
    ::testing::AssertionResult TabTo(HWND target) {
        Click(c.input1);
        if (auto r = FocusBecomes(c.input1); !r) return r;
        for (HWND h : TabOrder(c)) {
            if (h == target) return ::testing::AssertionSuccess();
            Key(VK_TAB);
            const std::vector<HWND> order = TabOrder(c);
            const auto at = std::find(order.begin(), order.end(), h);
            if (auto r = FocusBecomes(*(at + 1)); !r) return r;
        }
        return ::testing::AssertionFailure() << "not in the Tab order";
    }
};

TEST_F(Keyboard, TabAndShiftTabFollowTheOrderAndWrap) {
    ResetMainWindow(c);
    const std::vector<HWND> order = TabOrder(c);
    Click(c.input1);
    ASSERT_TRUE(FocusBecomes(c.input1));
    for (std::size_t i = 1; i <= order.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "Tab #" << i);
        Key(VK_TAB);
        ASSERT_TRUE(FocusBecomes(order[i % order.size()]));
    }
    for (std::size_t i = 1; i <= order.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "Shift+Tab #" << i);
        KeyWith(VK_SHIFT, VK_TAB);
        ASSERT_TRUE(FocusBecomes(order[(order.size() - i) % order.size()]));
    }
}

TEST_F(Keyboard, ArrowsMoveAmongTheOptionsAndSelect) {
    struct Case {
        HWND from;
        WORD key;
        HWND to;
    };
    const Case cases[] = {
        {c.red, VK_DOWN, c.blue},   {c.blue, VK_DOWN, c.supply}, {c.supply, VK_DOWN, c.red},
        {c.red, VK_UP, c.supply},   {c.supply, VK_UP, c.blue},   {c.blue, VK_RIGHT, c.supply},
        {c.supply, VK_RIGHT, c.red}, {c.red, VK_LEFT, c.supply},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(TextOf(k.from)) << " key " << k.key);
        ClickAt(MarkOf(k.from));
        ASSERT_TRUE(FocusBecomes(k.from));
        ASSERT_TRUE(WaitUntil([&] { return CheckOf(k.from) == BST_CHECKED; }, 5s));
        Key(k.key);
        ASSERT_TRUE(FocusBecomes(k.to));
        EXPECT_TRUE(WaitUntil([&] { return CheckOf(k.to) == BST_CHECKED; }, 5s));
        for (HWND other : {c.red, c.blue, c.supply}) {
            if (other == k.to) continue;
            EXPECT_EQ(CheckOf(other), BST_UNCHECKED) << testing::PrintToString(TextOf(other));
        }
    }
}

// Enter neither moves the focus nor presses the focused button: the Tab that
// follows lands next to where Enter was pressed, and nothing was generated,
// cleared, copied or ticked.
TEST_F(Keyboard, EnterDoesNothing) {
    for (HWND at : {c.input1, c.clear1, c.generate, c.copy, c.enlarge}) {
        SCOPED_TRACE(testing::PrintToString(Name(at)));
        ResetMainWindow(c);
        SetText(c.input1, L"kept");
        ASSERT_TRUE(TabTo(at));
        const DWORD clipboard = ClipboardSequence();
        Key(VK_RETURN);
        Key(VK_TAB);
        const std::vector<HWND> order = TabOrder(c);
        ASSERT_TRUE(FocusBecomes(*(std::find(order.begin(), order.end(), at) + 1)));
        EXPECT_EQ(TextOf(c.input1), L"kept");
        EXPECT_EQ(TextOf(c.output), L"");
        EXPECT_EQ(ClipboardSequence(), clipboard);
        EXPECT_EQ(CheckOf(c.enlarge), BST_UNCHECKED);
    }
}

// Windows hides focus rectangles until the keyboard is used, and a window
// that handles Tab and the arrows itself must ask for them to be shown, as
// the dialog manager does. Wine 8 keeps no such state: the rig counts the
// requests the main window receives.
TEST(KeyboardOnWindows, TabAndArrowsShowTheFocusRectangles) {
    auto tool = Tool::Launch(20s, Rig::WindowsVista);
    ASSERT_TRUE(tool) << "the tool did not start with the rig's hook set";
    ASSERT_TRUE(tool->BringToFront());
    const MainControls c = FindMainControls(*tool);
    struct Case {
        const char* keys;
        HWND from;
        WORD modifier, key;
        HWND to;
    };
    const Case cases[] = {
        {"Tab", c.input1, 0, VK_TAB, c.input2},
        {"Shift+Tab", c.input1, VK_SHIFT, VK_TAB, c.keepOnTop},
        {"Down", c.red, 0, VK_DOWN, c.blue},
        {"Left", c.blue, 0, VK_LEFT, c.red},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keys);
        if (ClassOf(k.from) == L"Button") {
            ClickAt(MarkOf(k.from));
        } else {
            Click(k.from);
        }
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == k.from; }, 5s));
        const UINT_PTR before = RigCount(tool->Main(), kRigShowFocusCues);
        if (k.modifier != 0)
            KeyWith(k.modifier, k.key);
        else
            Key(k.key);
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == k.to; }, 5s));
        EXPECT_GT(RigCount(tool->Main(), kRigShowFocusCues), before) << "no request to show the focus rectangles";
    }
}

// What the platform's own option buttons do when they get the focus, tried
// on two of the test program's, made under the tool's manifest so that they
// are the tool's kind of button: whether an unchecked one reports
// BN_CLICKED, and whether one told BM_SETDONTCLICK still does. Windows Vista
// and later: the click, and none after the message; Wine 8: no click; Wine
// 10: the click, and the message taken but ignored.
struct PlatformFocusClick {
    bool sent = false;
    bool despiteDontClick = false;
};

int probeClicks[2];
HWND probeOptions[2];

LRESULT CALLBACK ProbeParent(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED)
        for (int i = 0; i < 2; ++i)
            if (reinterpret_cast<HWND>(l) == probeOptions[i]) ++probeClicks[i];
    return DefWindowProcW(h, m, w, l);
}

std::optional<PlatformFocusClick> ProbePlatformFocusClick() {
    ACTCTXW actx{};
    actx.cbSize = sizeof actx;
    actx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    actx.lpSource = ToolPath().c_str();
    actx.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    HANDLE context = CreateActCtxW(&actx);
    if (context == INVALID_HANDLE_VALUE) return std::nullopt;
    ULONG_PTR cookie = 0;
    ActivateActCtx(context, &cookie);
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProbeParent;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VelmaroE2EFocusProbe";
    RegisterClassW(&wc);
    HWND parent = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"probe", WS_POPUP | WS_VISIBLE, 0, 0, 120,
                                  80, nullptr, nullptr, wc.hInstance, nullptr);
    for (int i = 0; i < 2; ++i) {
        probeClicks[i] = 0;
        probeOptions[i] = CreateWindowExW(0, L"Button", L"o", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 4,
                                          4 + 30 * i, 100, 20, parent, nullptr, wc.hInstance, nullptr);
    }
    std::optional<PlatformFocusClick> found;
    if (parent != nullptr && probeOptions[0] != nullptr && probeOptions[1] != nullptr) {
        SendMessageW(probeOptions[1], BM_SETDONTCLICK, TRUE, 0);
        SetFocus(probeOptions[0]);
        SetFocus(probeOptions[1]);
        found = PlatformFocusClick{probeClicks[0] > 0, probeClicks[1] > 0};
    }
    if (parent != nullptr) DestroyWindow(parent);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
    DeactivateActCtx(0, cookie);
    ReleaseActCtx(context);
    return found;
}

// Windows has an unchecked option button report BN_CLICKED when it gets the
// focus. Tab must move the focus only: across the options and back, the
// selection stays and generate writes the tags of the colour the user chose.
// Each case counts the focus clicks in its own way, and the count tells
// whether the case showed anything.
struct TabCase {
    const char* windows;
    Rig rig;
    const wchar_t* count;  // the rig's count of the clicks that the case turns on
    UINT_PTR expected;
    const char* otherwise;  // what another count means
};

void TabAcrossAndBack(const TabCase& k) {
    SCOPED_TRACE(k.windows);
    // Rig::None records all the same: the clicks that reached the window.
    auto tool = Tool::Launch(20s, k.rig, true);
    ASSERT_TRUE(tool) << "the tool did not start with the rig's hook set";
    ASSERT_TRUE(tool->BringToFront());
    const MainControls c = FindMainControls(*tool);
    SetText(c.input2, L"老婆");
    const std::vector<HWND> order = TabOrder(c);
    ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == c.input1; }, 5s));
    for (std::size_t i = 1; i <= order.size(); ++i) {
        Key(VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == order[i % order.size()]; }, 5s))
            << "Tab #" << i << ": focus on " << testing::PrintToString(Name(tool->Focus()));
    }
    // Checked after each way round: there and back again could select
    // and deselect its way back to red.
    const auto onlyRedSelected = [&] {
        return CheckOf(c.red) == BST_CHECKED && CheckOf(c.blue) == BST_UNCHECKED && CheckOf(c.supply) == BST_UNCHECKED;
    };
    const auto selected = [&] {
        std::wstring names;
        for (HWND option : {c.red, c.blue, c.supply})
            if (CheckOf(option) != BST_UNCHECKED) names += L" " + TextOf(option);
        return Utf8(names);
    };
    EXPECT_TRUE(onlyRedSelected()) << "after Tab, selected:" << selected();
    for (std::size_t i = 1; i <= order.size(); ++i) {
        KeyWith(VK_SHIFT, VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == order[(order.size() - i) % order.size()]; }, 5s))
            << "Shift+Tab #" << i << ": focus on " << testing::PrintToString(Name(tool->Focus()));
    }
    EXPECT_TRUE(onlyRedSelected()) << "after Shift+Tab, selected:" << selected();
    EXPECT_EQ(RigCount(tool->Main(), kRigOptionFocus), 6u) << "the rig did not see the options get the focus";
    EXPECT_EQ(RigCount(tool->Main(), k.count), k.expected) << k.otherwise;
    Click(c.generate);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(c.output) == L"<red>老婆</red>"; }, 5s))
        << testing::PrintToString(TextOf(c.output));
}

// The rig sends the click inside the tool, as Windows Vista and later (which
// skip a button told BM_SETDONTCLICK) and as Windows XP (which knows no such
// message). On Wine 8, which sends no click itself, this is the only check.
TEST(KeyboardOnWindows, TabAcrossTheOptionsSelectsNothing) {
    const TabCase cases[] = {
        {"the rig as Vista and later", Rig::WindowsVista, kRigFocusClicks, 0,
         "the options were not told BM_SETDONTCLICK"},
        {"the rig as XP", Rig::WindowsXp, kRigFocusClicks, 4, "the rig sent no click to ignore"},
    };
    for (const TabCase& k : cases) TabAcrossAndBack(k);
}

// Where the platform sends the focus click itself (Windows, Wine 10), the
// same with nothing reproduced. Wine 10 clicks even a button told
// BM_SETDONTCLICK, which Windows documents it does not: there the clicks
// arrive, and what keeps red is the tool ignoring those that come while it
// moves the focus.
TEST(KeyboardOnWindows, TabAcrossTheOptionsSelectsNothingWithoutTheRig) {
    const std::optional<PlatformFocusClick> platform = ProbePlatformFocusClick();
    ASSERT_TRUE(platform) << "no buttons of the tool's kind to try the platform's focus click on";
    if (!platform->sent)
        GTEST_SKIP() << "Wine " << WineVersion() << " sends no click when an option gets the focus: without the rig "
                     << "this proves nothing (TabAcrossTheOptionsSelectsNothing reproduces the click)";
    if (platform->despiteDontClick)
        TabAcrossAndBack({"the platform, which clicks despite BM_SETDONTCLICK", Rig::None, kRigOptionClicks, 4,
                          "the platform's focus clicks did not arrive: nothing was there to ignore"});
    else
        TabAcrossAndBack({"the platform", Rig::None, kRigOptionClicks, 0,
                          "the platform's focus click reached the window: the options were not told BM_SETDONTCLICK"});
}

TEST(KeyboardAtStart, TypingGoesIntoTheFirstInput) {
    auto tool = Tool::Launch();
    ASSERT_TRUE(tool);
    EXPECT_EQ(GetForegroundWindow(), tool->Main()) << "the main window is not active after start";
    ASSERT_TRUE(tool->BringToFront());
    const MainControls c = FindMainControls(*tool);
    EXPECT_TRUE(WaitUntil([&] { return tool->Focus() == c.input1; }, 5s));
    Type(L"ab我");
    EXPECT_TRUE(WaitUntil([&] { return TextOf(c.input1) == L"ab我"; }, 5s)) << testing::PrintToString(TextOf(c.input1));
    for (HWND edit : {c.input2, c.input3, c.output}) EXPECT_EQ(TextOf(edit), L"");
}

// Esc closes the window whichever control has the focus, and with it the tool.
TEST(KeyboardEsc, ClosesTheWindowAndTheToolEndsWithCodeZero) {
    struct Case {
        const char* where;
        HWND MainControls::*control;
    };
    const Case cases[] = {{"input", &MainControls::input2}, {"option", &MainControls::blue}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        auto tool = Tool::Launch();
        ASSERT_TRUE(tool);
        ASSERT_TRUE(tool->BringToFront());
        const MainControls c = FindMainControls(*tool);
        HWND target = c.*k.control;
        if (target == c.blue) {
            ClickAt(MarkOf(target));
        } else {
            Click(target);
        }
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == target; }, 5s));
        Key(VK_ESCAPE);
        EXPECT_EQ(tool->WaitExit(10s), std::optional<DWORD>(0));
    }
}

}  // namespace
}  // namespace e2e
