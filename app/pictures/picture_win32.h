#pragma once
// The pictures embedded in the executable as RCDATA resources.
#include "app/description.h"
#include "app/pictures/picture_pool.h"

// For SharedPicture: the picture has no transparent colour (the background:
// it has alpha instead, which the scaling weighs).
constexpr Colour kNoTransparentColour = 0xFFFFFFFF;

// The picture whose resource id is int(p), at the size it has at dpi:
// Scaled(width, dpi) × Scaled(height, dpi) of the 100 % drawing. The 100 %
// drawing (id int(p)) and the 200 % one (id int(p) + 100) are shown as they
// are at 96 and 192 DPI; any other scale is averaged down from the smallest
// of them that is large enough, or up from the 200 % one above 192 DPI
// (app/pictures/picture_scale.h). A dpi of 0 or less counts as 96.
//
// `transparent` is the colour that must stay exact through that averaging,
// as the button keys it out: an RGB Colour, kTopLeftPixel (the drawing's
// top-left pixel), kFace or kSystem (the button-face colour, as the button
// resolves them), or kNoTransparentColour.
//
// Each (picture, DPI, colour) is decoded, and scaled, once while a window
// holds it and kept a while after, as windows and their buttons come and go:
// decoding anew on every opening took half its time (PicturePool). Empty
// when p is None or the picture is missing or not a valid PNG (then simply
// not shown).
PictureRef SharedPicture(Picture p, int dpi, Colour transparent);

// The pool behind SharedPicture.
PicturePool& Pictures();
