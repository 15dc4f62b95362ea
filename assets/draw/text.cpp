/*
 * Renders text lines onto white pictures. The ink box measured at a trial size chooses the largest
 * pixel size that fits, and placeText draws at that size with the ink centred in the box.
 * settleKeyColour then fixes how many pixels carry the key grey, and speckle adds seeded dust
 * whose greys never equal the key, so the count it settled stays exact.
 */
#include "assets/draw/text.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace draw {

namespace {

Box inkOf(Font& font, const std::vector<Run>& runs, int px) {
    // Extreme start values let the first inked pixel set every edge.
    Box b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    font.render(runs, px, [&](int x, int y, uint8_t, Rgb8) {
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    });
    return b;
}

// Only sizes are compared, since placeText moves the ink into the box anyway.
bool fits(Box ink, Box box) { return ink.x1 - ink.x0 <= box.x1 - box.x0 && ink.y1 - ink.y0 <= box.y1 - box.y0; }

}  // namespace

Image placeText(Font& font, int w, int h, Box box, const std::vector<Run>& runs, int size) {
    const Box ink = inkOf(font, runs, size);
    if (!fits(ink, box)) throw std::runtime_error("text does not fit");
    // This shifts the ink's corner onto the box's, plus half the slack, rounded down: a box 104
    // wide and ink 100 wide add 2.
    int dx = box.x0 - ink.x0 + ((box.x1 - box.x0) - (ink.x1 - ink.x0)) / 2;
    int dy = box.y0 - ink.y0 + ((box.y1 - box.y0) - (ink.y1 - ink.y0)) / 2;
    Image img{w, h};
    font.render(runs, size, [&](int x, int y, uint8_t cov, Rgb8 c) {
        Rgb8& d = img.at(x + dx, y + dy);
        auto mix = [cov](uint8_t under, uint8_t over) {
            // Coverage blends the under and over colours, and +127 rounds to nearest; coverage 255
            // gives the run's colour exactly.
            return uint8_t((under * (255 - cov) + over * cov + 127) / 255);
        };
        d = {mix(d.r, c.r), mix(d.g, c.g), mix(d.b, c.b)};
    });
    return img;
}

int fitText(Font& font, Box box, const std::vector<Run>& runs) {
    int size = 0;
    // Sizes rise from 10 to 40, stopping at the first that fails, so a larger size that fits again
    // after a failure is never tried.
    for (int px = 10; px <= 40 && fits(inkOf(font, runs, px), box); ++px) size = px;
    if (size == 0) throw std::runtime_error("text does not fit");
    return size;
}

Box twice(Box b) { return {2 * b.x0, 2 * b.y0, 2 * b.x1 + 1, 2 * b.y1 + 1}; }

void settleKeyColour(Image& img, int want) {
    int have = 0;
    for (Rgb8& p : img.px)
        if (p == kKey && ++have > want) p = {237, 237, 237};
    // Greys are taken ring by ring around 236: 235 and 237 first, then 234 and 238, and so on.
    for (int dist = 1; have < want && dist <= 12; ++dist)  // 12 keeps clear of white
        for (Rgb8& p : img.px)
            if (have < want && p.r == p.g && p.g == p.b && std::abs(p.r - 236) == dist) {
                p = kKey;
                ++have;
            }
    if (have != want) throw std::runtime_error("not enough grey edge pixels");
}

void speckle(Image& img, uint32_t seed, Box area, int count, int pixel) {
    std::mt19937 gen(seed);
    for (int i = 0; i < count; ++i) {
        // The modulo picks coordinates in the inclusive area, which is given in 100 % pixels.
        int x = area.x0 + int(gen() % uint32_t(area.x1 - area.x0 + 1));
        int y = area.y0 + int(gen() % uint32_t(area.y1 - area.y0 + 1));
        uint8_t v = uint8_t(214 + gen() % 20);  // 214..233: never the key colour
        for (int dy = 0; dy < pixel; ++dy)
            for (int dx = 0; dx < pixel; ++dx) img.at(pixel * x + dx, pixel * y + dy) = {v, v, v};
    }
}

}  // namespace draw
