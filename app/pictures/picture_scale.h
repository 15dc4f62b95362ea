#pragma once
// The embedded pictures at any display scale. Each is stored as drawn for
// 100 % and for 200 %; a scale between those is shrunk from the 200 %
// drawing, which keeps more detail than enlarging the 100 % one, and a
// scale above 200 % is enlarged from it, so the picture keeps the size the
// layout gives it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "app/pictures/png_image.h"

struct PictureSize {
    int width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The size of a picture drawn width × height for 96 DPI at dpi, rounded by
// the program's one rule (Scaled in app/dpi.h).
PictureSize SizeAtDpi(PictureSize at96, int dpi);

// Which of the stored drawings (sizes, smallest first) a picture of the
// wanted size comes from: one of exactly that size, drawn as it is;
// otherwise the smallest that is at least as large both ways, shrunk; and
// when none is, the largest, enlarged. Zero for an empty list.
std::size_t PickPicture(std::span<const PictureSize> stored, PictureSize wanted);

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

// The picture resized to width × height by area averaging: each new pixel is
// the mean of the old pixels its area covers, weighted by how much of each it
// covers and by their alpha, so a soft edge keeps its colour and only its
// alpha thins (the picture is blended over the face later).
//
// With a transparent colour (one that the button keys out by its exact
// RGB), that colour is never averaged: a new pixel more than half of whose
// area is that colour becomes exactly that colour, and any other is the mean
// of the rest of its area alone, moved one step on each channel (up, or down
// from 255) should that mean happen to be the transparent colour.
//
// The same size gives an exact copy. Empty for an empty or short source, or
// a size of zero or less, or above kMaxPictureSide.
PngImage ScalePicture(const PngImage& source, int width, int height, std::optional<Rgb8> transparent);
