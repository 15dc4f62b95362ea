// Display scale in the end-to-end tests: every length of the tool is written
// for 96 DPI and reaches the screen through one rule, x × dpi / 96 rounded
// as MulDiv rounds. What the scaled suites share: the rule, the reading of
// what is drawn, the measures taken at 96 DPI to compare with, the fixture.
// They need a desktop that holds the windows at 200 %: scripts/e2e runs them
// in a session of their own (ctest --preset windows-scaled).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/e2e/examples_window.h"

namespace e2e {

// The desktop of the scaled session.
constexpr int kScaledDesktopWidth = 2048;
constexpr int kScaledDesktopHeight = 1536;

// x pixels at 96 DPI, at `dpi`.
inline int S(int x, int dpi) { return MulDiv(x, dpi, kBaseDpi); }
// A rectangle written at 96 DPI, scaled by its edges, as the layout is, so
// that what touches at 96 touches at every scale.
RECT ScaledRect(int left, int top, int width, int height, int dpi);
RECT ScaledRect(const RECT& at96, int dpi);

std::string RectName(const RECT& r);  // "(left, top)-(right, bottom)"
// Every edge of `got` within `slack` pixels of `want`'s.
testing::AssertionResult RectNear(const RECT& got, const RECT& want, int slack = 1);

// The box around what is drawn in `area` (client coordinates of `window`):
// every pixel that is not `paper`. Nothing when all of it is paper.
std::optional<RECT> InkBox(HWND window, const RECT& area, COLORREF paper);
COLORREF Face();  // what the tool's windows, labels and picture buttons show behind their content

// The labels in front of the three input rows, whose caption fills the label.
extern const MainControlRow* const kRowLabels[3];
// The ink of a row label's caption in the main window's client area, looked
// for in the row's band left of the edit boxes (where nothing else draws) as
// laid out at `dpi`.
std::optional<RECT> RowLabelInk(HWND main, const MainControlRow& label, int dpi);

// Fails the current test unless each row label's caption shows as at 96
// DPI, scaled: its ink at the scaled place and size within 2 px (so whole,
// reaching as near the label's right end), and inside the label's scaled
// rectangle. Waits for painting to catch up first.
void ExpectRowCaptionsScaled(HWND main, int dpi);

// The visible buttons of an examples window, top to bottom: 超级按钮1, 2, 3.
std::vector<HWND> ExampleButtonsByPlace(HWND window);
// Picture A, the examples window's background, as far as it shows below the
// buttons: its ink relative to the place where the picture's top-left corner
// belongs at `dpi` ((client - S(194 x 193)) / 2).
std::optional<RECT> BackgroundInkFromOrigin(HWND examples, int dpi);

// A button's pixels, in its client coordinates.
class ButtonPixels {
public:
    explicit ButtonPixels(HWND button) {
        RECT client{};
        GetClientRect(button, &client);
        w_ = client.right;
        h_ = client.bottom;
        const POINT origin = ScreenPoint(button, POINT{0, 0});
        px_ = ScreenPixels(RECT{origin.x, origin.y, origin.x + w_, origin.y + h_});
    }
    bool Valid() const { return w_ > 0 && px_.size() == std::size_t(w_) * std::size_t(h_); }
    int Width() const { return w_; }
    int Height() const { return h_; }
    COLORREF At(int x, int y) const { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
    // How many pixels of `colour` in a row from (x, y), stepping (dx, dy).
    int Run(int x, int y, int dx, int dy, COLORREF colour) const {
        int n = 0;
        for (; x >= 0 && y >= 0 && x < w_ && y < h_ && At(x, y) == colour; x += dx, y += dy) ++n;
        return n;
    }

private:
    int w_ = 0, h_ = 0;
    std::vector<COLORREF> px_;
};

// Where a picture lies in a picture button drawn at `dpi` whose face is
// `face`: whatever is not the face, between columns clear of the frame on
// either side and in the rows where the face shows left of the picture.
// Nothing when only face and frame show.
std::optional<RECT> PictureBox(HWND button, int dpi, COLORREF face);

// Fail the current test unless, in an examples window laid out for `dpi`:
// its three buttons are at their scaled rectangles; pictures B and C are at
// their scaled size, centred in their buttons, with their transparent colour
// keyed out exactly; picture A lies behind them where it does at 96 DPI,
// scaled (MeasuredAt96).
void ExpectExampleButtonsScaled(HWND examples, int dpi);
void ExpectPicturesScaled(HWND examples, int dpi);
void ExpectBackgroundScaled(HWND examples, int dpi);

// What the tool draws at 96 DPI, measured once per run (a tool of its own at
// 96), to compare the scaled drawing with.
struct At96 {
    std::optional<RECT> rowLabelInk[3];  // client coordinates
    std::optional<RECT> backgroundInk;   // from the picture's origin
};
const At96& MeasuredAt96();

// One tool per test, started at the test's display scale with the rig (which
// reads the window's DPI in the tool's own process and plays the monitor
// change), in front, the pointer parked away from it. The measures at 96 are
// taken before the first one starts.
class ScaledTool : public testing::TestWithParam<int> {
protected:
    void SetUp() override;
    int Dpi() const { return GetParam(); }
    std::optional<Tool> tool;
};

// The same, with the examples window opened by a click on 示例, the pointer
// parked away from it; closed at the end, so that the tool can end in the
// ordinary way.
class ScaledExamplesTool : public ScaledTool {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND examples = nullptr;
};

// Test names end in the scale: ".../dpi144".
std::string DpiName(const testing::TestParamInfo<int>& info);

}  // namespace e2e
