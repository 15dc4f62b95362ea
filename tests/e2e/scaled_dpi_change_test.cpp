// The main window moved onto a 200 % monitor, as Windows tells it: one
// WM_DPICHANGED with the new DPI and a suggested rectangle, played by the rig
// inside the tool (Wine has one monitor and never sends it). The tool lays
// itself out again at 192 DPI in that rectangle and loses nothing the user
// typed, chose or ticked. From 100 % and from 150 %.
#include "tests/e2e/scaled.h"

namespace e2e {
namespace {

constexpr int kMonitorDpi = 192;

using ScaledDpiChange = ScaledTool;

TEST_P(ScaledDpiChange, TheWindowTakesTheSuggestedRectangleAndTheControlsTheirNewOnes) {
    const RECT before = ScreenRectOf(tool->Main());
    ASSERT_TRUE(MoveToDpi(tool->Main(), kMonitorDpi)) << "the rig did not answer";
    // What the rig suggested: the same corner, the size scaled.
    const LONG w = MulDiv(before.right - before.left, kMonitorDpi, Dpi());
    const LONG h = MulDiv(before.bottom - before.top, kMonitorDpi, Dpi());
    const RECT after = ScreenRectOf(tool->Main());
    SCOPED_TRACE("suggested " + RectName(RECT{before.left, before.top, before.left + w, before.top + h}) +
                 ", taken " + RectName(after));
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_GE(after.right - after.left, w);
    EXPECT_GE(after.bottom - after.top, h);
    RECT client{};
    ASSERT_TRUE(GetClientRect(tool->Main(), &client));
    EXPECT_GE(client.right, S(640, kMonitorDpi)) << "the client does not hold the controls";
    EXPECT_GE(client.bottom, S(232, kMonitorDpi)) << "the client does not hold the controls";

    const std::vector<Control> children = tool->Children();
    ASSERT_EQ(children.size(), std::size(kMainControlRows));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const MainControlRow& e = kMainControlRows[i];
        SCOPED_TRACE(testing::Message() << "#" << i + 1 << " " << e.unit);
        EXPECT_TRUE(RectNear(children[i].rect, ScaledRect(e.left, e.top, e.width, e.height, kMonitorDpi)));
    }
    // The fonts are made again for the new scale.
    ExpectRowCaptionsScaled(tool->Main(), kMonitorDpi);
}

TEST_P(ScaledDpiChange, TextsSelectionChecksFocusAndKeepOnTopStay) {
    const MainControls c = FindMainControls(*tool, Dpi());
    ASSERT_FALSE(HasFailure());
    const std::wstring texts[3] = {L"我这里有", L"老婆", L"！！"};
    const HWND inputs[3] = {c.input1, c.input2, c.input3};
    for (int i = 0; i < 3; ++i) {
        Click(inputs[i]);
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == inputs[i]; }, 5s));
        Type(texts[i]);
    }
    ClickAt(MarkOf(c.blue));
    Click(c.enlarge);
    Click(c.keepOnTop);
    Click(c.input2);  // the focus to stay
    ASSERT_TRUE(WaitUntil(
        [&] {
            return TextOf(c.input3) == texts[2] && CheckOf(c.blue) == BST_CHECKED &&
                   CheckOf(c.enlarge) == BST_CHECKED && CheckOf(c.keepOnTop) == BST_CHECKED &&
                   tool->Focus() == c.input2;
        },
        5s))
        << "the input before the change did not arrive";

    ASSERT_TRUE(MoveToDpi(tool->Main(), kMonitorDpi)) << "the rig did not answer";
    // Found again at their 200 % places: whether the tool kept its controls
    // or made new ones is its own affair.
    const MainControls a = FindMainControls(*tool, kMonitorDpi);
    ASSERT_FALSE(HasFailure()) << "the controls are not at their 200 % places";
    const HWND inputsAfter[3] = {a.input1, a.input2, a.input3};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextOf(inputsAfter[i]), texts[i]) << "input " << i + 1;
    EXPECT_EQ(CheckOf(a.red), BST_UNCHECKED);
    EXPECT_EQ(CheckOf(a.blue), BST_CHECKED);
    EXPECT_EQ(CheckOf(a.supply), BST_UNCHECKED);
    EXPECT_EQ(CheckOf(a.enlarge), BST_CHECKED);
    EXPECT_EQ(CheckOf(a.keepOnTop), BST_CHECKED);
    EXPECT_EQ(tool->Focus(), a.input2) << "the focus left the second input";
    EXPECT_TRUE(WaitUntil([&] { return (GetWindowLongPtrW(tool->Main(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, 1s))
        << "the window is no longer kept on top";
    // And what the tool does with them is unchanged.
    Click(a.generate);
    std::wstring line;
    EXPECT_TRUE(WaitUntil([&] { return (line = TextOf(a.output)) == L"我这里有<blue><big>老婆</big></blue>！！"; }, 5s))
        << testing::PrintToString(line);
}

INSTANTIATE_TEST_SUITE_P(, ScaledDpiChange, testing::Values(96, 144), DpiName);

}  // namespace
}  // namespace e2e
