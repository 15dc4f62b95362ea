#include "app/pictures/picture_win32.h"

#include <windows.h>

#include <optional>

#include "app/controls/picture_button.h"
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

// The picture at a scale other than 100 %: the stored drawing PickPicture
// names, as it is or averaged to the wanted size.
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

}  // namespace

const PngImage* SharedPicture(Picture p, int dpi, Colour transparent) {
    struct Entry {
        Picture picture;
        bool decoded;
        PngImage image;
    };
    if (p == Picture::None) return nullptr;
    if (dpi <= 0) dpi = kBaseDpi;
    if (dpi == kBaseDpi) {
        // The 100 % drawing as it is: nothing is averaged, so the
        // transparent colour does not matter.
        static Entry entries[4];
        for (Entry& e : entries)
            if (e.picture == p) return e.decoded ? &e.image : nullptr;
        for (Entry& e : entries)
            if (e.picture == Picture::None) {
                e.picture = p;
                e.decoded = LoadPicture(int(p), &e.image);
                return e.decoded ? &e.image : nullptr;
            }
        return nullptr;
    }

    // Keyed by the colour as the button resolves it, so that a changed
    // face colour gets a picture that keeps the new one exact.
    if (transparent == kFace || transparent == kSystem) transparent = GetSysColor(COLOR_BTNFACE);
    struct AtScale : Entry {
        int dpi;
        Colour transparent;
    };
    static AtScale scaled[16];
    for (AtScale& e : scaled)
        if (e.picture == p && e.dpi == dpi && e.transparent == transparent) return e.decoded ? &e.image : nullptr;
    for (AtScale& e : scaled)
        if (e.picture == Picture::None) {
            e.picture = p;
            e.dpi = dpi;
            e.transparent = transparent;
            e.decoded = MakePicture(p, dpi, transparent, &e.image);
            return e.decoded ? &e.image : nullptr;
        }
    return nullptr;
}
