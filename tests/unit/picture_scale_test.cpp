// The pictures at other display scales: which stored drawing each scale
// comes from, and the area averaging that resizes it, with its two rules:
// the transparent colour stays exact and unblended, and alpha weights the
// colours. The real 200 % pictures are read from the source tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <vector>

#include "app/pictures/picture_scale.h"
#include "tests/unit/source_dir.h"

// Found by GoogleTest through the argument's namespace, so it stays global.
void PrintTo(const PictureSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PicturePick, EachDisplayScaleTakesTheDrawingItShould) {
    const PictureSize a[] = {{194, 193}, {388, 386}}, b[] = {{110, 34}, {220, 68}}, c[] = {{198, 32}, {396, 64}};
    static const struct {
        int dpi;
        PictureSize wanted;  // picture A
        std::size_t from;
        const char* what;
    } kCases[] = {
        {72, {146, 145}, 0, "75 %: shrunk from the 100 % drawing"},
        {96, {194, 193}, 0, "100 %: the 100 % drawing as it is"},
        {120, {243, 241}, 1, "125 %: shrunk from the 200 % drawing"},
        {144, {291, 290}, 1, "150 %: shrunk from 200 %"},
        {168, {340, 338}, 1, "175 %: shrunk from 200 %"},
        {192, {388, 386}, 1, "200 %: the 200 % drawing as it is"},
        {240, {485, 483}, 1, "250 %: enlarged from 200 %, the largest there is"},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(SizeAtDpi(a[0], k.dpi), k.wanted);
        EXPECT_EQ(PickPicture(a, k.wanted), k.from);
        // The button pictures follow the same rule at every scale.
        EXPECT_EQ(PickPicture(b, SizeAtDpi(b[0], k.dpi)), k.from);
        EXPECT_EQ(PickPicture(c, SizeAtDpi(c[0], k.dpi)), k.from);
    }
    EXPECT_EQ(SizeAtDpi(b[0], 120), (PictureSize{138, 43}));  // 137.5 and 42.5 round away from zero
    EXPECT_EQ(SizeAtDpi(c[0], 144), (PictureSize{297, 48}));
}

TEST(PicturePick, SmallestLargeEnoughBothWaysElseTheLargest) {
    const PictureSize three[] = {{10, 10}, {20, 20}, {40, 40}};
    const PictureSize lopsided[] = {{100, 10}, {50, 50}};
    static const struct {
        bool threeOf;
        PictureSize wanted;
        std::size_t from;
    } kCases[] = {
        {true, {15, 15}, 1},   // not the largest: the smallest that covers it
        {true, {20, 20}, 1},   // exact
        {true, {5, 5}, 0},
        {true, {21, 5}, 2},    // one side decides
        {true, {41, 41}, 2},   // nothing covers it: the largest
        {false, {60, 20}, 1},  // neither covers both sides: the largest, not the widest
        {false, {90, 8}, 0},
    };
    for (const auto& k : kCases) {
        const std::span<const PictureSize> stored = k.threeOf ? std::span<const PictureSize>(three)
                                                              : std::span<const PictureSize>(lopsided);
        EXPECT_EQ(PickPicture(stored, k.wanted), k.from) << k.wanted.width << " x " << k.wanted.height;
    }
    EXPECT_EQ(PickPicture({}, {10, 10}), 0u);
}

PngImage Picture(int w, int h, Bytes rgba) {
    PngImage p;
    p.width = w;
    p.height = h;
    p.rgba = std::move(rgba);
    return p;
}

Bytes Grey(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), 255});
    return out;
}

TEST(PictureScale, AveragesByTheShareOfEachPixelCovered) {
    static const struct {
        int sw, sh;
        std::initializer_list<int> source;
        int w, h;
        std::initializer_list<int> expected;
        const char* what;
    } kCases[] = {
        {4, 2, {0, 40, 80, 120, 160, 200, 240, 255}, 2, 1, {100, 174}, "2 x 2 blocks"},
        // [0, 1.5) and [1.5, 3): a whole pixel and half of the next.
        {3, 1, {0, 90, 180}, 2, 1, {30, 150}, "a pixel shared between two"},
        {5, 1, {10, 20, 30, 40, 200}, 1, 1, {60}, "all into one"},
        {1, 2, {0, 255}, 1, 3, {0, 128, 255}, "enlarged: the middle pixel straddles both"},
        {2, 1, {60, 120}, 3, 1, {60, 90, 120}, "enlarged across"},
    };
    for (const auto& k : kCases) {
        const PngImage out = ScalePicture(Picture(k.sw, k.sh, Grey(k.source)), k.w, k.h, std::nullopt);
        EXPECT_EQ(out.width, k.w) << k.what;
        EXPECT_EQ(out.height, k.h) << k.what;
        EXPECT_EQ(out.rgba, Grey(k.expected)) << k.what;
    }
}

TEST(PictureScale, AlphaWeightsTheColours) {
    static const struct {
        Bytes source;  // 2 × 1
        Bytes expected;
        const char* what;
    } kCases[] = {
        {{200, 40, 0, 128, 0, 0, 0, 0}, {200, 40, 0, 64}, "a half-transparent edge keeps its colour, not darkened"},
        {{255, 0, 0, 255, 0, 0, 255, 85}, {191, 0, 64, 170}, "red counts three times the faint blue"},
        {{9, 9, 9, 0, 90, 90, 90, 0}, {0, 0, 0, 0}, "nothing visible: transparent"},
    };
    for (const auto& k : kCases)
        EXPECT_EQ(ScalePicture(Picture(2, 1, k.source), 1, 1, std::nullopt).rgba, k.expected) << k.what;
}

constexpr Rgb8 kKey{236, 236, 236};
constexpr int K = -1;  // a pixel of the transparent colour in a grey table

Bytes KeyedGrey(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) {
        const Bytes p = v == K ? Bytes{kKey.r, kKey.g, kKey.b, 255} : Grey({v});
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TEST(PictureScale, TransparentColourStaysExactAndUnblended) {
    static const struct {
        int sw, sh;
        std::initializer_list<int> source;
        int w, h;
        std::initializer_list<int> expected;
        const char* what;
    } kCases[] = {
        {2, 2, {K, K, K, 0}, 1, 1, {K}, "mostly transparent: exactly transparent"},
        {2, 2, {K, K, 0, 100}, 1, 1, {50}, "half: the visible half alone"},
        {2, 2, {K, 255, 255, 255}, 1, 1, {255}, "white next to a transparent pixel stays white"},
        {2, 2, {K, K, 230, 242}, 1, 1, {237}, "a mean on the transparent colour moves one step"},
        // [0, 1.5) is a whole transparent pixel and half a visible one: two
        // thirds transparent, though the count is one each.
        {3, 1, {K, 0, K}, 2, 1, {K, K}, "by area, not by count"},
        {3, 1, {0, K, 0}, 2, 1, {0, 0}, "a third of each: gone"},
        {1, 1, {K}, 2, 2, {K, K, K, K}, "enlarged"},
    };
    for (const auto& k : kCases) {
        const PngImage out = ScalePicture(Picture(k.sw, k.sh, KeyedGrey(k.source)), k.w, k.h, kKey);
        EXPECT_EQ(out.rgba, KeyedGrey(k.expected)) << k.what;
    }
    // At the top of the range the step goes down: 254.5 rounds to 255.
    const Bytes nearWhite = {254, 255, 255, 255, 255, 254, 255, 255};
    EXPECT_EQ(ScalePicture(Picture(2, 1, nearWhite), 1, 1, Rgb8{255, 255, 255}).rgba, (Bytes{254, 254, 254, 255}));
}

TEST(PictureScale, SameSizeIsAnExactCopy) {
    // Colour under zero alpha and the transparent colour both kept as they are.
    const PngImage source = Picture(3, 1, {1, 2, 3, 0, 236, 236, 236, 255, 7, 8, 9, 200});
    for (std::optional<Rgb8> key : {std::optional<Rgb8>{}, std::optional<Rgb8>{kKey}}) {
        const PngImage out = ScalePicture(source, 3, 1, key);
        EXPECT_EQ(out.width, 3);
        EXPECT_EQ(out.height, 1);
        EXPECT_EQ(out.rgba, source.rgba);
    }
}

TEST(PictureScale, DegenerateSizesAndSources) {
    const PngImage good = Picture(2, 2, Grey({0, 100, 200, 100}));
    const PngImage one = ScalePicture(good, 1, 1, std::nullopt);
    EXPECT_EQ(one.rgba, Grey({100}));

    static const struct {
        int sw, sh;
        std::size_t bytes;
        int w, h;
        const char* what;
    } kEmpty[] = {
        {2, 2, 16, 0, 1, "no width"},
        {2, 2, 16, 1, -1, "negative height"},
        {2, 2, 16, kMaxPictureSide + 1, 1, "wider than any picture may be"},
        {0, 0, 0, 1, 1, "empty source"},
        {2, 2, 15, 1, 1, "source one byte short"},
        {2, 2, 15, 2, 2, "source one byte short, same size"},
    };
    for (const auto& k : kEmpty) {
        PngImage source = Picture(k.sw, k.sh, Bytes(k.bytes, 50));
        const PngImage out = ScalePicture(source, k.w, k.h, kKey);
        EXPECT_EQ(out.width, 0) << k.what;
        EXPECT_EQ(out.height, 0) << k.what;
        EXPECT_TRUE(out.rgba.empty()) << k.what;
    }
}

// ---------------------------------------------------------------- real pictures

bool ReadPicture(const char* name, PngImage* out) {
    const Bytes png = unit_assets::Read(name);
    return DecodePng(png.data(), png.size(), out);
}

const std::uint8_t* At(const PngImage& p, int x, int y) {
    return &p.rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4];
}

// Calls check(x, y, pixel, sources) for each pixel of the scaled picture,
// with the source pixels its area touches, however little.
template <class Check>
void EachWithSources(const PngImage& source, const PngImage& out, Check check) {
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            std::vector<const std::uint8_t*> sources;
            const int x0 = x * source.width / out.width, x1 = ((x + 1) * source.width - 1) / out.width;
            const int y0 = y * source.height / out.height, y1 = ((y + 1) * source.height - 1) / out.height;
            for (int sy = y0; sy <= y1; ++sy)
                for (int sx = x0; sx <= x1; ++sx) sources.push_back(At(source, sx, sy));
            check(x, y, At(out, x, y), sources);
        }
}

bool IsKey(const std::uint8_t* p) { return p[0] == kKey.r && p[1] == kKey.g && p[2] == kKey.b; }

TEST(PictureScaleAssets, ButtonPicturesAt125And150PercentKeepTheirTransparentColourApart) {
    static const struct {
        const char* file200;
        PictureSize at96;
    } kPictures[] = {{"picture_b_200.png", {110, 34}}, {"picture_c_200.png", {198, 32}}};
    for (const auto& pic : kPictures) {
        PngImage source;
        ASSERT_TRUE(ReadPicture(pic.file200, &source)) << pic.file200;
        for (int dpi : {120, 144}) {
            SCOPED_TRACE(testing::Message() << pic.file200 << " at " << dpi << " DPI");
            const PictureSize size = SizeAtDpi(pic.at96, dpi);
            const PngImage out = ScalePicture(source, size.width, size.height, kKey);
            ASSERT_EQ(out.width, size.width);
            ASSERT_EQ(out.height, size.height);
            int uniform = 0, besideKey = 0, failures = 0;
            EachWithSources(source, out, [&](int x, int y, const std::uint8_t* p, const auto& sources) {
                std::vector<const std::uint8_t*> visible;
                for (const std::uint8_t* s : sources)
                    if (!IsKey(s)) visible.push_back(s);
                const bool sameColour = !visible.empty() && std::all_of(visible.begin(), visible.end(), [&](auto* s) {
                    return std::equal(s, s + 3, visible[0]);
                });
                std::string fault;
                if (IsKey(p) && visible.size() == sources.size())
                    fault = "the transparent colour where there was none";
                // Ink or paper of one colour stays that colour, whether or
                // not a transparent pixel lies in the area.
                else if (!IsKey(p) && sameColour && !std::equal(p, p + 3, visible[0]))
                    fault = "a plain area changed colour";
                else if (p[3] != 255)
                    fault = "no longer opaque";
                uniform += sameColour;
                besideKey += sameColour && visible.size() < sources.size() && !IsKey(p);
                if (!fault.empty() && ++failures <= 5)
                    ADD_FAILURE() << fault << " at (" << x << ", " << y << "): " << int(p[0]) << ", " << int(p[1])
                                  << ", " << int(p[2]) << ", " << int(p[3]);
            });
            EXPECT_EQ(failures, 0);
            // Not vacuous: most pixels are plain paper or ink, and some of
            // them lie next to a transparent pixel.
            EXPECT_GT(uniform, out.width * out.height / 2);
            EXPECT_GT(besideKey, 0);
        }
    }
}

TEST(PictureScaleAssets, BackgroundAt125And150PercentKeepsItsEdgeColours) {
    PngImage source;
    ASSERT_TRUE(ReadPicture("picture_a_200.png", &source));
    for (int dpi : {120, 144}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        const PictureSize size = SizeAtDpi({194, 193}, dpi);
        const PngImage out = ScalePicture(source, size.width, size.height, std::nullopt);
        ASSERT_EQ(out.width, size.width);
        int edges = 0, failures = 0;
        // Each visible pixel is a mix of the visible pixels under it, so each
        // channel lies between theirs; counting transparent pixels' black
        // would darken the soft edge below that.
        EachWithSources(source, out, [&](int x, int y, const std::uint8_t* p, const auto& sources) {
            if (p[3] == 0) return;
            bool partly = false;
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 255, hi = 0;
                for (const std::uint8_t* s : sources) {
                    if (s[3] == 0) {
                        partly = true;
                        continue;
                    }
                    lo = std::min<int>(lo, s[ch]);
                    hi = std::max<int>(hi, s[ch]);
                }
                if ((p[ch] < lo || p[ch] > hi) && ++failures <= 5)
                    ADD_FAILURE() << "channel " << ch << " at (" << x << ", " << y << ") is " << int(p[ch])
                                  << ", outside " << lo << ".." << hi;
            }
            edges += partly;
        });
        EXPECT_EQ(failures, 0);
        EXPECT_GT(edges, 100) << "the figure's outline should meet the transparent surround";
    }
}

}  // namespace
