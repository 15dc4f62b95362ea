// The title-bar and taskbar icons of both windows at the size their DPI
// asks for (16 and 32 px at 100 %, scaled), loaded from the image drawn for
// it: at start, and again after a move onto a 200 % monitor. Read inside
// the tool by the rig: Wine answers WM_GETICON from another process with
// nothing.
#include "tests/e2e/scaled.h"

namespace e2e {
namespace {

void ExpectIcons(HWND window, int dpi) {
    const IconSides sides = WindowIcons(window);
    EXPECT_EQ(sides.small, S(16, dpi)) << "the small icon at " << dpi << " DPI";
    EXPECT_EQ(sides.big, S(32, dpi)) << "the big icon at " << dpi << " DPI";
}

using ScaledIcons = ScaledExamplesTool;

TEST_P(ScaledIcons, BothWindowsShowIconsOfTheSizeTheirDpiAsksBeforeAndAfterAMove) {
    constexpr int kMonitorDpi = 192;
    for (HWND window : {tool->Main(), examples}) {
        SCOPED_TRACE(window == examples ? "the examples window" : "the main window");
        ExpectIcons(window, Dpi());
        ASSERT_TRUE(MoveToDpi(window, kMonitorDpi)) << "the rig did not answer";
        ExpectIcons(window, kMonitorDpi);
    }
}

INSTANTIATE_TEST_SUITE_P(, ScaledIcons, testing::Values(96, 144), DpiName);

}  // namespace
}  // namespace e2e
