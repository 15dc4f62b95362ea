// A tool kept open all day on a desk of several monitors: its examples
// window carried across monitors of many scales (WM_DPICHANGED, played by the
// rig) and through many palettes (SetSysColors inside the tool, by the rig),
// and its pictures and background still drawn whole at the end.
#include "tests/e2e/scaled.h"

namespace e2e {
namespace {

// Eleven scales besides 100 %, each wanting pictures of its own, ending at 150 %.
constexpr int kScales[] = {100, 110, 120, 130, 150, 160, 168, 180, 192, 125, 144};
constexpr int kLastScale = 144;
// Ten faces, each another background to blend.
constexpr COLORREF kFaces[] = {RGB(200, 208, 224), RGB(255, 250, 240), RGB(180, 180, 180), RGB(224, 200, 208),
                               RGB(212, 208, 200), RGB(236, 233, 216), RGB(190, 220, 190), RGB(160, 170, 200),
                               RGB(250, 220, 170), RGB(230, 230, 250)};

// A new face for the tool, and for this process, whose checks compare with
// the face it reads itself.
bool SetFace(HWND window, COLORREF face) {
    const INT element = COLOR_BTNFACE;
    return SetSysColourInTool(window, element, face) && SetSysColors(1, &element, &face);
}

// The face the session had, given back to the tool and to the session.
class FacePutBack {
public:
    explicit FacePutBack(HWND window) : window_(window), face_(GetSysColor(COLOR_BTNFACE)) {}
    ~FacePutBack() {
        if (IsWindow(window_)) SetSysColourInTool(window_, COLOR_BTNFACE, face_);
        const INT element = COLOR_BTNFACE;
        SetSysColors(1, &element, &face_);
    }
    FacePutBack(const FacePutBack&) = delete;
    FacePutBack& operator=(const FacePutBack&) = delete;
    COLORREF Face() const { return face_; }

private:
    HWND window_;
    COLORREF face_;
};

// The window's client area, at its bottom-left corner: face, clear of the
// buttons above and of the background picture centred in it.
COLORREF CornerOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return ScreenPixel(ScreenPoint(window, POINT{2, client.bottom - 3}));
}

using ScaledLongSession = ScaledExamplesTool;

TEST_P(ScaledLongSession, PicturesAndBackgroundStayWholeAcrossManyScalesAndPalettes) {
    for (int dpi : kScales) {
        ASSERT_TRUE(MoveToDpi(examples, dpi)) << "the rig did not answer at " << dpi;
        ASSERT_EQ(WindowDpi(examples), UINT(dpi));
    }
    const FacePutBack putBack(examples);
    for (COLORREF face : kFaces) {
        ASSERT_TRUE(SetFace(examples, face)) << "the face could not be set";
        COLORREF shown = 0;
        EXPECT_TRUE(WaitUntil([&] { return (shown = CornerOf(examples)) == face; }, 3s))
            << "the window did not take the new face: shows " << ColourName(shown) << ", expected "
            << ColourName(face);
    }
    // Everything, after all that, as a window opened at this scale shows it,
    // on the last face.
    ExpectExampleButtonsScaled(examples, kLastScale);
    ExpectPicturesScaled(examples, kLastScale);
    ExpectBackgroundScaled(examples, kLastScale);
}

INSTANTIATE_TEST_SUITE_P(, ScaledLongSession, testing::Values(96), DpiName);

}  // namespace
}  // namespace e2e
