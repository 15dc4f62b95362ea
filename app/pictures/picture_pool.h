#pragma once
// Pictures made at a scale and shared by every window that shows them. Each
// is made once while it is wanted, however many buttons and backgrounds show
// it, and kept a while after the last one lets it go, so that reopening a
// window finds it ready. Nothing a window still holds is ever freed under it,
// and what nobody holds is bounded: a tool left open all day, taken across
// monitors of many scales and through many palettes, holds what its windows
// show plus at most kSparePictures others.
#include <cstddef>
#include <cstdint>
#include <list>

#include "app/description.h"
#include "app/pictures/png_image.h"

// What a picture is made for: the drawing, the DPI, and the colour that must
// stay exact through the scaling (0xFFFFFFFF for none).
struct PictureKey {
    Picture picture = Picture::None;
    int dpi = 0;
    Colour transparent = 0;
    bool operator==(const PictureKey&) const = default;
};

// Pictures that no window holds, kept for the next one that asks: the three
// of a window at one scale, and one more.
constexpr std::size_t kSparePictures = 4;

class PicturePool;

// A held picture: the image stays valid and unchanged while any PictureRef
// to it lives. Empty when the picture could not be made.
class PictureRef {
public:
    PictureRef() = default;
    PictureRef(PictureRef&& other) noexcept;
    PictureRef& operator=(PictureRef&& other) noexcept;
    PictureRef(const PictureRef&) = delete;
    PictureRef& operator=(const PictureRef&) = delete;
    ~PictureRef();

    const PngImage* get() const;
    const PngImage* operator->() const { return get(); }
    const PngImage& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class PicturePool;
    struct Entry;
    PictureRef(PicturePool* pool, Entry* entry);
    void Reset();
    PicturePool* pool_ = nullptr;
    Entry* entry_ = nullptr;
};

class PicturePool {
public:
    // Makes the picture for a key; false when it cannot be made (a missing
    // or broken drawing), which is remembered like a made one.
    using Maker = bool (*)(const PictureKey& key, PngImage* out);

    explicit PicturePool(Maker make, std::size_t spare = kSparePictures) : make_(make), spare_(spare) {}
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;
    // Every PictureRef of the pool must be gone first.
    ~PicturePool() = default;

    // The picture for `key`, made now unless it is held or kept. Empty for
    // Picture::None and for a picture that cannot be made. Throws only what
    // the maker's allocations throw; the pool is unchanged then.
    PictureRef Share(const PictureKey& key);

    // How many pictures the pool keeps in memory, held or not (for the
    // benchmark and the tests).
    std::size_t Kept() const;

private:
    friend class PictureRef;
    void Release(PictureRef::Entry* entry);

    Maker make_;
    std::size_t spare_;
    // Most recently wanted first: the unheld ones at the back go first.
    std::list<PictureRef::Entry> entries_;
};

struct PictureRef::Entry {
    PictureKey key;
    bool made = false;
    std::size_t holders = 0;
    PngImage image;
};
