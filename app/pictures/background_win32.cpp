#include "app/pictures/background_win32.h"

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "app/pictures/background.h"
#include "app/pictures/picture_win32.h"

namespace {

// The shared picture blended over the face colour, blended again only when
// the picture or the face colour changes. It holds its picture, so the one
// last shown is ready for the next opening of the window.
struct Cache {
    PictureRef image;
    COLORREF face = CLR_INVALID;
    std::vector<std::uint32_t> blended;
};

const Cache* Prepared(Picture p, int dpi, COLORREF face) {
    static Cache cache;
    PictureRef image = SharedPicture(p, dpi, kNoTransparentColour);
    if (!image) return nullptr;
    if (cache.image.get() != image.get() || cache.face != face) {
        // Blended before anything is let go. Short of memory, the face alone
        // shows this time, and the cache is as it was.
        std::vector<std::uint32_t> blended;
        try {
            blended = BlendOverFace(*image, GetRValue(face), GetGValue(face), GetBValue(face));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        cache.blended = std::move(blended);
        cache.image = std::move(image);
        cache.face = face;
    }
    return cache.blended.empty() ? nullptr : &cache;
}

void FillFace(HDC dc, const RECT& r) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

void PaintBackground(HDC dc, const RECT& client, Picture p, int dpi) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const Cache* c = p == Picture::None ? nullptr : Prepared(p, dpi, face);
    const int cw = client.right - client.left, ch = client.bottom - client.top;
    const Placement at = c ? PlaceBackground(cw, ch, c->image->width, c->image->height) : Placement{};
    if (at.width == 0 || at.height == 0) {
        FillFace(dc, client);
        return;
    }
    const int x = client.left + at.left, y = client.top + at.top;

    // The face around the picture only, so no pixel is painted twice.
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, x, y, x + at.width, y + at.height);
    FillFace(dc, client);
    RestoreDC(dc, saved);

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c->image->width;
    bi.bmiHeader.biHeight = -c->image->height;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    bool drawn;
    if (at.width == c->image->width && at.height == c->image->height) {
        drawn = SetDIBitsToDevice(dc, x, y, DWORD(at.width), DWORD(at.height), 0, 0, 0,
                                  UINT(c->image->height), c->blended.data(), &bi, DIB_RGB_COLORS) != 0;
    } else {
        // HALFTONE averages the pixels it drops; the brush origin must be
        // reset after choosing it.
        const int oldMode = SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        drawn = StretchDIBits(dc, x, y, at.width, at.height, 0, 0, c->image->width, c->image->height,
                              c->blended.data(), &bi, DIB_RGB_COLORS, SRCCOPY) != 0;
        if (oldMode != 0) SetStretchBltMode(dc, oldMode);
    }
    if (!drawn) {
        const RECT hole = {x, y, x + at.width, y + at.height};
        FillFace(dc, hole);
    }
}
