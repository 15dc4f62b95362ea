// The examples window's keyboard: Tab order top-down, Space as a click,
// Enter as nothing, Esc as close, and the focus kept across deactivation.
#include <gtest/gtest.h>

#include "tests/e2e/examples_window.h"

namespace e2e {
namespace {

// Nine bytes, the word and a NUL, in the same form as ExampleClipboardBytes' strings, which keep
// their NUL.
const std::string kSentinel("sentinel", 9);

// Which button holds the focus, for failure messages.
std::string FocusName(const ExamplesWindow& w, HWND focus) {
    for (std::size_t i = 0; i < w.button.size(); ++i)
        if (focus == w.button[i]) return "超级按钮" + std::to_string(i + 1);
    // A null focus is named apart from a window that is not one of the buttons.
    return focus == nullptr ? "nothing" : "a window other than the buttons";
}

using ExamplesKeyboard = ExamplesTest;

TEST_F(ExamplesKeyboard, TabGoesDownAndShiftTabUpBothWrapping) {
    const ExamplesWindow w = OpenFresh();
    ASSERT_NE(w.window, nullptr);
    struct Step {
        bool shift;
        int focus;  // index of the button that must have it afterwards
    };
    // OpenFresh leaves button 0 focused. The steps build on each other: Tab cycles 1, 2, 0 and
    // Shift+Tab 2, 1, 0, so each direction wraps once.
    const Step steps[] = {{false, 1}, {false, 2}, {false, 0}, {true, 2}, {true, 1}, {true, 0}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        if (s.shift)
            KeyWith(VK_SHIFT, VK_TAB);
        else
            Key(VK_TAB);
        HWND want = w.button[std::size_t(s.focus)];
        EXPECT_TRUE(WaitUntil([&] { return tool->Focus() == want; }, 3s))
            << "step " << i + 1 << (s.shift ? " (Shift+Tab)" : " (Tab)") << ": expected "
            << FocusName(w, want) << ", focus on " << FocusName(w, tool->Focus());
    }
}

TEST_F(ExamplesKeyboard, SpaceClicksTheFocusedButtonAndEnterDoesNothing) {
    const ExamplesWindow w = OpenFresh();
    ASSERT_NE(w.window, nullptr);
    // Button n already has the focus: the first from OpenFresh, the later ones from the Tab after
    // Enter in the previous round.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("超级按钮" + std::to_string(n));
        HWND focused = w.button[std::size_t(n - 1)];
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == focused; }, 3s));

        // The sentinel is placed first, so the sequence number taken next shows whether the key
        // wrote anything.
        ASSERT_TRUE(PutClipboardBytes("sentinel"));
        DWORD before = ClipboardSequence();
        Key(VK_SPACE);
        const std::string expected = ExampleClipboardBytes(n);
        EXPECT_EQ(WaitForClipboard(before, expected), expected);

        // Enter neither clicks nor moves the focus: the Tab after it lands
        // on the next button, and the clipboard keeps the sentinel.
        ASSERT_TRUE(PutClipboardBytes("sentinel"));
        before = ClipboardSequence();
        Key(VK_RETURN);
        Key(VK_TAB);
        // n % 3 is the index after n - 1, wrapping from button 3 to button 1.
        HWND next = w.button[std::size_t(n % 3)];
        EXPECT_TRUE(WaitUntil([&] { return tool->Focus() == next; }, 3s))
            << "after Enter and Tab the focus is on " << FocusName(w, tool->Focus());
        // An unchanged sequence number means no write at all, not even one of the same bytes.
        EXPECT_EQ(ClipboardSequence(), before);
        EXPECT_EQ(ClipboardTextNow(), kSentinel);
    }
}

TEST_F(ExamplesKeyboard, TheFocusComesBackToTheSameButtonAfterDeactivation) {
    for (bool viaExamplesButton : {false, true}) {
        SCOPED_TRACE(viaExamplesButton ? "activated again by 示例" : "activated again by the test");
        const ExamplesWindow w = OpenFresh();
        ASSERT_NE(w.window, nullptr);
        // Shift+Tab wraps from button 0 to button 2, away from the default focus, so a return to
        // the first button cannot pass as the focus kept.
        KeyWith(VK_SHIFT, VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == w.button[2]; }, 3s));
        ASSERT_TRUE(tool->BringToFront());
        // The focus must leave button 2 before it can be seen coming back to it.
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() != w.button[2]; }, 3s)) << "the main window took no focus";

        if (viaExamplesButton)
            ClickExamples(*tool, c.examples);
        else
            ASSERT_TRUE(Activate(w.window));
        // Both foreground and focus are required: the focus alone might read as button 2 before
        // the window is active again.
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == w.window && tool->Focus() == w.button[2]; }, 3s))
            << "focus on " << FocusName(w, tool->Focus());
    }
}

// tabs is the number of Tabs from button 0, so each button gets Esc in turn; a fresh window is
// opened each round because Esc closes it.
TEST_F(ExamplesKeyboard, EscClosesOnlyTheExamplesWindowWhicheverButtonHasTheFocus) {
    for (int tabs = 0; tabs < 3; ++tabs) {
        SCOPED_TRACE("focus on 超级按钮" + std::to_string(tabs + 1));
        const ExamplesWindow w = OpenFresh();
        ASSERT_NE(w.window, nullptr);
        for (int i = 0; i < tabs; ++i) Key(VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == w.button[std::size_t(tabs)]; }, 3s));
        Key(VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(w.window); }, 3s)) << "still open";
        // ExamplesWindowsOf counts hidden windows too, so no hidden examples window may be left
        // either.
        EXPECT_TRUE(ExamplesWindowsOf(tool->Pid()).empty());
        EXPECT_TRUE(tool->Running());
        // The main window must stay visible.
        EXPECT_TRUE(IsWindowVisible(tool->Main()));
    }
}

// As in the main window: Windows hides the focus rectangles until the
// keyboard is used, and Tab must ask for them (the rig counts the requests).
TEST(ExamplesKeyboardOnWindows, TabAndShiftTabShowTheFocusRectangles) {
    // A separate tool is launched with Rig::WindowsVista instead of the fixture's shared one, and
    // its examples window is closed at the end.
    auto tool = Tool::Launch(20s, Rig::WindowsVista);
    ASSERT_TRUE(tool) << "the tool did not start with the rig's hook set";
    const MainControls c = FindMainControls(*tool);
    const ExamplesWindow w = ClickExamples(*tool, c.examples);
    ASSERT_NE(w.window, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == w.button[0]; }, 5s));
    struct Step {
        bool shift;
        std::size_t focus;  // the button that must have it afterwards
    };
    for (const Step& s : {Step{false, 1}, Step{true, 0}}) {
        SCOPED_TRACE(s.shift ? "Shift+Tab" : "Tab");
        // The count is read before each key, so every step needs a new request of its own.
        const UINT_PTR before = RigCount(w.window, kRigShowFocusCues);
        if (s.shift)
            KeyWith(VK_SHIFT, VK_TAB);
        else
            Key(VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == w.button[s.focus]; }, 3s));
        EXPECT_GT(RigCount(w.window, kRigShowFocusCues), before) << "no request to show the focus rectangles";
    }
    EXPECT_TRUE(CloseAndWait(w.window));
}

}  // namespace
}  // namespace e2e
