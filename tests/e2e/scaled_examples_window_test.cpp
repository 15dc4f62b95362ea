// The examples window at display scales from 100 % to 200 %: its size and
// place, its three buttons, pictures B and C in their buttons and picture A
// behind them, all by the one rule.
#include "tests/e2e/scaled.h"

#include <algorithm>

namespace e2e {
namespace {

class ScaledExamplesWindow : public ScaledTool {
protected:
    void SetUp() override {
        ScaledTool::SetUp();
        if (HasFatalFailure()) return;
        HWND button = tool->Find(L"Button", L"示例");
        ASSERT_NE(button, nullptr) << "no 示例 button";
        Click(button);
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (HWND w : ExamplesWindowsOf(tool->Pid()))
                    if (IsWindowVisible(w)) examples = w;
                return examples != nullptr;
            },
            5s))
            << "no examples window after a click on 示例";
        ParkPointer();
    }
    // Closed first, so that the tool can end in the ordinary way.
    void TearDown() override {
        if (examples && IsWindow(examples)) CloseAndWait(examples);
    }
    HWND examples = nullptr;
};

TEST_P(ScaledExamplesWindow, IsCentredAtItsScaledSize) {
    const RECT r = ScreenRectOf(examples);
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_NEAR(w, S(380, Dpi()), 1) << "outer width";
    EXPECT_NEAR(h, S(441, Dpi()), 1) << "outer height";
    EXPECT_NEAR(r.left, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, 1) << "not centred across";
    EXPECT_NEAR(r.top, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 1) << "not centred down";
}

TEST_P(ScaledExamplesWindow, PlacesItsButtonsAtTheirScaledRectangles) {
    const std::vector<HWND> buttons = ExampleButtonsByPlace(examples);
    ASSERT_EQ(buttons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("超级按钮" + std::to_string(i + 1));
        EXPECT_TRUE(RectNear(ClientRectOf(buttons[i]), ScaledRect(kExampleButtonRects[i], Dpi())));
    }
}

// Where a picture lies in its button: whatever is not the face, between
// columns clear of the frame on either side and in the rows where the face
// shows left of the picture (the frame's rows are lines across the whole
// button, however thick it is drawn).
std::optional<RECT> PictureBox(HWND button, int dpi) {
    RECT client{};
    GetClientRect(button, &client);
    const POINT origin = ScreenPoint(button, POINT{0, 0});
    const int w = client.right, h = client.bottom;
    const std::vector<COLORREF> px = ScreenPixels(RECT{origin.x, origin.y, origin.x + w, origin.y + h});
    if (px.size() != std::size_t(w) * std::size_t(h)) return std::nullopt;
    const COLORREF face = Face();
    const int side = S(8, dpi);
    const auto at = [&](int x, int y) { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; };
    RECT box{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        if (at(side, y) != face) continue;
        for (int x = side; x < w - side; ++x)
            if (at(x, y) != face) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    }
    if (box.right == 0) return std::nullopt;
    return box;
}

// Pictures B (110 x 34 at 96 DPI) and C (198 x 32) have no face-coloured
// border, so their box is the picture's. Neither button has the focus
// (超级按钮1 has) or the pointer.
TEST_P(ScaledExamplesWindow, DrawsPicturesBAndCAtTheirScaledSizeCentredInTheirButtons) {
    struct Case {
        const char* picture;
        std::size_t button;
        int width, height;
    };
    const Case cases[] = {{"picture B", 1, 110, 34}, {"picture C", 2, 198, 32}};
    const std::vector<HWND> buttons = ExampleButtonsByPlace(examples);
    ASSERT_EQ(buttons.size(), 3u);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.picture);
        HWND button = buttons[k.button];
        RECT client{};
        ASSERT_TRUE(GetClientRect(button, &client));
        const int w = S(k.width, Dpi()), h = S(k.height, Dpi());
        const LONG left = (client.right - w) / 2, top = (client.bottom - h) / 2;
        const RECT want{left, top, left + w, top + h};
        std::optional<RECT> box;
        WaitUntil([&] { return (box = PictureBox(button, Dpi())) && RectNear(*box, want); }, 2s, 50ms);
        ASSERT_TRUE(box) << "the button shows nothing but its face and frame";
        EXPECT_TRUE(RectNear(*box, want)) << "in a button of " << client.right << " x " << client.bottom;
    }
}

// Picture A (194 x 193 at 96 DPI) lies behind the buttons, centred in the
// client area; below them its left, right and bottom ends show.
TEST_P(ScaledExamplesWindow, DrawsTheBackgroundAtItsScaledSizeCentred) {
    const std::optional<RECT>& at96 = MeasuredAt96().backgroundInk;
    ASSERT_TRUE(at96) << "no background found at 96 DPI to compare with";
    const RECT want = ScaledRect(*at96, Dpi());
    // An edge of the picture is a pixel wide at 96, so it smears over a
    // scaled pixel and one more.
    const int slack = S(1, Dpi()) + 1;
    const auto fits = [&](const RECT& r) {
        return std::abs(r.left - want.left) <= slack && std::abs(r.right - want.right) <= slack &&
               std::abs(r.bottom - want.bottom) <= slack;
    };
    std::optional<RECT> got;
    WaitUntil([&] { return (got = BackgroundInkFromOrigin(examples, Dpi())) && fits(*got); }, 2s, 50ms);
    ASSERT_TRUE(got) << "no background below the buttons";
    SCOPED_TRACE("from the picture's place; at 96 DPI " + RectName(*at96) + ", scaled " + RectName(want) +
                 ", drawn " + RectName(*got));
    EXPECT_NEAR(got->left, want.left, slack) << "left end";
    EXPECT_NEAR(got->right, want.right, slack) << "right end";
    EXPECT_NEAR(got->bottom, want.bottom, slack) << "bottom";
}

INSTANTIATE_TEST_SUITE_P(, ScaledExamplesWindow, testing::Values(96, 120, 144, 192), DpiName);

}  // namespace
}  // namespace e2e
