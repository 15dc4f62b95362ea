// The picture buttons' drawing of press and focus, read from the screen:
// held down, the picture or caption moves one pixel right and down; focused,
// a dotted rectangle runs 4 pixels inside the edge, and only then.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "tests/e2e/examples_window.h"

namespace e2e {
namespace {

constexpr COLORREF kPressedFace = RGB(255, 0, 0);  // BkColorIn

// A button's pixels as the screen shows them, row by row.
struct Shot {
    int w = 0, h = 0;
    std::vector<COLORREF> px;
    COLORREF at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

// Taken once the button has finished painting: the same pixels twice in a
// row. On a loaded machine a shot taken as soon as the face shows the press
// can catch the face filled and the picture not yet drawn on it.
Shot ShotOf(HWND button) {
    const RECT r = ScreenRectOf(button);
    Shot last{r.right - r.left, r.bottom - r.top, ScreenPixels(r)};
    WaitUntil(
        [&] {
            PumpFor(50ms);
            std::vector<COLORREF> now = ScreenPixels(r);
            const bool same = now == last.px;
            last.px = std::move(now);
            return same;
        },
        3s);
    return last;
}

// Where the picture or caption lies: whatever is not the face. Compared
// inside the edge, the outline and the focus rectangle, and the offset that
// fits the pressed shape onto the normal one best is how far it moved.
constexpr int kInside = 6;
constexpr int kMostShift = 2;

struct Fit {
    int dx, dy;
    long mismatches, content;
};

Fit BestFit(const Shot& normal, COLORREF normalFace, const Shot& pressed, COLORREF pressedFace) {
    Fit best{0, 0, LONG_MAX, 0};
    for (int dy = -kMostShift; dy <= kMostShift; ++dy) {
        for (int dx = -kMostShift; dx <= kMostShift; ++dx) {
            long mismatches = 0, content = 0;
            for (int y = kInside + kMostShift; y < normal.h - kInside - kMostShift; ++y) {
                for (int x = kInside + kMostShift; x < normal.w - kInside - kMostShift; ++x) {
                    const bool before = normal.at(x, y) != normalFace;
                    const bool after = pressed.at(x + dx, y + dy) != pressedFace;
                    content += before;
                    mismatches += before != after;
                }
            }
            if (mismatches < best.mismatches) best = {dx, dy, mismatches, content};
        }
    }
    return best;
}

using ExamplesPress = ExamplesTest;

TEST_F(ExamplesPress, HeldDownThePictureOrCaptionMovesOnePixelRightAndDown) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("超级按钮" + std::to_string(i + 1));
        const ExamplesWindow w = OpenFresh();
        ASSERT_NE(w.window, nullptr);
        HWND button = w.button[i];
        for (std::size_t k = 0; k < i; ++k) Key(VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == button; }, 3s));
        const RECT r = ScreenRectOf(button);
        const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const POINT faceAt{r.left + kInside, r.top + (r.bottom - r.top) / 2};  // left of any content
        // Focused, not pressed: the face is the button face.
        ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(faceAt) == face; }, 2s));
        PumpFor(100ms);
        const Shot normal = ShotOf(button);

        // Under Wine 10 a press now and then goes unseen right after the
        // window opened (once in about six runs): the pointer is brought
        // there first, and a press that shows nothing is let go outside and
        // tried once more. A button that never shows the pressed face
        // still fails both.
        const auto pressedFaceShows = [&] {
            MoveMouse(middle);
            LeftDownAt(middle);
            return WaitUntil([&] { return ScreenPixel(faceAt) == kPressedFace; }, 2s);
        };
        bool down = pressedFaceShows();
        if (!down) {
            LeftUpAt(POINT{r.left - 20, r.top - 8});
            down = pressedFaceShows();
        }
        PumpFor(100ms);
        const Shot pressed = ShotOf(button);
        // Let go outside: the press ends without a click.
        MoveMouse(POINT{r.left - 20, r.top - 8});
        LeftUpAt(POINT{r.left - 20, r.top - 8});
        ASSERT_TRUE(down) << "the button never showed the pressed face";

        const Fit fit = BestFit(normal, face, pressed, kPressedFace);
        EXPECT_GT(fit.content, 100) << "hardly any picture or caption to follow";
        EXPECT_EQ(fit.dx, 1) << fit.mismatches << " pixels differ at the best offset";
        EXPECT_EQ(fit.dy, 1) << fit.mismatches << " pixels differ at the best offset";
        EXPECT_LT(fit.mismatches, fit.content / 10) << "the pressed shape is not the normal one moved";
    }
}

// A column or row of a focus rectangle drawn with DrawFocusRect: every other
// pixel is changed, the rest is the face.
bool Dotted(const Shot& s, COLORREF face, POINT from, POINT step, int count) {
    for (int k = 0; k + 1 < count; ++k) {
        const POINT a{from.x + k * step.x, from.y + k * step.y};
        const bool dot = s.at(a.x, a.y) != face;
        const bool next = s.at(a.x + step.x, a.y + step.y) != face;
        if (dot == next) return false;
    }
    return true;
}

bool Plain(const Shot& s, COLORREF face, POINT from, POINT step, int count) {
    for (int k = 0; k < count; ++k)
        if (s.at(from.x + k * step.x, from.y + k * step.y) != face) return false;
    return true;
}

TEST_F(ExamplesPress, OnlyTheFocusedButtonHasTheDottedRectangleFourPixelsInside) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const ExamplesWindow w = OpenFresh();
    ASSERT_NE(w.window, nullptr);
    for (std::size_t focused = 0; focused < 3; ++focused) {
        SCOPED_TRACE("focus on 超级按钮" + std::to_string(focused + 1));
        if (focused > 0) Key(VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == w.button[focused]; }, 3s));
        PumpFor(100ms);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("超级按钮" + std::to_string(i + 1));
            const Shot s = ShotOf(w.button[i]);
            ASSERT_EQ(s.w, 272);
            ASSERT_EQ(s.h, 40);
            const int in = 4, side = s.h - 2 * in;  // the rectangle's left and right sides
            const int top = 27;                       // of its top and bottom, the stretch clear of content
            if (i == focused) {
                EXPECT_TRUE(Dotted(s, face, {in, in}, {0, 1}, side)) << "left side";
                EXPECT_TRUE(Dotted(s, face, {s.w - 1 - in, in}, {0, 1}, side)) << "right side";
                EXPECT_TRUE(Dotted(s, face, {in, in}, {1, 0}, top)) << "top";
                EXPECT_TRUE(Dotted(s, face, {in, s.h - 1 - in}, {1, 0}, top)) << "bottom";
                // Exactly 4 inside: the columns beside it are plain face.
                EXPECT_TRUE(Plain(s, face, {in - 1, in + 2}, {0, 1}, side - 4)) << "3 inside";
                EXPECT_TRUE(Plain(s, face, {in + 1, in + 2}, {0, 1}, side - 4)) << "5 inside";
            } else {
                EXPECT_TRUE(Plain(s, face, {in, in}, {0, 1}, side)) << "left side of an unfocused button";
                EXPECT_TRUE(Plain(s, face, {in, in}, {1, 0}, top)) << "top of an unfocused button";
            }
        }
    }
}

}  // namespace
}  // namespace e2e
