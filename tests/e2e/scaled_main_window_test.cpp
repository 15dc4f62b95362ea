// The main window at display scales from 100 % to 200 %: its own process
// sees the scale as the window's DPI, the window and every control are laid
// out by the one rule, and the row labels draw their captions at the scaled
// size, whole and inside the label.
#include "tests/e2e/scaled.h"

namespace e2e {
namespace {

using ScaledMainWindow = ScaledTool;

// Under Wine 8 every program gets the scale, aware or not; under Wine 10 and
// Windows a program that does not declare itself aware reports 96 and is
// stretched.
TEST_P(ScaledMainWindow, ReportsTheScaleAsItsDpi) {
    EXPECT_EQ(WindowDpi(tool->Main()), UINT(Dpi())) << "GetDpiForWindow in the tool's own process";
}

TEST_P(ScaledMainWindow, IsCentredAndItsClientHoldsTheControls) {
    const int dpi = Dpi();
    const RECT outer = ScreenRectOf(tool->Main());
    RECT client{};
    ASSERT_TRUE(GetClientRect(tool->Main(), &client));
    const LONG w = outer.right - outer.left, h = outer.bottom - outer.top;
    EXPECT_GE(w, S(646, dpi)) << "outer width";
    EXPECT_GE(h, S(272, dpi)) << "outer height";
    // The controls end at (640, 232); a thick frame or a tall title bar may
    // need a larger window, and then only as large as it takes.
    EXPECT_GE(client.right, S(640, dpi)) << "client width";
    EXPECT_GE(client.bottom, S(232, dpi)) << "client height";
    if (w > S(646, dpi)) {
        EXPECT_NEAR(client.right, S(640, dpi), 1) << "grown wider than the controls need";
    }
    if (h > S(272, dpi)) {
        EXPECT_NEAR(client.bottom, S(232, dpi), 1) << "grown taller than the controls need";
    }
    EXPECT_NEAR(outer.left, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, 1) << "not centred across";
    EXPECT_NEAR(outer.top, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 1) << "not centred down";
}

TEST_P(ScaledMainWindow, PlacesEveryControlAtItsScaledRectangle) {
    const std::vector<Control> children = tool->Children();
    ASSERT_EQ(children.size(), std::size(kMainControlRows));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const MainControlRow& e = kMainControlRows[i];
        const Control& got = children[i];
        SCOPED_TRACE(testing::Message() << "#" << i + 1 << " " << e.unit);
        EXPECT_TRUE(IsKind(got, e.kind));
        if (e.kind != ControlKind::Timer) {
            EXPECT_EQ(got.text, e.text);
        }
        EXPECT_TRUE(RectNear(got.rect, ScaledRect(e.left, e.top, e.width, e.height, Dpi())));
    }
}

// "输入变色字体前边的字" fills its 120 px label at 96 DPI: a font that
// grew less than the label would leave a gap at the end, one that grew more
// (or a label that did not) would be cut.
TEST_P(ScaledMainWindow, DrawsTheRowCaptionsAtTheScaledSizeWholeInsideTheirLabels) {
    ExpectRowCaptionsScaled(tool->Main(), Dpi());
}

INSTANTIATE_TEST_SUITE_P(, ScaledMainWindow, testing::Values(96, 120, 144, 192), DpiName);

}  // namespace
}  // namespace e2e
