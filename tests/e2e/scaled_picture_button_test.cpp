// The examples window and its picture buttons at every scale: moved onto a
// monitor of another scale (the rig's WM_DPICHANGED) it is laid out, drawn
// and lettered for the new DPI; at 150 % and 200 % each line of the frame,
// the focus rectangle's inset and the press shift are scaled, read from the
// screen's pixels.
#include <functional>

#include "tests/e2e/scaled.h"

namespace e2e {
namespace {

// The ink of 超级按钮1's caption, inside its focus rectangle (client
// coordinates of the button); the button has the focus.
std::optional<RECT> CaptionInk(HWND button, int dpi) {
    RECT client{};
    GetClientRect(button, &client);
    const int in = S(4, dpi) + 1;
    return InkBox(button, RECT{in, in, client.right - in, client.bottom - in}, Face());
}

// --- a move onto a monitor of another scale ------------------------------------

// From 100 % onto a 200 % monitor, and from 150 % onto a 100 % one.
int TargetDpi(int from) { return from == kBaseDpi ? 192 : kBaseDpi; }

using ScaledExamplesDpiChange = ScaledExamplesTool;

TEST_P(ScaledExamplesDpiChange, TheButtonsPicturesCaptionAndBackgroundTakeTheNewDpi) {
    const int to = TargetDpi(Dpi());
    const std::vector<HWND> buttons = ExampleButtonsByPlace(examples);
    ASSERT_EQ(buttons.size(), 3u);
    std::optional<RECT> before;
    WaitUntil([&] { return (before = CaptionInk(buttons[0], Dpi())).has_value(); }, 2s, 50ms);
    ASSERT_TRUE(before) << "no caption on 超级按钮1 before the move";

    ASSERT_TRUE(MoveToDpi(examples, to)) << "the rig did not answer";
    ParkPointer();
    ExpectExampleButtonsScaled(examples, to);
    ExpectPicturesScaled(examples, to);
    ExpectBackgroundScaled(examples, to);
    // The caption's font is made again for the new scale: its letters grow
    // or shrink with it.
    const LONG want = MulDiv(before->bottom - before->top, to, Dpi());
    std::optional<RECT> after;
    WaitUntil([&] { return (after = CaptionInk(buttons[0], to)) && std::abs(after->bottom - after->top - want) <= 2; },
              2s, 50ms);
    ASSERT_TRUE(after) << "no caption on 超级按钮1 after the move";
    EXPECT_NEAR(after->bottom - after->top, want, 2)
        << "the caption's height; " << before->bottom - before->top << " px at " << Dpi() << " DPI";
}

INSTANTIATE_TEST_SUITE_P(, ScaledExamplesDpiChange, testing::Values(96, 144), DpiName);

// --- the picture button's lines, focus rectangle and press shift -----------------

// One line of the frame: `count` pixels of `colour`, from `start` inwards.
struct LineCheck {
    const char* what;
    int start;  // pixels from the edge
    COLORREF colour;
};

// Fails the current test unless, from each of the four edges inwards (at
// the middle of the side, and at `along` for the top and bottom, clear of
// picture and caption), the button shows its lines `line` pixels thick.
void ExpectLines(HWND button, int along, int line, const std::vector<LineCheck>& topLeft,
                 const std::vector<LineCheck>& bottomRight) {
    std::string last;
    const auto check = [&](const ButtonPixels& b) {
        std::string failures;
        const int midY = b.Height() / 2;
        for (const LineCheck& l : topLeft) {
            const int fromTop = b.Run(along, l.start, 0, 1, l.colour);
            const int fromLeft = b.Run(l.start, midY, 1, 0, l.colour);
            if (fromTop != line || fromLeft != line)
                failures += std::string(l.what) + ": " + std::to_string(fromTop) + " px at the top, " +
                            std::to_string(fromLeft) + " at the left; ";
        }
        for (const LineCheck& l : bottomRight) {
            const int fromBottom = b.Run(along, b.Height() - 1 - l.start, 0, -1, l.colour);
            const int fromRight = b.Run(b.Width() - 1 - l.start, midY, -1, 0, l.colour);
            if (fromBottom != line || fromRight != line)
                failures += std::string(l.what) + ": " + std::to_string(fromBottom) + " px at the bottom, " +
                            std::to_string(fromRight) + " at the right; ";
        }
        return failures;
    };
    WaitUntil(
        [&] {
            const ButtonPixels b(button);
            last = b.Valid() ? check(b) : "the button cannot be read";
            return last.empty();
        },
        2s, 50ms);
    EXPECT_EQ(last, "") << "each line " << line << " px thick";
}

using ScaledPictureButton = ScaledExamplesTool;

TEST_P(ScaledPictureButton, EachLineOfTheFrameIsScaled) {
    const int line = S(1, Dpi());
    const std::vector<HWND> buttons = ExampleButtonsByPlace(examples);
    ASSERT_EQ(buttons.size(), 3u);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), light = GetSysColor(COLOR_3DLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    const int along = S(20, Dpi());  // left of picture and caption
    {
        SCOPED_TRACE("超级按钮3, the raised edge");
        ExpectLines(buttons[2], along, line, {{"highlight", 0, highlight}, {"light", line, light}},
                    {{"dark shadow", 0, dark}, {"shadow", line, shadow}});
    }
    {
        SCOPED_TRACE("超级按钮1, focused: the outline, then the raised edge");
        const COLORREF black = RGB(0, 0, 0);
        ExpectLines(buttons[0], along, line, {{"outline", 0, black}, {"highlight", line, highlight}},
                    {{"outline", 0, black}, {"dark shadow", line, dark}});
    }
    {
        SCOPED_TRACE("超级按钮3, pressed: the shadow frame");
        ASSERT_TRUE(SendMessageTimeoutW(buttons[2], BM_SETSTATE, TRUE, 0, SMTO_ABORTIFHUNG, 5000, nullptr));
        ExpectLines(buttons[2], along, line, {{"shadow", 0, shadow}}, {{"shadow", 0, shadow}});
        SendMessageTimeoutW(buttons[2], BM_SETSTATE, FALSE, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    }
}

TEST_P(ScaledPictureButton, TheFocusRectangleIsItsScaledInsetInside) {
    const std::vector<HWND> buttons = ExampleButtonsByPlace(examples);
    ASSERT_EQ(buttons.size(), 3u);
    ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == buttons[0]; }, 3s)) << "超级按钮1 has not the focus";
    const int inset = S(4, Dpi());
    const COLORREF face = Face();
    // Along the left side and the top, clear of the caption: the dots in the
    // column and the row `inset` in, plain face right inside them.
    int dotsLeft = 0, dotsTop = 0, inside = 0;
    WaitUntil(
        [&] {
            const ButtonPixels b(buttons[0]);
            if (!b.Valid()) return false;
            dotsLeft = dotsTop = inside = 0;
            for (int y = S(12, Dpi()); y < S(28, Dpi()); ++y) {
                dotsLeft += b.At(inset, y) != face;
                inside += b.At(inset + 1, y) != face;
            }
            for (int x = S(12, Dpi()); x < S(30, Dpi()); ++x) {
                dotsTop += b.At(x, inset) != face;
                inside += b.At(x, inset + 1) != face;
            }
            return dotsLeft > 0 && dotsTop > 0 && inside == 0;
        },
        2s, 50ms);
    EXPECT_GT(dotsLeft, 0) << "no dots in the column " << inset << " px in";
    EXPECT_GT(dotsTop, 0) << "no dots in the row " << inset << " px in";
    EXPECT_EQ(inside, 0) << "pixels other than the face right inside the focus rectangle";
}

TEST_P(ScaledPictureButton, APressMovesThePictureByTheScaledShift) {
    const std::vector<HWND> buttons = ExampleButtonsByPlace(examples);
    ASSERT_EQ(buttons.size(), 3u);
    HWND button = buttons[1];  // picture B, neither focused nor pointed at
    std::optional<RECT> up;
    WaitUntil([&] { return (up = PictureBox(button, Dpi(), Face())).has_value(); }, 2s, 50ms);
    ASSERT_TRUE(up) << "no picture before the press";
    // Pressed without the focus, the face turns to the pressed colour.
    ASSERT_TRUE(SendMessageTimeoutW(button, BM_SETSTATE, TRUE, 0, SMTO_ABORTIFHUNG, 5000, nullptr));
    const int shift = S(1, Dpi());
    const RECT want{up->left + shift, up->top + shift, up->right + shift, up->bottom + shift};
    std::optional<RECT> down;
    WaitUntil([&] { return (down = PictureBox(button, Dpi(), RGB(255, 0, 0))) && EqualRect(&*down, &want); }, 2s,
              50ms);
    SendMessageTimeoutW(button, BM_SETSTATE, FALSE, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    ASSERT_TRUE(down) << "no picture while pressed";
    EXPECT_EQ(RectName(*down), RectName(want)) << "up it is " << RectName(*up) << "; the shift is " << shift << " px";
}

INSTANTIATE_TEST_SUITE_P(, ScaledPictureButton, testing::Values(144, 192), DpiName);

}  // namespace
}  // namespace e2e
