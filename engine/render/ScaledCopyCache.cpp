/*
 * Keeps finished copies and pending requests in two plain vectors, each searched from the front by
 * key. A lookup that misses passes through wanted() and add(), the caller fills the new pixels,
 * and then finish() works out the spans or drop() takes the entry back. bytes_ has to match
 * entries_ at all times, so whatever removes entries also corrects it. endFrame() resets the
 * making allowance and ages both lists.
 */
#include "engine/render/ScaledCopyCache.hpp"

#include <algorithm>

#include "engine/render/ScaledBlit.hpp"

namespace engine {

namespace {

// A copy unused for this many frames is let go (a sprite may skip a frame now and then).
constexpr int kKeepFrames = 3;
// Pixels of copies a frame may make: once past this, the rest wait for the next frames.
constexpr int64_t kMakePerFrame = 512 * 1024;

size_t bytesOf(const ScaledCopyCache::Key& key) {
    return size_t(key.dstW) * size_t(key.dstH) * sizeof(uint32_t);
}

}  // namespace

ScaledCopyCache::Entry* ScaledCopyCache::entry(const Key& key) {
    for (Entry& e : entries_)
        if (e.key == key) return &e;
    return nullptr;
}

bool ScaledCopyCache::wanted(const Key& key, int frame) {
    for (Request& r : requests_)
        if (r.key == key) {
            // Asked in frame 7 and again in frame 8, a key gives true; a second ask within frame 8
            // gives false, because r.frame is already 8.
            bool before = r.frame == frame - 1;
            r.frame = frame;
            return before;
        }
    requests_.push_back({key, frame});
    return false;
}

ScaledCopyCache::Entry* ScaledCopyCache::add(const Key& key, int frame) {
    size_t size = bytesOf(key);
    // The allowance is tested before this copy is counted, so one oversized copy can pass: at 0
    // made, 1920 x 1080 (2073600 pixels) goes through if the budget allows, then blocks further
    // ones this frame.
    if (bytes_ + size > budget_ || madeThisFrame_ >= kMakePerFrame) return nullptr;
    madeThisFrame_ += int64_t(key.dstW) * key.dstH;
    Entry e;
    e.key = key;
    e.lastUsed = frame;
    e.copy.pixels.reset(new uint32_t[size_t(key.dstW) * size_t(key.dstH)]);
    bytes_ += size;
    entries_.push_back(std::move(e));
    std::erase_if(requests_, [&](const Request& r) { return r.key == key; });
    return &entries_.back();
}

void ScaledCopyCache::drop(const Key& key) {
    std::erase_if(entries_, [&](const Entry& e) {
        if (!(e.key == key)) return false;
        bytes_ -= bytesOf(e.key);
        return true;
    });
}

void ScaledCopyCache::finish(Entry& e) {
    e.copy.spans = ScaledBlit::rowSpansOf(e.copy.pixels.get(), e.key.dstW, e.key.dstH, e.key.dstW);
}

void ScaledCopyCache::endFrame(int frame) {
    madeThisFrame_ = 0;
    std::erase_if(entries_, [&](const Entry& e) {
        if (frame - e.lastUsed < kKeepFrames) return false;
        bytes_ -= bytesOf(e.key);
        return true;
    });
    std::erase_if(requests_, [&](const Request& r) { return frame - r.frame >= 1; });
}

void ScaledCopyCache::clear() {
    madeThisFrame_ = 0;
    entries_.clear();
    requests_.clear();
    bytes_ = 0;
}

void ScaledCopyCache::setBudget(size_t bytes) {
    budget_ = bytes;
    if (bytes_ > budget_) clear();
}

}  // namespace engine
