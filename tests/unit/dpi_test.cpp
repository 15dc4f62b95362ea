// Lengths written at 96 DPI and the one rule that scales them.
#include <gtest/gtest.h>

#include "app/description.h"
#include "app/dpi.h"
#include "ui/examples/examples_window.h"
#include "ui/main/main_window.h"

namespace {

TEST(Dpi, ScaledRoundsToTheNearestPixelWithHalvesAwayFromZero) {
    struct Case {
        int x, dpi, expected;
    };
    const Case cases[] = {
        {646, 96, 646},  {646, 120, 808},  {646, 144, 969}, {646, 192, 1292},
        {37, 144, 56},   // 55.5: the half goes up
        {99, 120, 124},  // 123.75
        {1, 120, 1},     {1, 144, 2},       {2, 168, 4},   // 3.5
        {-12, 144, -18}, {-27, 120, -34},  // -33.75; font heights are negative
        {-1, 144, -2},   {0, 192, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Scaled(c.x, c.dpi), c.expected) << c.x << " at " << c.dpi;
}

TEST(Dpi, AStockFontHeightMeasuredAtTheSystemScaleComesBackToItsOwnAt96) {
    struct Case {
        int measured, systemDpi, at96;
    };
    const Case cases[] = {{-12, 96, -12}, {-15, 120, -12}, {-18, 144, -12}, {-24, 192, -12}, {-11, 144, -7}};
    for (const Case& c : cases) EXPECT_EQ(Unscaled(c.measured, c.systemDpi), c.at96) << c.measured;
}

TEST(Dpi, ControlsThatTouchAt96TouchAtEveryScaleAndKeepTheirSizeAt96) {
    // Edit box, clear button and option button of the first row: 144..560,
    // 560..584, 584..640. Scaling width and left apart would open gaps.
    const Rect row[] = {{144, 24, 416, 24}, {560, 24, 24, 24}, {584, 48, 56, 16}};
    for (int dpi : {96, 120, 144, 168, 192, 240}) {
        const Rect edit = Scaled(row[0], dpi), clear = Scaled(row[1], dpi), option = Scaled(row[2], dpi);
        EXPECT_EQ(edit.left + edit.width, clear.left) << dpi;
        EXPECT_EQ(clear.left + clear.width, option.left) << dpi;
        EXPECT_EQ(option.left + option.width, Scaled(640, dpi)) << dpi;
        EXPECT_EQ(edit.top + edit.height, Scaled(48, dpi)) << dpi;
        // The row labels end together at x = 136, one from 16, one from 37.
        const Rect label4 = Scaled(Rect{16, 24, 120, 24}, dpi), label5 = Scaled(Rect{37, 72, 99, 24}, dpi);
        EXPECT_EQ(label4.left + label4.width, label5.left + label5.width) << dpi;
    }
    const Rect same = Scaled(Rect{37, 72, 99, 24}, 96);
    EXPECT_EQ(same.left, 37);
    EXPECT_EQ(same.top, 72);
    EXPECT_EQ(same.width, 99);
    EXPECT_EQ(same.height, 24);
}

TEST(Dpi, TheClientAreaMustHoldEveryVisibleControl) {
    // The main window's timers lie inside anyway; what counts is where the
    // options end (x = 640) and the output row ends (y = 232).
    const Extent main = ControlsExtent(DescriptionOf(WindowId::Main));
    EXPECT_EQ(main.right, 640);
    EXPECT_EQ(main.bottom, 232);
    const Extent examples = ControlsExtent(DescriptionOf(WindowId::Examples));
    EXPECT_EQ(examples.right, 320);
    EXPECT_EQ(examples.bottom, 184);
}

}  // namespace
