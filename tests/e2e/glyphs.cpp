/*
 * Draws each character itself into an off-screen bitmap, sorts the pixels into paper, rim and ink,
 * and crops them to the ink's box. That shape is then searched for in the control's screen pixels,
 * with the rectangle's most common colour as the background. ExpectGlyphsShown compares each
 * non-ASCII character's shape with the shape of a character no font has. It then waits for the
 * drawn glyphs to appear and reports three groups: box glyphs, glyphs with no ink, and glyphs not
 * seen on the screen.
 */
#include "tests/e2e/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "tests/e2e/driver.h"

namespace e2e {

namespace {

// A code point no font maps: every font draws its missing glyph for it.
constexpr wchar_t kNoCharacter = 0xFFFF;
// Covered at least this much (of 255), a pixel counts as ink.
constexpr int kInk = 128;

// How much of each pixel one character covers (0 to 255), drawn black on
// white in `font`, with room around its cell for ink that overhangs it.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<int> values;  // rows, top first
};

Coverage Draw(HFONT font, wchar_t ch) {
    Coverage c;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE cell{};
    GetTextExtentPoint32W(dc, &ch, 1, &cell);
    // The padding is half the cell height and at least 2 px, so overhanging ink stays inside the
    // bitmap: a 16 x 16 cell gives pad 8 and a 32 x 32 bitmap.
    const int pad = std::max(int(cell.cy) / 2, 2);
    c.width = int(cell.cx) + 2 * pad;
    c.height = int(cell.cy) + 2 * pad;
    const BITMAPINFO bi = TopDownDib(c.width, c.height);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // If the DIB cannot be made, the coverage is left empty (width 0), so ShapeOf finds no ink and
    // returns an empty shape.
    if (dib && bits) {
        HGDIOBJ oldBitmap = SelectObject(dc, dib);
        const RECT all{0, 0, c.width, c.height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutW(dc, pad, pad, &ch, 1);
        // GDI may batch drawing calls, so they are flushed before the DIB's bits are read
        // directly.
        GdiFlush();
        const auto* px = static_cast<const DWORD*>(bits);
        c.values.reserve(std::size_t(c.width) * std::size_t(c.height));
        // The darkest channel, so that sub-pixel rendering counts as well.
        for (int i = 0; i < c.width * c.height; ++i)
            c.values.push_back(255 - int(std::min({(px[i] >> 16) & 0xFF, (px[i] >> 8) & 0xFF, px[i] & 0xFF})));
        SelectObject(dc, oldBitmap);
    } else {
        c = Coverage{};
    }
    if (dib) DeleteObject(dib);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    return c;
}

// An empty list gives CLR_INVALID. On a tie, max_element keeps the first largest count, which in
// map order is the smallest COLORREF.
COLORREF MostCommon(const std::vector<COLORREF>& pixels) {
    std::map<COLORREF, int> count;
    for (COLORREF p : pixels) ++count[p];
    const auto most = std::max_element(count.begin(), count.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == count.end() ? CLR_INVALID : most->first;
}

}  // namespace

GlyphShape ShapeOf(HFONT font, wchar_t ch) {
    const Coverage c = Draw(font, ch);
    // The bounds start past the far edges, so the first inked pixel sets all four; a `right` still
    // at -1 afterwards means no pixel had any ink.
    int left = c.width, top = c.height, right = -1, bottom = -1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.values[std::size_t(y * c.width + x)] > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    GlyphShape shape;
    if (right < 0) return shape;  // no ink at all
    shape.width = right - left + 1;
    shape.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const int v = c.values[std::size_t(y * c.width + x)];
            // Any coverage above 0 widens the box. Coverage of 0 is paper, 1 to 127 is rim and 128
            // to 255 is ink.
            shape.pixels.push_back(v == 0 ? GlyphShape::Paper : v >= kInk ? GlyphShape::Ink : GlyphShape::Rim);
        }
    return shape;
}

GlyphShape MissingGlyphShape(HFONT font) { return ShapeOf(font, kNoCharacter); }

bool ScreenShows(const RECT& screen, const GlyphShape& shape) {
    const int w = screen.right - screen.left;
    const int h = screen.bottom - screen.top;
    // An empty shape, or one larger than the rectangle, can never be found.
    if (shape.width == 0 || shape.width > w || shape.height > h) return false;
    const std::vector<COLORREF> pixels = ScreenPixels(screen);
    // A capture with any other pixel count is taken as not shown, which keeps the indexing below
    // in range.
    if (pixels.size() != std::size_t(w) * std::size_t(h)) return false;
    const COLORREF paper = MostCommon(pixels);
    const auto fits = [&](int x0, int y0) {
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x) {
                const GlyphShape::Pixel want = shape.pixels[std::size_t(y * shape.width + x)];
                if (want == GlyphShape::Rim) continue;
                // Only an exact match with the background counts as paper; any other colour,
                // whatever it is, counts as ink.
                const bool isPaper = pixels[std::size_t((y0 + y) * w + x0 + x)] == paper;
                if (isPaper != (want == GlyphShape::Paper)) return false;
            }
        return true;
    };
    // Every offset where the shape fits is tried: a 40 x 20 rectangle and a 10 x 12 shape give 31
    // × 9 = 279 positions.
    for (int y0 = 0; y0 + shape.height <= h; ++y0)
        for (int x0 = 0; x0 + shape.width <= w; ++x0)
            if (fits(x0, y0)) return true;
    return false;
}

void ExpectGlyphsShown(HWND control, HFONT font, const std::wstring& caption) {
    const GlyphShape missing = MissingGlyphShape(font);
    const RECT where = ScreenRectOf(control);
    std::wstring done, boxes, blank, unseen;
    std::vector<std::pair<wchar_t, GlyphShape>> glyphs;
    for (wchar_t ch : caption) {
        // The `done` string makes each repeated character get drawn and checked only once.
        if (ch <= 0x7F || done.find(ch) != std::wstring::npos) continue;
        done += ch;
        GlyphShape shape = ShapeOf(font, ch);
        if (shape == missing) {
            boxes += ch;
        } else if (shape.width == 0) {
            blank += ch;
        } else {
            glyphs.emplace_back(ch, std::move(shape));
        }
    }
    const auto shown = [&](const auto& glyph) { return ScreenShows(where, glyph.second); };
    // The control may be painting still: give it a moment.
    WaitUntil([&] { return std::all_of(glyphs.begin(), glyphs.end(), shown); }, 2s, 20ms);
    for (const auto& glyph : glyphs)
        if (!shown(glyph)) unseen += glyph.first;
    const std::string in = "in 「" + Utf8(caption) + "」: ";
    if (!boxes.empty()) ADD_FAILURE() << in << Utf8(boxes) << " draw as the font's missing-glyph box";
    if (!blank.empty()) ADD_FAILURE() << in << Utf8(blank) << " draw no ink";
    if (!unseen.empty())
        ADD_FAILURE() << in << Utf8(unseen) << " are not on the screen where the control shows its caption";
}

}  // namespace e2e
