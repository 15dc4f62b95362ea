#include "app/controls/picture_button_look.h"

#include <algorithm>

namespace {

using S = PictureButtonSettings;

// [pressed][focused]. The "In" colours are the control's hover-or-pressed
// colours; in the 3-D style only a press brings them.
constexpr ButtonLook kLooks[2][2] = {
    {
        // normal
        {&S::BkColorOut, &S::FgColorOut, kFace, kSystem, Edge::Raised, false, false, false},
        // focused
        {&S::BkColorFocus, &S::FgColorFocus, kFace, kSystem, Edge::Raised, true, true, false},
    },
    {
        // pressed without the focus (BM_SETSTATE from outside)
        {&S::BkColorIn, &S::FgColorIn, kHighlight, kHighlightText, Edge::Flat, false, false, true},
        // pressed by mouse or Space
        {&S::BkColorIn, &S::FgColorIn, kHighlight, kHighlightText, Edge::Flat, true, true, true},
    },
};

// Room left between a picture placed at the left and the button's edge.
constexpr int kSideMargin = kFocusInset;

}  // namespace

const ButtonLook& LookOf(bool pressed, bool focused) { return kLooks[pressed][focused]; }

Colour FaceColour(const PictureButtonSettings& s, const ButtonLook& look, bool contrast) {
    if (contrast) return look.contrastFace;
    return s.DefaultColor ? kFace : s.*look.face;
}

Colour CaptionColour(const PictureButtonSettings& s, const ButtonLook& look, bool contrast) {
    if (contrast) return look.contrastCaption;
    return s.DefaultColor ? kSystem : s.*look.caption;
}

Colour OutlineColour(bool contrast) { return contrast ? kSystem : Rgb(0, 0, 0); }

ButtonLayout LayOutButton(int bw, int bh, int pw, int ph, bool hasCaption) {
    ButtonLayout l;
    l.pictureTop = (bh - ph) / 2;
    if (!hasCaption) {
        l.pictureLeft = (bw - pw) / 2;
        return l;
    }
    if (pw <= 0) {
        l.caption = {0, 0, bw, bh};
        return l;
    }
    l.pictureLeft = kSideMargin;
    const int right = std::min(bw, kSideMargin + pw);
    l.caption = {right, 0, bw - right, bh};
    return l;
}

void DrawPictureOpaque(const PngImage& picture, Colour transparent, std::uint32_t* dib, int dw, int dh,
                       int left, int top) {
    const int pw = picture.width, ph = picture.height;
    if (dib == nullptr || pw <= 0 || ph <= 0 || picture.rgba.size() < std::size_t(pw) * ph * 4) return;
    const std::uint8_t* rgba = picture.rgba.data();
    const std::uint32_t skip = transparent == kTopLeftPixel
                                   ? DibPixel(rgba[0], rgba[1], rgba[2])
                                   : DibPixel(transparent & 0xFF, (transparent >> 8) & 0xFF,
                                              (transparent >> 16) & 0xFF);
    // The part of the picture inside the target, in 64 bits so that no place
    // far outside overflows. Nothing more is formed for a picture wholly
    // outside: its first column, far enough left, lies past its last byte.
    const long long x0 = std::max(0LL, -static_cast<long long>(left)),
                    x1 = std::min(static_cast<long long>(pw), static_cast<long long>(dw) - left);
    const long long y0 = std::max(0LL, -static_cast<long long>(top)),
                    y1 = std::min(static_cast<long long>(ph), static_cast<long long>(dh) - top);
    if (x0 >= x1 || y0 >= y1) return;
    // Indexed from the start of the target: a picture that begins left of
    // it must not make a pointer before the array, even one never read.
    for (int y = int(y0); y < y1; ++y) {
        const std::uint8_t* src = rgba + (std::size_t(y) * pw + x0) * 4;
        const std::size_t row = std::size_t(y + top) * std::size_t(dw);
        for (int x = int(x0); x < x1; ++x, src += 4) {
            const std::uint32_t p = DibPixel(src[0], src[1], src[2]);
            if (p != skip) dib[row + std::size_t(x + left)] = p;
        }
    }
}
