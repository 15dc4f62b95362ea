#include "app/pictures/picture_win32.h"

#include <windows.h>

#include <new>
#include <optional>

#include "app/dpi.h"
#include "app/pictures/picture_scale.h"

namespace {

// The 200 % drawing of a picture sits this far above its 100 % one.
constexpr int kDoubleIdOffset = 100;

struct Resource {
    const void* data = nullptr;
    DWORD size = 0;
};

Resource FindPicture(int id) {
    HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_RCDATA);
    if (info == nullptr) return {};
    const DWORD size = SizeofResource(nullptr, info);
    HGLOBAL loaded = LoadResource(nullptr, info);
    if (size == 0 || loaded == nullptr) return {};
    // Resource memory is mapped with the module and needs no release.
    return {LockResource(loaded), size};
}

bool LoadPicture(int id, PngImage* out) {
    const Resource r = FindPicture(id);
    return r.data != nullptr && DecodePng(r.data, r.size, out);
}

std::optional<Rgb8> KeyOf(Colour c, const PngImage& drawing) {
    if (c == kNoTransparentColour) return std::nullopt;
    if (c == kTopLeftPixel) {
        if (drawing.rgba.size() < 4) return std::nullopt;
        return Rgb8{drawing.rgba[0], drawing.rgba[1], drawing.rgba[2]};
    }
    if (c == kFace || c == kSystem) c = GetSysColor(COLOR_BTNFACE);
    return Rgb8{GetRValue(c), GetGValue(c), GetBValue(c)};
}

// The picture at a scale: the stored drawing PickPicture names, as it is
// (the 100 % one at 96 DPI) or averaged to the wanted size.
bool MakePicture(Picture p, int dpi, Colour transparent, PngImage* out) {
    const int ids[] = {int(p), int(p) + kDoubleIdOffset};
    PictureSize stored[2];
    std::size_t count = 0;
    for (int id : ids) {
        const Resource r = FindPicture(id);
        if (r.data == nullptr || !ReadPngSize(r.data, r.size, &stored[count].width, &stored[count].height)) break;
        ++count;
    }
    if (count == 0) return false;
    const PictureSize wanted = SizeAtDpi(stored[0], dpi);
    const std::size_t from = PickPicture({stored, count}, wanted);
    PngImage drawing;
    if (!LoadPicture(ids[from], &drawing)) return false;
    if (stored[from] == wanted) {
        *out = std::move(drawing);
        return true;
    }
    *out = ScalePicture(drawing, wanted.width, wanted.height, KeyOf(transparent, drawing));
    return out->width > 0;
}

bool MakeKeyed(const PictureKey& key, PngImage* out) {
    return MakePicture(key.picture, key.dpi, key.transparent, out);
}

}  // namespace

PictureRef SharedPicture(Picture p, int dpi, Colour transparent) {
    if (p == Picture::None) return {};
    if (dpi <= 0) dpi = kBaseDpi;
    // At 100 % the drawing is used as it is and nothing is averaged, so the
    // transparent colour does not matter. Elsewhere the picture is keyed by
    // the colour as the button resolves it, so that a changed face colour
    // gets a picture that keeps the new one exact.
    if (dpi == kBaseDpi)
        transparent = kNoTransparentColour;
    else if (transparent == kFace || transparent == kSystem)
        transparent = GetSysColor(COLOR_BTNFACE);
    // Short of memory, the picture is left out of this paint and tried
    // again at the next: nothing of it may end the tool from inside a
    // window procedure.
    try {
        return Pictures().Share({p, dpi, transparent});
    } catch (const std::bad_alloc&) {
        return {};
    }
}

PicturePool& Pictures() {
    // Never destroyed: a window's picture may still be let go while the
    // process's statics are torn down.
    static PicturePool* pool = new PicturePool(MakeKeyed);
    return *pool;
}
