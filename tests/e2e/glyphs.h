// Whether a caption shows on the screen as the glyphs of its characters, or
// as the empty box a font draws for every character it lacks. A character's
// shape is drawn by the test in the font the control uses, in the same Wine
// prefix and locale as the tool, and then looked for in the control's pixels.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The ink of one character, over the tight box around it: pixels fully or
// mostly covered, pixels not touched at all, and the anti-aliased rim
// between, which a colour on another background may turn either way.
struct GlyphShape {
    enum Pixel : char { Paper, Rim, Ink };
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // rows, top first
    bool operator==(const GlyphShape&) const = default;
};

GlyphShape ShapeOf(HFONT font, wchar_t ch);
// What the font draws for a character that no font has.
GlyphShape MissingGlyphShape(HFONT font);

// Whether the screen rectangle shows the shape somewhere, in any colour on
// its background (the colour most of the rectangle shows): every ink pixel
// differs from the background, every paper pixel is the background.
bool ScreenShows(const RECT& screen, const GlyphShape& shape);

// Fails the current test for each character of `caption` that the font
// draws as its missing-glyph box, or that the control does not show in
// that font. Spaces and ASCII are left out: the check is for Chinese.
void ExpectGlyphsShown(HWND control, HFONT font, const std::wstring& caption);

}  // namespace e2e
