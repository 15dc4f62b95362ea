// The raster that shapes are filled into, supersampled for smooth edges.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/draw/shapes.h"

namespace draw {

// Premultiplied RGBA raster drawn in design units: pixel = design * scale + origin.
struct Canvas {
    int w, h;
    double scale;
    V origin;
    int ss;  // supersamples per axis
    // The pixel vector is sized from w and h, which are declared before it and so already set when
    // an aggregate initialises the Canvas.
    std::vector<Rgba> px = std::vector<Rgba>(size_t(w) * h, Rgba{0, 0, 0, 0});

    void fill(const Sdf& shape, const Paint& paint) {
        // unit is one pixel's width in design units, so distances, which are in design units, can
        // be compared with pixel sizes.
        const double unit = 1 / scale;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                V centre = (V{x + 0.5, y + 0.5} - origin) * unit;
                // A centre more than three pixel widths outside the shape cannot have any sample
                // inside, so supersampling is skipped there.
                if (shape(centre) > 3 * unit) continue;  // clear of the pixel
                Rgba sum{0, 0, 0, 0};
                for (int sy = 0; sy < ss; ++sy)
                    for (int sx = 0; sx < ss; ++sx) {
                        V p = (V{x + (sx + 0.5) / ss, y + (sy + 0.5) / ss} - origin) * unit;
                        if (shape(p) >= 0) continue;
                        Rgba c = paint(p);
                        // Samples add colour already multiplied by the paint's alpha, so a
                        // half-transparent paint counts half.
                        sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                    }
                if (sum.a == 0) continue;
                double n = ss * ss;
                Rgba& d = px[size_t(y) * w + x];
                // This is source-over onto what is already there. With ss = 2, two of four samples
                // inside and an opaque paint, sum.a / n is 0.5, so half of the old pixel remains.
                double keep = 1 - sum.a / n;
                d = {sum.r / n + d.r * keep, sum.g / n + d.g * keep, sum.b / n + d.b * keep,
                     sum.a / n + d.a * keep};
            }
    }

    // Straight-alpha 8-bit RGBA, top row first.
    std::vector<uint8_t> rgba8() const {
        std::vector<uint8_t> out;
        for (const Rgba& p : px) {
            // Alpha is rounded to 0..255, and colour is divided back out of premultiplied form;
            // fully transparent pixels get black.
            int a = int(std::lround(std::clamp(p.a, 0.0, 1.0) * 255));
            auto ch = [&](double v) -> uint8_t {
                return a == 0 ? 0 : uint8_t(std::clamp(std::lround(v / p.a), 0L, 255L));
            };
            out.insert(out.end(), {ch(p.r), ch(p.g), ch(p.b), uint8_t(a)});
        }
        return out;
    }
};

}  // namespace draw
