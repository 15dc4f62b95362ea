#pragma once
// The picture button on Win32: an owner-drawn standard BUTTON, so capture,
// press-and-drag-off, Space and BN_CLICKED are the system's own.
#include <windows.h>

#include "app/description.h"

// Created hidden at `at` (c.rect scaled, client coordinates of parent) with
// caption c.text and the settings c.picture, drawn for `dpi`; its state,
// font and tooltip go with it when it is destroyed. Null when it cannot be
// created.
HWND CreatePictureButton(HWND parent, const ControlDesc& c, int id, const Rect& at, int dpi);

// Remakes the caption font and the picture for another scale and repaints.
void SetPictureButtonDpi(HWND button, int dpi);

// For the parent's WM_DRAWITEM: false when dis.hwndItem is not a picture button.
bool DrawPictureButton(const DRAWITEMSTRUCT& dis);
