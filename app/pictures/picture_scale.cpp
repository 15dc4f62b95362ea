#include "app/pictures/picture_scale.h"

#include <algorithm>
#include <vector>

#include "app/dpi.h"

PictureSize SizeAtDpi(PictureSize at96, int dpi) {
    return {Scaled(at96.width, dpi), Scaled(at96.height, dpi)};
}

std::size_t PickPicture(std::span<const PictureSize> stored, PictureSize wanted) {
    // One of exactly the wanted size is the smallest that covers it.
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (stored[i].width >= wanted.width && stored[i].height >= wanted.height) return i;
    return stored.empty() ? 0 : stored.size() - 1;
}

namespace {

// How much of each source pixel along one axis a destination pixel covers.
// Coordinates are counted in 1/dst of a source pixel, so that every overlap
// is a whole number: destination pixel d spans [d·src, (d+1)·src), source
// pixel s spans [s·dst, (s+1)·dst), and the weights of one destination pixel
// add up to src.
struct Span {
    int first = 0;
    std::vector<std::uint32_t> weights;
};

std::vector<Span> Spans(int src, int dst) {
    std::vector<Span> spans(static_cast<std::size_t>(dst));
    for (int d = 0; d < dst; ++d) {
        const long long from = static_cast<long long>(d) * src, to = from + src;
        Span& span = spans[std::size_t(d)];
        span.first = int(from / dst);
        for (long long s = span.first; s * dst < to; ++s) {
            const long long lo = std::max(from, s * dst), hi = std::min(to, (s + 1) * dst);
            span.weights.push_back(std::uint32_t(hi - lo));
        }
    }
    return spans;
}

std::uint8_t Divide(std::uint64_t sum, std::uint64_t weight) {
    return std::uint8_t((sum + weight / 2) / weight);
}

std::uint8_t Step(std::uint8_t v) { return v == 255 ? 254 : std::uint8_t(v + 1); }

}  // namespace

PngImage ScalePicture(const PngImage& source, int width, int height, std::optional<Rgb8> transparent) {
    const int sw = source.width, sh = source.height;
    if (sw <= 0 || sh <= 0 || source.rgba.size() < std::size_t(sw) * std::size_t(sh) * 4 || width <= 0 ||
        height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return {};
    if (width == sw && height == sh) {
        PngImage copy = source;
        copy.rgba.resize(std::size_t(sw) * std::size_t(sh) * 4);
        return copy;
    }

    const std::vector<Span> columns = Spans(sw, width), rows = Spans(sh, height);
    const std::uint64_t area = std::uint64_t(sw) * std::uint64_t(sh);  // the weights of one pixel
    PngImage out;
    out.width = width;
    out.height = height;
    out.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    std::uint8_t* dst = out.rgba.data();
    for (const Span& row : rows)
        for (const Span& column : columns) {
            std::uint64_t keyed = 0, seen = 0, alpha = 0, r = 0, g = 0, b = 0;
            for (std::size_t y = 0; y < row.weights.size(); ++y) {
                const std::uint8_t* p = &source.rgba[(std::size_t(row.first + int(y)) * sw + column.first) * 4];
                for (std::size_t x = 0; x < column.weights.size(); ++x, p += 4) {
                    const std::uint64_t w = std::uint64_t(row.weights[y]) * column.weights[x];
                    if (transparent && p[0] == transparent->r && p[1] == transparent->g && p[2] == transparent->b) {
                        keyed += w;
                        continue;
                    }
                    // Premultiplied: a pixel counts by its coverage times its alpha.
                    const std::uint64_t wa = w * p[3];
                    seen += w;
                    alpha += wa;
                    r += wa * p[0];
                    g += wa * p[1];
                    b += wa * p[2];
                }
            }
            if (2 * keyed > area) {
                *dst++ = transparent->r;
                *dst++ = transparent->g;
                *dst++ = transparent->b;
                *dst++ = 255;
                continue;
            }
            Rgb8 c;
            std::uint8_t a = 0;
            if (alpha > 0) {
                c = {Divide(r, alpha), Divide(g, alpha), Divide(b, alpha)};
                a = Divide(alpha, seen);
            }
            if (transparent && c == *transparent) c = {Step(c.r), Step(c.g), Step(c.b)};
            *dst++ = c.r;
            *dst++ = c.g;
            *dst++ = c.b;
            *dst++ = a;
        }
    return out;
}
