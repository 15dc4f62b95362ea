/*
 * Turns pixel buffers into file bytes. encodePng drives libpng into an in-memory vector, and
 * smallestPng calls it once per filter and strategy pair and keeps the shortest result. iconDib
 * lays out one icon image in the classic bitmap form. iconFile packs images already made by
 * iconDib or smallestPng behind an ICO directory. writeFile puts any of these byte vectors on
 * disk.
 */
#include "assets/draw/files.h"

#include <zlib.h>

#include <cstddef>
#include <cstdio>
#include <stdexcept>

namespace draw {

Bytes encodePng(int w, int h, bool alpha, const Bytes& data, PngSettings settings) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so the write struct is freed and the error
    // becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed");
    }
    // The write callback appends each chunk libpng emits to `out` through the I/O pointer; no
    // flush callback is given.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), bytes, bytes + n);
        },
        nullptr);
    png_set_compression_level(png, 9);
    // A strategy of -1 leaves libpng's default untouched.
    if (settings.strategy >= 0) png_set_compression_strategy(png, settings.strategy);
    png_set_filter(png, 0, settings.filters);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // `data` must hold h rows of this many bytes each, for example 330 for a 110-pixel-wide RGB
    // row.
    const size_t stride = size_t(w) * (alpha ? 4 : 3);
    for (int y = 0; y < h; ++y) png_write_row(png, data.data() + y * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes smallestPng(int w, int h, bool alpha, const Bytes& data) {
    Bytes best;
    for (int filters : {PNG_ALL_FILTERS, PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                        PNG_FILTER_PAETH})
        for (int strategy : {-1, Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE}) {
            Bytes png = encodePng(w, h, alpha, data, {filters, strategy});
            // The strict comparison keeps the earliest of equal sizes among the 24 tries, so ties
            // always go to the same setting.
            if (best.empty() || png.size() < best.size()) best = std::move(png);
        }
    return best;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}

Bytes rgb8(const Image& img) {
    Bytes data;
    for (Rgb8 p : img.px) data.insert(data.end(), {p.r, p.g, p.b});
    return data;
}

Bytes iconDib(int n, const Bytes& rgba) {
    // Mask rows are padded to whole 32-bit words: n = 20 gives 4 bytes and n = 48 gives 8.
    const int maskStride = (n + 31) / 32 * 4;
    Bytes out;
    auto u16 = [&](unsigned v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
    // The height is 2n because it counts the colour image plus the AND mask; there is one plane at
    // 32 bits per pixel.
    u32(40), u32(n), u32(2 * n), u16(1), u16(32);  // BITMAPINFOHEADER
    // The fields here are no compression, the byte size of both parts, and zero for resolution and
    // colour counts.
    u32(0), u32(n * n * 4 + n * maskStride), u32(0), u32(0), u32(0), u32(0);
    // Rows are written bottom row first, with bytes swapped to BGRA.
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * n + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    for (int y = n - 1; y >= 0; --y) {
        Bytes row(size_t(maskStride), 0);
        for (int x = 0; x < n; ++x)
            if (rgba[(size_t(y) * n + x) * 4 + 3] == 0) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes iconFile(const std::vector<IconImage>& images) {
    Bytes out;
    auto u16 = [&](unsigned v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
    u16(0), u16(1), u16(unsigned(images.size()));
    // The first image starts after the 6-byte header and the 16-byte entries, so with 3 images it
    // sits at 54.
    unsigned at = unsigned(6 + 16 * images.size());
    for (const IconImage& i : images) {
        const uint8_t side = uint8_t(i.n == 256 ? 0 : i.n);
        // Width and height take one byte each, followed by a colour count of 0 and a reserved 0.
        out.insert(out.end(), {side, side, 0, 0});
        u16(1), u16(32), u32(unsigned(i.data.size())), u32(at);
        at += unsigned(i.data.size());
    }
    for (const IconImage& i : images) out.insert(out.end(), i.data.begin(), i.data.end());
    return out;
}

}  // namespace draw
