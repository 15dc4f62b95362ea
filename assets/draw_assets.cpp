// Draws the tool's icon and example pictures. Native helper, not part of the .exe:
//   draw_assets FONT_FILE OUT_DIR
// Output must be byte-identical on every run, so: no clocks, no metadata chunks,
// fixed zlib settings and a fixed-seed generator.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "assets/draw/canvas.h"
#include "assets/draw/cat.h"
#include "assets/draw/files.h"
#include "assets/draw/text.h"

using namespace draw;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_assets FONT_FILE OUT_DIR\n");
        return 2;
    }
    try {
        const std::string dir = std::string(argv[2]) + "/";

        Canvas a{194, 193, 0.96, {12, 3}, 6};
        drawCat(a, {2.6, true});
        writeFile(dir + "picture_a.png", encodePng(a.w, a.h, true, a.rgba8(), {}));
        Canvas a2{388, 386, 1.92, {24, 6}, 6};
        drawCat(a2, {2.6, true});
        writeFile(dir + "picture_a_200.png", smallestPng(a2.w, a2.h, true, a2.rgba8()));

        // Windows reads PNG images in an icon from Vista on, which the tool
        // needs anyway; the DIBs are kept where they are about as small.
        std::vector<IconImage> images;
        for (int n : {16, 20, 24, 32, 40, 48, 64, 256}) {
            const Bytes rgba = drawIcon(n);
            images.push_back({n, n >= kFirstPngIcon ? smallestPng(n, n, true, rgba) : iconDib(n, rgba)});
        }
        writeFile(dir + "velmaro.ico", iconFile(images));

        Font font(argv[1]);
        // Pictures B and C: one line of text on white, at 100 % and drawn
        // again at twice the size (the specks on the same places, doubled).
        struct TextPicture {
            const char* name;
            std::vector<Run> text;
            int w, h;
            Box box;
            uint32_t seedLeft, seedRight;
            Box specksRight;
        };
        const TextPicture pictures[] = {
            {"picture_b", {{U"我这里有", {0, 0, 0}}, {U"老婆", {255, 0, 0}}}, 110, 34, {5, 6, 108, 22}, 7, 11,
             {109, 3, 109, 30}},
            {"picture_c", {{U"我这里有 ", {0, 0, 0}}, {U"AK47-火麒麟", {255, 192, 0}}}, 198, 32, {9, 9, 182, 25}, 13,
             17, {197, 2, 197, 29}},
        };
        for (const TextPicture& p : pictures) {
            const int size = fitText(font, p.box, p.text);
            for (int scale : {1, 2}) {
                Image img = placeText(font, scale * p.w, scale * p.h, scale == 1 ? p.box : twice(p.box), p.text,
                                      scale * size);
                settleKeyColour(img, scale * scale * 25);
                speckle(img, p.seedLeft, {0, 0, 3, 2}, 4, scale);
                speckle(img, p.seedRight, p.specksRight, 3, scale);
                const std::string file = dir + p.name + (scale == 1 ? ".png" : "_200.png");
                writeFile(file, scale == 1 ? encodePng(img.w, img.h, false, rgb8(img), {})
                                           : smallestPng(img.w, img.h, false, rgb8(img)));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw_assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
