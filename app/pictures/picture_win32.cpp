#include "app/pictures/picture_win32.h"

#include <windows.h>

namespace {

bool LoadPicture(Picture p, PngImage* out) {
    if (p == Picture::None) return false;
    HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(int(p)), RT_RCDATA);
    if (info == nullptr) return false;
    const DWORD size = SizeofResource(nullptr, info);
    HGLOBAL loaded = LoadResource(nullptr, info);
    if (size == 0 || loaded == nullptr) return false;
    // Resource memory is mapped with the module and needs no release.
    const void* data = LockResource(loaded);
    return data != nullptr && DecodePng(data, size, out);
}

}  // namespace

const PngImage* SharedPicture(Picture p, int, Colour) {
    struct Entry {
        Picture picture;
        bool decoded;
        PngImage image;
    };
    static Entry entries[4];
    for (Entry& e : entries)
        if (e.picture == p) return e.decoded ? &e.image : nullptr;
    for (Entry& e : entries)
        if (e.picture == Picture::None) {
            e.picture = p;
            e.decoded = LoadPicture(p, &e.image);
            return e.decoded ? &e.image : nullptr;
        }
    return nullptr;
}
