/*
 * Finds the main window's controls for the tests and keeps one launched tool for each suite that
 * derives from SharedTool. FindMainControls looks some controls up by class and caption and others
 * by a point inside their 96-DPI rectangle, scaled to the display; a missing one fails the test
 * without stopping it. SetUpTestSuite launches the tool once and fills the static controls before
 * any test runs. Each test's SetUp then only checks that the tool still runs and brings it
 * forward. ResetMainWindow, SettleInput and SyncToCaptionReset put that shared tool into a known
 * state between tests.
 */
#include "tests/e2e/main_controls.h"

#include <utility>

namespace e2e {

// Shared by every test of the suite; tool stays empty when the launch fails, and SetUp then
// reports that in each test.
std::optional<Tool> SharedTool::tool;
MainControls SharedTool::c;

// Row i is compared with the tool's child i, so these rows must follow the stacking order entry
// for entry.
const MainControlRow kMainControlRows[23] = {
    {"时钟2", ControlKind::Timer, 112, 0, 48, 16, L""},
    {"选择框2", ControlKind::Check, 16, 0, 112, 24, L"保持窗口最前"},
    {"按钮6", ControlKind::Push, 24, 160, 88, 40, L"示例"},
    {"标签6", ControlKind::Label, 16, 120, 120, 24, L"输入变色字体后边的字"},
    {"标签5", ControlKind::Label, 37, 72, 99, 24, L"输入要变色的字"},
    {"标签4", ControlKind::Label, 16, 24, 120, 24, L"输入变色字体前边的字"},
    {"时钟1", ControlKind::Timer, 568, 168, 40, 24, L""},
    {"选择框1", ControlKind::Check, 168, 168, 72, 16, L"字体加大"},
    {"标签3", ControlKind::Label, 600, 94, 40, 16, L"物资色"},
    {"标签2", ControlKind::Label, 600, 71, 32, 16, L"蓝色"},
    {"标签1", ControlKind::Label, 600, 47, 32, 16, L"红色"},
    {"单选框3", ControlKind::Option, 584, 96, 56, 16, L"物资色"},
    {"单选框2", ControlKind::Option, 584, 72, 56, 16, L"蓝色"},
    {"单选框1", ControlKind::Option, 584, 48, 56, 16, L"红色"},
    {"按钮5", ControlKind::Push, 560, 208, 56, 24, L"复制"},
    {"编辑框4", ControlKind::Edit, 144, 208, 416, 24, L""},
    {"按钮4", ControlKind::Push, 248, 144, 200, 56, L"生成"},
    {"按钮3", ControlKind::Push, 560, 120, 24, 24, L"×"},
    {"按钮2", ControlKind::Push, 560, 72, 24, 24, L"×"},
    {"按钮1", ControlKind::Push, 560, 24, 24, 24, L"×"},
    {"编辑框3", ControlKind::Edit, 144, 120, 416, 24, L""},
    {"编辑框2", ControlKind::Edit, 144, 72, 416, 24, L""},
    {"编辑框1", ControlKind::Edit, 144, 24, 416, 24, L""},
};

::testing::AssertionResult IsKind(const Control& c, ControlKind kind) {
    // BS_TYPEMASK keeps only the low button-type bits, so alignment and other style flags do not
    // change the kind.
    const LONG type = c.style & BS_TYPEMASK;
    const bool isButton = c.cls == L"Button";
    bool ok = false;
    switch (kind) {
        // A timer shows nothing, so any hidden child counts as one, whatever its class.
        case ControlKind::Timer: ok = !c.visible; break;
        case ControlKind::Edit: ok = c.visible && c.cls == L"Edit"; break;
        case ControlKind::Label: ok = c.visible && c.cls == L"Static"; break;
        case ControlKind::Push: ok = c.visible && isButton && type == BS_PUSHBUTTON; break;
        case ControlKind::Check:
            // The plain and the automatic variants look the same to a user, so either is accepted.
            ok = c.visible && isButton && (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX);
            break;
        case ControlKind::Option:
            ok = c.visible && isButton && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
            break;
    }
    if (ok) return ::testing::AssertionSuccess();
    // The failure names the class, the style in hex and the visibility, so a mismatched row shows
    // what was found instead.
    return ::testing::AssertionFailure() << "class " << testing::PrintToString(c.cls) << ", style 0x" << std::hex
                                         << c.style << (c.visible ? ", visible" : ", hidden");
}

MainControls FindMainControls(const Tool& tool, int dpi) {
    // Points inside each control at 96 DPI, scaled as the layout is.
    const auto at = [dpi](int x, int y) { return POINT{MulDiv(x, dpi, kBaseDpi), MulDiv(y, dpi, kBaseDpi)}; };
    MainControls c;
    // The edit boxes and the × buttons have no caption that tells them apart, so each is found by
    // the centre of its 96-DPI rectangle: 编辑框1 spans 144..560 by 24..48, whose middle is (352,
    // 36).
    c.input1 = tool.FindAt(L"Edit", at(352, 36));
    c.input2 = tool.FindAt(L"Edit", at(352, 84));
    c.input3 = tool.FindAt(L"Edit", at(352, 132));
    c.output = tool.FindAt(L"Edit", at(352, 220));
    // Each × is 24 px wide at x 560, so x 572 is its middle.
    c.clear1 = tool.FindAt(L"Button", at(572, 36));
    c.clear2 = tool.FindAt(L"Button", at(572, 84));
    c.clear3 = tool.FindAt(L"Button", at(572, 132));
    // Controls whose caption is unique are found by class and text. The three colour words each
    // appear twice, on an option button and on a Static label, and are told apart by class.
    c.generate = tool.Find(L"Button", L"生成");
    // Found by place because its caption changes after a click. The centre of 按钮5 at (560, 208),
    // 56 by 24, is (588, 220).
    c.copy = tool.FindAt(L"Button", at(588, 220));
    c.red = tool.Find(L"Button", L"红色");
    c.blue = tool.Find(L"Button", L"蓝色");
    c.supply = tool.Find(L"Button", L"物资色");
    c.redLabel = tool.Find(L"Static", L"红色");
    c.blueLabel = tool.Find(L"Static", L"蓝色");
    c.supplyLabel = tool.Find(L"Static", L"物资色");
    c.enlarge = tool.Find(L"Button", L"字体加大");
    c.keepOnTop = tool.Find(L"Button", L"保持窗口最前");
    c.examples = tool.Find(L"Button", L"示例");
    const std::pair<const char*, HWND> found[] = {
        {"input 1", c.input1}, {"input 2", c.input2}, {"input 3", c.input3}, {"output", c.output},
        {"× 1", c.clear1}, {"× 2", c.clear2}, {"× 3", c.clear3}, {"生成", c.generate}, {"复制", c.copy},
        {"红色", c.red}, {"蓝色", c.blue}, {"物资色", c.supply}, {"红色 label", c.redLabel},
        {"蓝色 label", c.blueLabel}, {"物资色 label", c.supplyLabel}, {"字体加大", c.enlarge},
        {"保持窗口最前", c.keepOnTop}, {"示例", c.examples}};
    // EXPECT rather than ASSERT, so every missing control is reported and the partly filled set is
    // still returned; callers that need all of them check HasFailure.
    for (const auto& [name, h] : found)
        EXPECT_NE(h, nullptr) << "a control of the main window is missing: " << name << " at " << dpi << " DPI";
    return c;
}

POINT MarkOf(HWND option) {
    const RECT r = ScreenRectOf(option);
    // The mark is at the left end; the coloured label covers the caption.
    return POINT{r.left + 6, (r.top + r.bottom) / 2};
}

void ResetMainWindow(const MainControls& c) {
    for (HWND edit : {c.input1, c.input2, c.input3, c.output}) SetText(edit, L"");
    SetCheck(c.red, true);
    SetCheck(c.blue, false);
    SetCheck(c.supply, false);
    SetCheck(c.enlarge, false);
    SetCheck(c.keepOnTop, false);
}

bool SettleInput(const Tool& tool, const MainControls& c) {
    if (tool.Focus() == c.input1) {
        // Already there: step away first, or the click would prove nothing.
        Key(VK_TAB);
        if (!WaitUntil([&] { return tool.Focus() != c.input1; }, 5s)) return false;
    }
    Click(c.input1);
    return WaitUntil([&] { return tool.Focus() == c.input1; }, 5s);
}

bool SyncToCaptionReset(const Tool& tool, const MainControls& c) {
    // The first change can be missed when a reset falls right after the
    // click; then the copy is simply made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A failed BringToFront ends the wait at once, without using up the remaining attempts.
        if (!tool.BringToFront()) return false;
        Click(c.copy);
        // Both waits poll every 2 ms, so the moment of the reset is caught closely. A caption that
        // does not change within 1.5 s, or does not come back within 4 s, costs one of the three
        // attempts; after the third, the function returns false.
        if (!WaitUntil([&] { return TextOf(c.copy) != L"复制"; }, 1500ms, 2ms)) continue;
        if (WaitUntil([&] { return TextOf(c.copy) == L"复制"; }, 4s, 2ms)) return true;
    }
    return false;
}

void SharedTool::SetUpTestSuite() {
    // The launch uses Tool::Launch's defaults, and the controls are looked up at the 96 DPI
    // default.
    tool = Tool::Launch();
    if (tool) c = FindMainControls(*tool);
}

// Destroys the shared Tool object, so the next suite starts from a launch of its own.
void SharedTool::TearDownTestSuite() { tool.reset(); }

// A failed ASSERT here skips the test body. A tool that has ended therefore fails each remaining
// test with a message, instead of letting it use stale handles.
void SharedTool::SetUp() {
    ASSERT_TRUE(tool.has_value()) << "the tool did not start or showed no main window";
    ASSERT_TRUE(tool->Running()) << "the tool has ended";
    ASSERT_TRUE(tool->BringToFront()) << "the main window cannot be brought to the front";
}

}  // namespace e2e
