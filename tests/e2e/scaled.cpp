/*
 * Checks that the tool's windows lay out and paint at a display scale as their 96-DPI
 * measurements, scaled, predict. Rectangles are scaled edge by edge with S and compared within a
 * slack in pixels. Ink is found by reading screen pixels and taking the bounding box of everything
 * that is not the background colour. Reference measurements are taken once, from a separate launch
 * of the tool, and cached by MeasuredAt96. ScaledTool::SetUp takes them before starting its own
 * tool at Dpi(), and ScaledExamplesTool also opens the examples window. The Expect functions then
 * compare what the scaled tool draws with those references.
 */
#include "tests/e2e/scaled.h"

#include <algorithm>
#include <cstdio>

namespace e2e {

// Each edge goes through S on its own: the right edge comes from left + width rather than from the
// width, so neighbouring controls share the same scaled edge.
RECT ScaledRect(int left, int top, int width, int height, int dpi) {
    return RECT{S(left, dpi), S(top, dpi), S(left + width, dpi), S(top + height, dpi)};
}

// Turns the rectangle into left, top, width and height and goes through the overload above, so
// both give the same edges.
RECT ScaledRect(const RECT& r, int dpi) {
    return ScaledRect(r.left, r.top, r.right - r.left, r.bottom - r.top, dpi);
}

std::string RectName(const RECT& r) {
    char s[80];
    std::snprintf(s, sizeof s, "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    return s;
}

testing::AssertionResult RectNear(const RECT& got, const RECT& want, int slack) {
    // The slack is inclusive: a difference equal to it in either direction still passes.
    const auto off = [slack](LONG a, LONG b) { return a - b > slack || b - a > slack; };
    if (off(got.left, want.left) || off(got.top, want.top) || off(got.right, want.right) ||
        off(got.bottom, want.bottom))
        return testing::AssertionFailure() << "is " << RectName(got) << ", expected " << RectName(want)
                                           << " within " << slack << " px";
    return testing::AssertionSuccess();
}

COLORREF Face() { return GetSysColor(COLOR_BTNFACE); }

std::optional<RECT> InkBox(HWND window, const RECT& area, COLORREF paper) {
    // area is in the window's client coordinates. Only its top-left corner is converted to screen
    // coordinates, because the width and height are the same in both.
    const POINT origin = ScreenPoint(window, POINT{area.left, area.top});
    const int w = area.right - area.left, h = area.bottom - area.top;
    const std::vector<COLORREF> px = ScreenPixels(RECT{origin.x, origin.y, origin.x + w, origin.y + h});
    // Pixels are indexed row by row, w per row, so any read whose size is not w × h is treated as
    // no result rather than indexed.
    if (px.size() != std::size_t(w) * std::size_t(h)) return std::nullopt;
    // Starts inverted, so the first ink pixel sets all four edges. Right and bottom are exclusive:
    // a single ink pixel at (3, 5) gives {3, 5, 4, 6}.
    RECT box{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[std::size_t(y) * std::size_t(w) + std::size_t(x)] != paper) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    // right is still LONG_MIN only when every pixel matched paper.
    if (box.right == LONG_MIN) return std::nullopt;
    // Moves the box from area-relative back to client coordinates.
    OffsetRect(&box, area.left, area.top);
    return box;
}

// Rows 5, 4 and 3 are 标签4, 标签5 and 标签6, at tops 24, 72 and 120, so index i runs from the top row
// down. rowLabelInk uses the same order.
const MainControlRow* const kRowLabels[3] = {&kMainControlRows[5], &kMainControlRows[4], &kMainControlRows[3]};

std::optional<RECT> RowLabelInk(HWND main, const MainControlRow& label, int dpi) {
    // From the window's left edge to the edit boxes, which start at 144.
    return InkBox(main, ScaledRect(0, label.top, 144, label.height, dpi), Face());
}

void ExpectRowCaptionsScaled(HWND main, int dpi) {
    const At96& at96 = MeasuredAt96();
    for (int i = 0; i < 3; ++i) {
        const MainControlRow& label = *kRowLabels[i];
        SCOPED_TRACE(label.unit);
        if (!at96.rowLabelInk[i]) {
            ADD_FAILURE() << "no caption found at 96 DPI to compare with";
            continue;
        }
        const RECT ref = *at96.rowLabelInk[i];
        // The caption's place in its label and its size at 96, scaled.
        const LONG left = S(label.left, dpi) + S(ref.left - label.left, dpi);
        const LONG top = S(label.top, dpi) + S(ref.top - label.top, dpi);
        const RECT want{left, top, left + S(ref.right - ref.left, dpi), top + S(ref.bottom - ref.top, dpi)};
        // within allows one pixel beyond each edge of the scaled label.
        const RECT inside = ScaledRect(label.left, label.top, label.width, label.height, dpi);
        const auto within = [&](const RECT& r) {
            return r.left >= inside.left - 1 && r.top >= inside.top - 1 && r.right <= inside.right + 1 &&
                   r.bottom <= inside.bottom + 1;
        };
        std::optional<RECT> ink;
        // Polls for up to 3 s while painting finishes. The result of the wait is ignored, so a
        // timeout still reports the last measurement below.
        WaitUntil(
            [&] {
                ink = RowLabelInk(main, label, dpi);
                return ink && RectNear(*ink, want, 2) && within(*ink);
            },
            3s, 50ms);
        if (!ink) {
            ADD_FAILURE() << "nothing drawn in the row left of the edit boxes";
            continue;
        }
        EXPECT_TRUE(RectNear(*ink, want, 2)) << "the caption's ink; at 96 DPI it is " << RectName(ref);
        EXPECT_TRUE(within(*ink)) << "the caption's ink " << RectName(*ink) << " leaves the label "
                                  << RectName(inside);
    }
}

std::vector<HWND> ExampleButtonsByPlace(HWND window) {
    std::vector<Control> buttons;
    for (const Control& c : ChildrenOf(window))
        if (c.visible && lstrcmpiW(c.cls.c_str(), L"Button") == 0) buttons.push_back(c);
    // Index 0 is the topmost button. std::sort is not stable, so buttons with equal tops have no
    // fixed order.
    std::sort(buttons.begin(), buttons.end(), [](const Control& a, const Control& b) { return a.rect.top < b.rect.top; });
    std::vector<HWND> out;
    for (const Control& c : buttons) out.push_back(c.hwnd);
    return out;
}

std::optional<RECT> BackgroundInkFromOrigin(HWND examples, int dpi) {
    RECT client{};
    GetClientRect(examples, &client);
    // Starts at 0, so with no buttons the whole client area is searched.
    LONG below = 0;  // the band under the lowest button, where only the background draws
    for (HWND b : ExampleButtonsByPlace(examples)) below = std::max(below, ClientRectOf(b).bottom);
    std::optional<RECT> ink = InkBox(examples, RECT{0, below, client.right, client.bottom}, Face());
    // Subtracts half of the client's excess over S(194, dpi) and S(193, dpi), so the box is
    // measured from the corner of an area of that size centred in the client.
    if (ink) OffsetRect(&*ink, -(client.right - S(194, dpi)) / 2, -(client.bottom - S(193, dpi)) / 2);
    return ink;
}

// Where a picture lies in its button: whatever is not the face, between
// columns clear of the frame on either side and in the rows where the face
// shows left of the picture (the frame's rows are lines across the whole
// button, however thick it is drawn).
std::optional<RECT> PictureBox(HWND button, int dpi, COLORREF face) {
    const ButtonPixels b(button);
    if (!b.Valid()) return std::nullopt;
    const int w = b.Width(), h = b.Height();
    // Only rows whose pixel in column side shows the face are scanned, which leaves out frame rows
    // drawn across the button. Columns closer than side to either edge are skipped.
    const int side = S(8, dpi);
    // Inverted start: any found pixel makes right at least side + 1, so right == 0 means nothing
    // but face was found.
    RECT box{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        if (b.At(side, y) != face) continue;
        for (int x = side; x < w - side; ++x)
            if (b.At(x, y) != face) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    }
    if (box.right == 0) return std::nullopt;
    return box;
}

void ExpectExampleButtonsScaled(HWND examples, int dpi) {
    const std::vector<HWND> buttons = ExampleButtonsByPlace(examples);
    // A failed ASSERT here returns only from this function, not from the calling test.
    ASSERT_EQ(buttons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("超级按钮" + std::to_string(i + 1));
        // Compared top to bottom with kExampleButtonRects.
        EXPECT_TRUE(RectNear(ClientRectOf(buttons[i]), ScaledRect(kExampleButtonRects[i], dpi)));
    }
}

void ExpectPicturesScaled(HWND examples, int dpi) {
    struct Case {
        const char* picture;
        std::size_t button;
        int width, height;
        bool transparent;  // has pixels of the transparent colour, which show the face
    };
    // Buttons 1 and 2 are the second and third from the top; the sizes are at 96 DPI.
    const Case cases[] = {{"picture B", 1, 110, 34, true}, {"picture C", 2, 198, 32, false}};
    const std::vector<HWND> buttons = ExampleButtonsByPlace(examples);
    ASSERT_EQ(buttons.size(), 3u);
    const COLORREF face = Face();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.picture);
        HWND button = buttons[k.button];
        RECT client{};
        ASSERT_TRUE(GetClientRect(button, &client));
        const int w = S(k.width, dpi), h = S(k.height, dpi);
        // The picture is expected to be centred. Integer division puts an odd leftover pixel on
        // the right and bottom: a client 121 wide with a picture 110 wide gives left 5.
        const LONG left = (client.right - w) / 2, top = (client.bottom - h) / 2;
        const RECT want{left, top, left + w, top + h};
        std::optional<RECT> box;
        // The assignment inside the condition keeps the last box even when the wait times out.
        WaitUntil([&] { return (box = PictureBox(button, dpi, face)) && RectNear(*box, want); }, 2s, 50ms);
        ASSERT_TRUE(box) << "the button shows nothing but its face and frame";
        EXPECT_TRUE(RectNear(*box, want)) << "in a button of " << client.right << " x " << client.bottom;
        // The transparent colour is keyed out exactly: none of it shows, and
        // where the picture has it, the face does.
        const POINT origin = ScreenPoint(button, POINT{box->left, box->top});
        const std::vector<COLORREF> px =
            ScreenPixels(RECT{origin.x, origin.y, origin.x + box->right - box->left, origin.y + box->bottom - box->top});
        const auto count = [&](COLORREF c) { return std::count(px.begin(), px.end(), c); };
        // The transparent colour must not appear at all, not even as a single pixel.
        EXPECT_EQ(count(RGB(236, 236, 236)), 0) << "pixels of the transparent colour";
        if (k.transparent) {
            EXPECT_GT(count(face), 0) << "no face shows through the picture";
        }
    }
}

void ExpectBackgroundScaled(HWND examples, int dpi) {
    const std::optional<RECT>& at96 = MeasuredAt96().backgroundInk;
    ASSERT_TRUE(at96) << "no background found at 96 DPI to compare with";
    const RECT want = ScaledRect(*at96, dpi);
    // An edge of the picture is a pixel wide at 96, so it smears over a
    // scaled pixel and one more.
    const int slack = S(1, dpi) + 1;
    // The top is not compared. The search band starts at the lowest button's bottom, so the ink's
    // top edge can be cut off there.
    const auto fits = [&](const RECT& r) {
        return std::abs(r.left - want.left) <= slack && std::abs(r.right - want.right) <= slack &&
               std::abs(r.bottom - want.bottom) <= slack;
    };
    std::optional<RECT> got;
    // The same polling as above: the last measurement is kept even when the wait times out.
    WaitUntil([&] { return (got = BackgroundInkFromOrigin(examples, dpi)) && fits(*got); }, 2s, 50ms);
    ASSERT_TRUE(got) << "no background below the buttons";
    SCOPED_TRACE("from the picture's place; at 96 DPI " + RectName(*at96) + ", scaled " + RectName(want) +
                 ", drawn " + RectName(*got));
    EXPECT_NEAR(got->left, want.left, slack) << "left end";
    EXPECT_NEAR(got->right, want.right, slack) << "right end";
    EXPECT_NEAR(got->bottom, want.bottom, slack) << "bottom";
}

namespace {

bool Same(const std::optional<RECT>& a, const std::optional<RECT>& b) {
    // Two empty results are equal. EqualRect is reached only when both hold a rectangle.
    return a.has_value() == b.has_value() && (!a || EqualRect(&*a, &*b));
}

// A measure of the screen once the window has finished painting: the same
// twice in a row.
template <typename Measure>
auto Settled(Measure measure) {
    // One measurement is taken before the loop. Each poll pumps messages for 50 ms and measures
    // again, and the loop ends on two equal, non-empty results in a row. On a timeout the last
    // result is returned, which may be empty.
    auto last = measure();
    WaitUntil(
        [&] {
            PumpFor(50ms);
            auto now = measure();
            const bool same = Same(now, last);
            last = now;
            return same && last.has_value();
        },
        3s);
    return last;
}

// Any failure returns what has been measured so far. The empty entries left behind are reported by
// the Expect functions that need them.
At96 Measure() {
    At96 m;
    auto tool = Tool::Launch();
    if (!tool || !tool->BringToFront()) return m;
    // Called again after each new window is shown, before its pixels are read.
    ParkPointer();
    for (int i = 0; i < 3; ++i)
        m.rowLabelInk[i] = Settled([&] { return RowLabelInk(tool->Main(), *kRowLabels[i], kBaseDpi); });
    const ExamplesWindow w = ClickExamples(*tool, tool->Find(L"Button", L"示例"));
    if (w.window == nullptr) return m;
    ParkPointer();
    m.backgroundInk = Settled([&] { return BackgroundInkFromOrigin(w.window, kBaseDpi); });
    CloseAndWait(w.window);
    // The reference tool is destroyed here, on return, before any scaled tool starts.
    return m;
}

}  // namespace

const At96& MeasuredAt96() {
    // A function-local static, so it is measured once per process, on the first call. Later calls
    // reuse the result even when it is empty.
    static const At96 measured = Measure();
    return measured;
}

void ScaledTool::SetUp() {
    // Taking the measurement here, first, keeps the reference tool from running beside this test's
    // tool.
    MeasuredAt96();  // before this test's tool starts, the first time
    ASSERT_GE(GetSystemMetrics(SM_CXSCREEN), kScaledDesktopWidth)
        << "the desktop is too small for the windows at 200 %: run in scripts/wine-session --desktop="
        << kScaledDesktopWidth << "x" << kScaledDesktopHeight;
    ASSERT_GE(GetSystemMetrics(SM_CYSCREEN), kScaledDesktopHeight);
    tool = Tool::Launch(20s, Rig::WindowsVista, false, Dpi());
    ASSERT_TRUE(tool) << "the tool did not start at " << Dpi() << " DPI with the rig's hook set";
    ASSERT_TRUE(tool->BringToFront());
    ParkPointer();
}

void ScaledExamplesTool::SetUp() {
    ScaledTool::SetUp();
    // A fatal failure in the base SetUp returns only from that SetUp, so this check stops the
    // examples step from running without a tool.
    if (HasFatalFailure()) return;
    HWND button = tool->Find(L"Button", L"示例");
    ASSERT_NE(button, nullptr) << "no 示例 button";
    Click(button);
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Keeps the last visible examples window of the tool's process that the wait sees.
            for (HWND w : ExamplesWindowsOf(tool->Pid()))
                if (IsWindowVisible(w)) examples = w;
            return examples != nullptr;
        },
        5s))
        << "no examples window after a click on 示例";
    ParkPointer();
}

void ScaledExamplesTool::TearDown() {
    // Closes the window only if it still exists, because a test may already have closed it.
    if (examples && IsWindow(examples)) CloseAndWait(examples);
}

// A parameter of 144 gives the name suffix "dpi144".
std::string DpiName(const testing::TestParamInfo<int>& info) { return "dpi" + std::to_string(info.param); }

}  // namespace e2e
