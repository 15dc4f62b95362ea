// The pool of scaled pictures: made once while wanted, never freed under a
// holder, and bounded however many scales and colours a long session asks for.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "app/pictures/picture_pool.h"

namespace {

int made = 0;
int failAboveDpi = 0;  // > 0: making a picture past this DPI runs out of memory

// A picture that says what it was made for: 1 × 1, its pixel the key's DPI
// and colour. Picture C at DPI 13 is a broken drawing.
bool MakeTestPicture(const PictureKey& key, PngImage* out) {
    if (failAboveDpi > 0 && key.dpi > failAboveDpi) throw std::bad_alloc();
    ++made;
    if (key.picture == Picture::C && key.dpi == 13) return false;
    out->width = out->height = 1;
    out->rgba = {std::uint8_t(key.dpi), std::uint8_t(key.transparent), std::uint8_t(key.picture), 255};
    return true;
}

testing::AssertionResult ShowsKey(const PictureRef& r, const PictureKey& key) {
    if (!r) return testing::AssertionFailure() << "no picture";
    const std::vector<std::uint8_t> want = {std::uint8_t(key.dpi), std::uint8_t(key.transparent),
                                            std::uint8_t(key.picture), 255};
    if (r->rgba != want) return testing::AssertionFailure() << "the picture of another key";
    return testing::AssertionSuccess();
}

class PicturePoolTest : public testing::Test {
protected:
    void SetUp() override { made = failAboveDpi = 0; }
    PicturePool pool{MakeTestPicture};
};

TEST_F(PicturePoolTest, OneKeyIsMadeOnceForEveryHolder) {
    const PictureKey key{Picture::B, 144, 0x00C0C0C0};
    PictureRef first = pool.Share(key);
    PictureRef second = pool.Share(key);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_TRUE(ShowsKey(second, key));
    // Another DPI or another transparent colour is another picture.
    PictureRef otherDpi = pool.Share({Picture::B, 120, 0x00C0C0C0});
    PictureRef otherColour = pool.Share({Picture::B, 144, 0x00000000});
    EXPECT_EQ(made, 3);
    EXPECT_NE(otherDpi.get(), first.get());
    EXPECT_NE(otherColour.get(), first.get());
    EXPECT_FALSE(pool.Share({Picture::None, 144, 0}));
}

TEST_F(PicturePoolTest, WhatIsHeldIsAlwaysMadeAndNeverFreedHoweverManyAreWanted) {
    // Three pictures at forty scales, all shown at once: far past any table.
    std::vector<PictureRef> held;
    std::vector<PictureKey> keys;
    for (int dpi = 100; dpi < 140; ++dpi)
        for (Picture p : {Picture::A, Picture::B, Picture::C}) {
            keys.push_back({p, dpi, 0x00F0F0F0});
            held.push_back(pool.Share(keys.back()));
        }
    for (std::size_t i = 0; i < held.size(); ++i)
        EXPECT_TRUE(ShowsKey(held[i], keys[i])) << "picture " << int(keys[i].picture) << " at " << keys[i].dpi;
    EXPECT_EQ(pool.Kept(), held.size());
    // Moving a holder keeps the picture; letting go of others frees nothing it holds.
    PictureRef moved = std::move(held[7]);
    held.clear();
    EXPECT_TRUE(ShowsKey(moved, keys[7]));
    EXPECT_EQ(pool.Kept(), 1 + kSparePictures);
}

TEST_F(PicturePoolTest, WhatNobodyHoldsIsBoundedTheLatestKeptForTheNextOpening) {
    // A window at 96 closed and opened again: nothing made anew.
    for (int opening = 0; opening < 3; ++opening) {
        PictureRef b = pool.Share({Picture::B, 96, 0});
        PictureRef c = pool.Share({Picture::C, 96, 0});
    }
    EXPECT_EQ(made, 2);
    // Twenty scales, one after the other, each let go by the next.
    PictureRef shown;
    for (int dpi = 100; dpi < 120; ++dpi) {
        shown = pool.Share({Picture::B, dpi, 0});
        ASSERT_TRUE(ShowsKey(shown, {Picture::B, dpi, 0}));
        EXPECT_LE(pool.Kept(), 1 + kSparePictures) << "at " << dpi;
    }
    // The latest ones come back without being made; the oldest are made again.
    made = 0;
    EXPECT_TRUE(ShowsKey(pool.Share({Picture::B, 118, 0}), {Picture::B, 118, 0}));
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(ShowsKey(pool.Share({Picture::B, 96, 0}), {Picture::B, 96, 0}));
    EXPECT_EQ(made, 1);
}

TEST_F(PicturePoolTest, ABrokenDrawingIsNotTriedAgainWhileRemembered) {
    EXPECT_FALSE(pool.Share({Picture::C, 13, 0}));
    EXPECT_FALSE(pool.Share({Picture::C, 13, 0}));
    EXPECT_EQ(made, 1);
    EXPECT_LE(pool.Kept(), kSparePictures);
}

TEST_F(PicturePoolTest, RunningOutOfMemoryWhileMakingLeavesEveryHeldPictureAsItWas) {
    const PictureKey key{Picture::A, 120, 0};
    PictureRef held = pool.Share(key);
    const std::size_t kept = pool.Kept();
    failAboveDpi = 150;
    EXPECT_THROW(pool.Share({Picture::A, 192, 0}), std::bad_alloc);
    EXPECT_EQ(pool.Kept(), kept);
    EXPECT_TRUE(ShowsKey(held, key));
    // And the pool goes on once memory is back.
    failAboveDpi = 0;
    EXPECT_TRUE(ShowsKey(pool.Share({Picture::A, 192, 0}), {Picture::A, 192, 0}));
}

}  // namespace
