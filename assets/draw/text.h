// One line of text drawn on white with FreeType, and the touches that make
// it a picture the picture button can show.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace draw {

struct Rgb8 {
    uint8_t r, g, b;
    bool operator==(const Rgb8&) const = default;
};
const Rgb8 kWhite{255, 255, 255}, kKey{236, 236, 236};

struct Run {
    std::u32string text;
    Rgb8 colour;
};

struct Image {
    int w, h;
    std::vector<Rgb8> px = std::vector<Rgb8>(size_t(w) * h, kWhite);
    Rgb8& at(int x, int y) { return px[size_t(y) * w + x]; }
};

struct Box {
    int x0, y0, x1, y1;  // inclusive
};

class Font {
public:
    explicit Font(const char* file) {
        if (FT_Init_FreeType(&lib_) || FT_New_Face(lib_, file, 0, &face_))
            throw std::runtime_error(std::string("cannot open font ") + file);
    }
    ~Font() {
        FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Calls put(x, y, coverage, colour) for every inked pixel with the baseline
    // at y = 0 and the pen starting at x = 0.
    template <class Put>
    void render(const std::vector<Run>& runs, int px, Put put) {
        FT_Set_Pixel_Sizes(face_, 0, px);
        int pen = 0;
        for (const Run& run : runs)
            for (char32_t ch : run.text) {
                const FT_UInt index = FT_Get_Char_Index(face_, ch);
                if (index == 0 && ch != U' ') throw std::runtime_error("glyph missing from font");
                if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
                    throw std::runtime_error("cannot render glyph");
                const FT_GlyphSlot g = face_->glyph;
                const FT_Bitmap& bm = g->bitmap;
                for (unsigned r = 0; r < bm.rows; ++r)
                    for (unsigned c = 0; c < bm.width; ++c)
                        if (uint8_t v = bm.buffer[r * bm.pitch + c])
                            put(pen + g->bitmap_left + int(c), int(r) - g->bitmap_top, v, run.colour);
                pen += int(g->advance.x >> 6);
            }
    }

private:
    FT_Library lib_{};
    FT_Face face_{};
};

// The text at `size`, its ink centred in the box.
Image placeText(Font& font, int w, int h, Box box, const std::vector<Run>& runs, int size);

// The largest pixel size whose ink fits the box.
int fitText(Font& font, Box box, const std::vector<Run>& runs);

// A box of the 100 % picture in the 200 % one: each pixel becomes two, so
// the inclusive right and bottom edges move to 2x + 1.
Box twice(Box b);

// The button showing the picture keys out RGB(236,236,236), and it expects
// exactly 25 such pixels at 100 % and four times as many at 200 % (the same
// share of the picture): trim surplus ones and promote the closest greys, so
// that the key sits only on faint grey edges, where the face showing through
// changes almost nothing, and no other pixel has the key colour.
void settleKeyColour(Image& img, int want);

// Faint dust, as on a scanned label; `pixel` > 1 draws each speck as a
// square of that side, in the same places scaled up.
void speckle(Image& img, uint32_t seed, Box area, int count, int pixel = 1);

}  // namespace draw
