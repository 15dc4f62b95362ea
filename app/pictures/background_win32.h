#pragma once
// Painting a form window's client area: the face colour with the window's
// background picture blended over it.
#include <windows.h>

#include "app/description.h"

void PaintBackground(HDC dc, const RECT& client, Picture p, int dpi);
