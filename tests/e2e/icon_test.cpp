// The tool's icon as Windows loads it from the .exe: an image drawn for each
// size asked for at 100-200 % display scale (the small icon 16 to 32 px, the
// large one 32 to 64, Explorer up to 256), each taken as it is rather than
// scaled from a neighbour, the PNG-stored ones included.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/e2e/driver.h"

namespace e2e {
namespace {

constexpr int kIconId = 1;

// The side of one RT_ICON image: a PNG's IHDR width, or a DIB's biWidth.
int SideOf(const BYTE* image, DWORD size) {
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 24 && std::memcmp(image, kPng, 8) == 0)
        return image[16] << 24 | image[17] << 16 | image[18] << 8 | image[19];
    if (size >= sizeof(BITMAPINFOHEADER)) return reinterpret_cast<const BITMAPINFOHEADER*>(image)->biWidth;
    return 0;
}

const BYTE* Resource(HMODULE module, int id, LPCWSTR type, DWORD* size) {
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
    *size = info ? SizeofResource(module, info) : 0;
    return loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
}

// Pixels of the icon's colour image with some alpha: a blank image, as a
// PNG that failed to decode would give, has none. -1 when the image is not
// side × side.
int VisiblePixels(HICON icon, int side) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return -1;
    BITMAP bm{};
    if (info.hbmColor == nullptr || !GetObjectW(info.hbmColor, sizeof bm, &bm) || bm.bmWidth != side ||
        bm.bmHeight != side)
        side = -1;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = side;
    bi.bmiHeader.biHeight = -side;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(side > 0 ? std::size_t(side) * side : 0);
    HDC screen = GetDC(nullptr);
    const int rows = side > 0 ? GetDIBits(screen, info.hbmColor, 0, UINT(side), pixels.data(), &bi, DIB_RGB_COLORS) : 0;
    ReleaseDC(nullptr, screen);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (side <= 0 || rows != side) return -1;
    int visible = 0;
    for (DWORD p : pixels) visible += (p >> 24) != 0;
    return visible;
}

TEST(Icon, EachSizeLoadsFromAnImageDrawnAtThatSize) {
    HMODULE exe = LoadLibraryExW(ToolPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(exe, nullptr) << "cannot open the .exe for its resources";
    DWORD groupSize = 0;
    const BYTE* group = Resource(exe, kIconId, RT_GROUP_ICON, &groupSize);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(reinterpret_cast<const WORD*>(group)[2], 8) << "images in the icon";

    for (int side : {16, 20, 24, 32, 40, 48, 64, 256}) {
        SCOPED_TRACE(testing::Message() << side << " px");
        // The image Windows chooses for the size, by the rule LoadImage uses.
        const int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group), TRUE, side, side, LR_DEFAULTCOLOR);
        DWORD size = 0;
        const BYTE* image = Resource(exe, id, RT_ICON, &size);
        ASSERT_NE(image, nullptr) << "image " << id;
        EXPECT_EQ(SideOf(image, size), side) << "image " << id << " is not drawn at this size";

        HICON icon = static_cast<HICON>(LoadImageW(exe, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, side, side, 0));
        ASSERT_NE(icon, nullptr) << "LoadImage failed";
        // The figure covers about half of every size's square.
        EXPECT_GT(VisiblePixels(icon, side), side * side / 3);
        DestroyIcon(icon);
    }
    FreeLibrary(exe);
}

}  // namespace
}  // namespace e2e
