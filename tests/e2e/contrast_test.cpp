// The tool under a dark contrast palette, white text on black as Windows'
// contrast themes set it, read from the screen: every text at 4.5:1 or more
// against what it is drawn on (WCAG AA), in the system's colours. The
// palette is set for real (SetSysColors, before the tool starts); the flag
// that says a contrast theme is on, which Wine cannot set, comes from the
// rig, while the tool runs. The palette changed while the tool runs is set
// inside the tool by the rig too, since Wine keeps each process's colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/contrast.h"
#include "tests/e2e/examples_window.h"

namespace e2e {
namespace {

// WCAG 2: relative luminance, and the contrast ratio of two colours.
double Luminance(COLORREF c) {
    const auto channel = [](BYTE v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

double ContrastRatio(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text on paper as the screen shows it: its pixels that are not the paper.
// Smoothed text has pixels between the two colours; a pixel of any other
// hue is ink of another colour (red text where button text was due).
struct Ink {
    int paper = 0;             // pixels of exactly the paper colour
    int count = 0;             // pixels that are not
    int foreign = 0;           // of those, pixels that are no blend of paper and text
    COLORREF anyForeign = 0;   // one of them, for the message
    double strongest = 1.0;    // the highest contrast of a pixel against the paper
};

bool IsBlend(COLORREF px, COLORREF paper, COLORREF text) {
    const int p[3] = {GetRValue(px), GetGValue(px), GetBValue(px)};
    const int a[3] = {GetRValue(paper), GetGValue(paper), GetBValue(paper)};
    const int b[3] = {GetRValue(text), GetGValue(text), GetBValue(text)};
    double lo = 2, hi = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(b[i] - a[i]) < 32) {  // too close to tell a share by: within reach of both
            if (p[i] < std::min(a[i], b[i]) - 16 || p[i] > std::max(a[i], b[i]) + 16) return false;
            continue;
        }
        const double t = double(p[i] - a[i]) / (b[i] - a[i]);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    return lo >= -0.1 && hi <= 1.1 && hi - lo <= 0.15;
}

Ink InkOf(const std::vector<COLORREF>& pixels, COLORREF paper, COLORREF text) {
    Ink ink;
    for (COLORREF px : pixels) {
        if (px == paper) {
            ++ink.paper;
            continue;
        }
        ++ink.count;
        ink.strongest = std::max(ink.strongest, ContrastRatio(px, paper));
        if (!IsBlend(px, paper, text)) {
            ++ink.foreign;
            ink.anyForeign = px;
        }
    }
    return ink;
}

RECT Inset(RECT r, int left, int top, int right, int bottom) {
    return {r.left + left, r.top + top, r.right - right, r.bottom - bottom};
}

// Fails the current test unless the screen rectangle shows text in `text`
// on `paper`: mostly paper, enough ink, no ink of another colour, and ink
// that reads at 4.5:1 or more. Waits for painting to catch up first.
void ExpectText(const std::string& what, const RECT& screen, COLORREF paper, COLORREF text) {
    const auto good = [&](const Ink& ink) {
        return ink.paper * 2 > ink.count && ink.count >= 12 && ink.foreign == 0 && ink.strongest >= 4.5;
    };
    Ink ink;
    WaitUntil([&] { return good(ink = InkOf(ScreenPixels(screen), paper, text)); }, 2s, 50ms);
    SCOPED_TRACE(what + ": " + ColourName(text) + " on " + ColourName(paper));
    EXPECT_GT(ink.paper * 2, ink.count) << "the paper is not " << ColourName(paper);
    EXPECT_GE(ink.count, 12) << "no text to be seen";
    EXPECT_EQ(ink.foreign, 0) << "ink of another colour, such as " << ColourName(ink.anyForeign);
    EXPECT_GE(ink.strongest, 4.5) << "the text reads at " << ink.strongest << ":1 at best";
}

class Contrast : public testing::Test {
public:
    static void SetUpTestSuite() {
        palette.emplace();
        if (palette->Set()) tool = Tool::Launch(20s, Rig::None, true);
        if (tool) c = FindMainControls(*tool);
    }
    static void TearDownTestSuite() {
        if (tool) {
            for (HWND h : ExamplesWindowsOf(tool->Pid())) CloseAndWait(h);
        }
        tool.reset();
        palette.reset();  // the tests after these see the colours as they were
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(palette->Set()) << "SetSysColors failed";
        ASSERT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0));
        ASSERT_TRUE(tool.has_value()) << "the tool did not start";
        ASSERT_TRUE(tool->BringToFront());
        ParkPointer();
    }
    void TearDown() override { EXPECT_TRUE(SetContrastTheme(tool->Main(), false)); }

    static COLORREF Sys(int element) { return GetSysColor(element); }

    static std::optional<DarkPalette> palette;
    static std::optional<Tool> tool;
    static MainControls c;
};

std::optional<DarkPalette> Contrast::palette;
std::optional<Tool> Contrast::tool;
MainControls Contrast::c;

// The row captions and the check boxes' captions: button text on the face.
void ExpectCaptionsInButtonText(const Tool& tool, const MainControls& c) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_BTNTEXT);
    for (const char* unit : {"标签4", "标签5", "标签6"}) {
        const auto* row = std::find_if(std::begin(kMainControlRows), std::end(kMainControlRows),
                                       [&](const MainControlRow& r) { return std::string(r.unit) == unit; });
        const POINT at{row->left + row->width / 2, row->top + row->height / 2};
        const HWND label = tool.FindAt(L"Static", at);
        ASSERT_NE(label, nullptr) << unit;
        ExpectText(unit, ScreenRectOf(label), face, text);
    }
    // The caption only, right of the box the check box draws itself.
    ExpectText("保持窗口最前", Inset(ScreenRectOf(c.keepOnTop), 18, 0, 0, 0), face, text);
    ExpectText("字体加大", Inset(ScreenRectOf(c.enlarge), 18, 0, 0, 0), face, text);
}

// The edit boxes with text in them: window text on the window colour, the
// bands above and below the line too.
void ExpectEditBoxesInWindowText(const Tool& tool, const MainControls& c) {
    ResetMainWindow(c);
    for (HWND input : {c.input1, c.input3}) {
        Click(input);
        ASSERT_TRUE(WaitUntil([&] { return tool.Focus() == input; }, 5s));
        Type(L"我这里有老婆");
    }
    Click(c.generate);
    ASSERT_TRUE(WaitUntil([&] { return !TextOf(c.output).empty(); }, 5s));
    ParkPointer();
    // Inside the sunken edge: the line and the bands above and below it.
    const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
    ExpectText("编辑框1", Inset(ScreenRectOf(c.input1), 2, 2, 2, 2), window, text);
    ExpectText("编辑框3", Inset(ScreenRectOf(c.input3), 2, 2, 2, 2), window, text);
    ExpectText("编辑框4", Inset(ScreenRectOf(c.output), 2, 2, 2, 2), window, text);
    // The bands above and below the line, which the box's frame paints: in
    // the window colour too, though no text shows the difference there.
    std::vector<PixelCheck> bands;
    for (HWND box : {c.input1, c.input2, c.input3, c.output}) {
        const RECT r = ScreenRectOf(box);
        const LONG middle = (r.left + r.right) / 2;
        bands.push_back({"band above the line", POINT{middle, r.top + 2}, window});
        bands.push_back({"band below the line", POINT{middle, r.bottom - 3}, window});
    }
    ExpectPixels(bands);
}

TEST_F(Contrast, RowCaptionsAndCheckBoxesAreDrawnInButtonTextOnTheFace) { ExpectCaptionsInButtonText(*tool, c); }

TEST_F(Contrast, EditBoxesAreDrawnInWindowTextOnTheWindowColour) { ExpectEditBoxesInWindowText(*tool, c); }

TEST_F(Contrast, WithTheThemeOnTheColouredCaptionsTakeButtonText) {
    ASSERT_TRUE(SetContrastTheme(tool->Main(), true)) << "the rig did not answer";
    const COLORREF face = Sys(COLOR_BTNFACE), text = Sys(COLOR_BTNTEXT);
    ExpectText("红色", ScreenRectOf(c.redLabel), face, text);
    ExpectText("蓝色", ScreenRectOf(c.blueLabel), face, text);
    ExpectText("物资色", ScreenRectOf(c.supplyLabel), face, text);
    // And back to the tool's own colours when the theme goes.
    ASSERT_TRUE(SetContrastTheme(tool->Main(), false));
    ExpectText("红色 without the theme", ScreenRectOf(c.redLabel), face, RGB(255, 0, 0));
}

TEST_F(Contrast, WithTheThemeOnThePictureButtonsTakeSystemColoursInEveryState) {
    const ExamplesWindow w = ClickExamples(*tool, c.examples);
    ASSERT_NE(w.window, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == w.button[0]; }, 5s));
    ParkPointer();
    // Told while the examples window is open: it repaints too.
    ASSERT_TRUE(SetContrastTheme(tool->Main(), true)) << "the rig did not answer";
    const COLORREF face = Sys(COLOR_BTNFACE), text = Sys(COLOR_BTNTEXT);
    const COLORREF highlight = Sys(COLOR_HIGHLIGHT), highlightText = Sys(COLOR_HIGHLIGHTTEXT);
    const auto at = [&](std::size_t button, int x, int y) {
        const RECT r = ScreenRectOf(w.button[button]);
        return POINT{r.left + x, r.top + y};
    };
    // The caption of 超级按钮1 lies between its focus rectangle and the face
    // left and right of the text.
    const auto caption = [&] { return Inset(ScreenRectOf(w.button[0]), 36, 6, 36, 6); };

    // 超级按钮1 focused, the others as they are.
    ExpectPixels({{"超级按钮1 outline", at(0, 136, 0), text},
                  {"超级按钮1 face", at(0, 20, 20), face},
                  {"超级按钮2 face", at(1, 10, 20), face},
                  {"超级按钮3 face", at(2, 10, 20), face}});
    ExpectText("超级按钮1 focused", caption(), face, text);

    // Pressed with the focus, and 超级按钮2 pressed without it.
    ASSERT_TRUE(SendMessageTimeoutW(w.button[0], BM_SETSTATE, TRUE, 0, SMTO_ABORTIFHUNG, 5000, nullptr));
    ASSERT_TRUE(SendMessageTimeoutW(w.button[1], BM_SETSTATE, TRUE, 0, SMTO_ABORTIFHUNG, 5000, nullptr));
    ExpectPixels({{"超级按钮1 pressed, outline", at(0, 136, 0), text},
                  {"超级按钮1 pressed, face", at(0, 20, 20), highlight},
                  {"超级按钮2 pressed, face", at(1, 10, 20), highlight},
                  // Picture B, moved one pixel by the press: its colours are
                  // the content and stay; its transparent colour shows the face.
                  {"picture B red", at(1, 81 + 104 + 1, 3 + 10 + 1), RGB(255, 0, 0)},
                  {"picture B transparent", at(1, 81 + 12 + 1, 3 + 6 + 1), highlight},
                  {"超级按钮3 face", at(2, 10, 20), face}});
    ExpectText("超级按钮1 pressed", caption(), highlight, highlightText);
    SendMessageTimeoutW(w.button[0], BM_SETSTATE, FALSE, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    SendMessageTimeoutW(w.button[1], BM_SETSTATE, FALSE, 0, SMTO_ABORTIFHUNG, 5000, nullptr);

    // Neither focused nor pressed: 超级按钮1 once the focus moved on.
    Key(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return tool->Focus() == w.button[1]; }, 3s));
    ExpectPixels({{"超级按钮1 face", at(0, 20, 20), face}, {"超级按钮2 outline", at(1, 136, 0), text}});
    ExpectText("超级按钮1 neither", caption(), face, text);
    EXPECT_TRUE(CloseAndWait(w.window));
}

// The palette changed while the tool runs, as when the user switches to a
// contrast theme with the tool open: the tool hears WM_SYSCOLORCHANGE and
// draws its texts and edit boxes in the new colours, without a restart.
class PaletteChange : public Contrast {
public:
    static void SetUpTestSuite() {
        tool = Tool::Launch(20s, Rig::None, true);
        if (!tool) return;
        c = FindMainControls(*tool);
        palette.emplace(tool->Main());
    }
};

TEST_F(PaletteChange, TheCaptionsTakeTheNewButtonTextAndFace) { ExpectCaptionsInButtonText(*tool, c); }

TEST_F(PaletteChange, TheEditBoxesTakeTheNewWindowColours) { ExpectEditBoxesInWindowText(*tool, c); }

}  // namespace
}  // namespace e2e
