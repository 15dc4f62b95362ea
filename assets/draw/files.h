// The files the pictures and the icon are written as: PNG through libpng
// with fixed settings, and the icon's own container.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assets/draw/text.h"

namespace draw {

using Bytes = std::vector<uint8_t>;

struct PngSettings {
    int filters = PNG_ALL_FILTERS;
    int strategy = -1;  // -1: libpng's own choice for the filters
};

Bytes encodePng(int w, int h, bool alpha, const Bytes& data, PngSettings settings);

// Every resource lands in the .exe as it is, so the new ones are written the
// smallest way libpng can: each row filter alone and all of them, with each
// zlib strategy that suits images; the first smallest wins, so reruns agree.
// The 100 % pictures keep the one setting they were first written with.
Bytes smallestPng(int w, int h, bool alpha, const Bytes& data);

void writeFile(const std::string& path, const Bytes& bytes);

// An image's pixels as 8-bit RGB, top row first.
Bytes rgb8(const Image& img);

// One icon image as Windows has always stored it: a DIB of double height for
// the AND mask, bottom-up BGRA, then the 1 bpp mask.
Bytes iconDib(int n, const Bytes& rgba);

// From this side on an icon image is stored as PNG.
constexpr int kFirstPngIcon = 40;

struct IconImage {
    int n;
    Bytes data;  // a DIB or a whole PNG file
};

// ICONDIR, one ICONDIRENTRY per image (a side of 256 is written as 0), then
// the images in the same order.
Bytes iconFile(const std::vector<IconImage>& images);

}  // namespace draw
