#include "app/pictures/picture_pool.h"

#include <utility>

PictureRef::PictureRef(PicturePool* pool, Entry* entry) : pool_(pool), entry_(entry) { ++entry_->holders; }

PictureRef::PictureRef(PictureRef&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)), entry_(std::exchange(other.entry_, nullptr)) {}

PictureRef& PictureRef::operator=(PictureRef&& other) noexcept {
    if (this != &other) {
        Reset();
        pool_ = std::exchange(other.pool_, nullptr);
        entry_ = std::exchange(other.entry_, nullptr);
    }
    return *this;
}

PictureRef::~PictureRef() { Reset(); }

const PngImage* PictureRef::get() const { return entry_ != nullptr ? &entry_->image : nullptr; }

void PictureRef::Reset() {
    if (entry_ != nullptr) pool_->Release(std::exchange(entry_, nullptr));
    pool_ = nullptr;
}

PictureRef PicturePool::Share(const PictureKey& key) {
    if (key.picture == Picture::None) return {};
    auto found = entries_.begin();
    while (found != entries_.end() && !(found->key == key)) ++found;
    if (found == entries_.end()) {
        // Made aside and put in only once whole: a maker that runs out of
        // memory leaves the pool as it was.
        std::list<PictureRef::Entry> made(1);
        made.front().key = key;
        made.front().made = make_(key, &made.front().image);
        entries_.splice(entries_.begin(), made);
        found = entries_.begin();
    } else if (found != entries_.begin()) {
        entries_.splice(entries_.begin(), entries_, found);
    }
    if (!found->made) {
        // Not tried again while remembered; kept among the spare ones.
        Release(nullptr);
        return {};
    }
    return PictureRef(this, &*found);
}

void PicturePool::Release(PictureRef::Entry* entry) {
    if (entry != nullptr && --entry->holders > 0) return;
    // Let go of the unheld pictures past the spare ones, oldest first.
    std::size_t unheld = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->holders == 0 && ++unheld > spare_)
            it = entries_.erase(it);
        else
            ++it;
    }
}

std::size_t PicturePool::Kept() const { return entries_.size(); }
