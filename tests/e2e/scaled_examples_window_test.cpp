// The examples window at display scales from 100 % to 200 %: its size and
// place, its three buttons, pictures B and C in their buttons and picture A
// behind them, all by the one rule.
#include "tests/e2e/scaled.h"

#include <algorithm>

namespace e2e {
namespace {

using ScaledExamplesWindow = ScaledExamplesTool;

TEST_P(ScaledExamplesWindow, IsCentredAtItsScaledSize) {
    const RECT r = ScreenRectOf(examples);
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_NEAR(w, S(380, Dpi()), 1) << "outer width";
    EXPECT_NEAR(h, S(441, Dpi()), 1) << "outer height";
    EXPECT_NEAR(r.left, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, 1) << "not centred across";
    EXPECT_NEAR(r.top, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 1) << "not centred down";
}

TEST_P(ScaledExamplesWindow, PlacesItsButtonsAtTheirScaledRectangles) { ExpectExampleButtonsScaled(examples, Dpi()); }

TEST_P(ScaledExamplesWindow, DrawsPicturesBAndCAtTheirScaledSizeCentredInTheirButtons) {
    ExpectPicturesScaled(examples, Dpi());
}

TEST_P(ScaledExamplesWindow, DrawsTheBackgroundAtItsScaledSizeCentred) { ExpectBackgroundScaled(examples, Dpi()); }

INSTANTIATE_TEST_SUITE_P(, ScaledExamplesWindow, testing::Values(96, 120, 144, 192), DpiName);

}  // namespace
}  // namespace e2e
