#pragma once
// Painting a form window's client area: the face colour with the window's
// background picture blended over it, the picture at the size it has at the
// window's DPI (SharedPicture), then centred and shrunk to fit as
// PlaceBackground says.
#include <windows.h>

#include "app/description.h"

void PaintBackground(HDC dc, const RECT& client, Picture p, int dpi);
