#pragma once
// Pictures our own copies draw at the same size frame after frame, kept already filtered to
// that size. A full-screen water layer is rasterised larger than a small window shows it; a
// filtered copy of it reads two of its rows for every row of the frame, and the frame's time
// goes to fetching them. Kept at size, the same layer is read once, pixel for pixel, and
// gives exactly the pixels filtering would give (the taps of a copy depend only on the
// source part and the destination size, not on where it lands).
//
// A copy is kept from the second frame in a row that asks for it, and let go once it has
// gone unused for a few frames; the whole cache stays within a budget of bytes. Making one
// costs about two ordinary copies, so a frame makes at most one big one: a scene's first
// frames share out the making of its layers instead of one frame making them all.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ScaledCopyCache {
public:
    struct Key {
        uint64_t texture = 0;  ///< the texture's serial
        uint32_t edits = 0;    ///< its count of content changes
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        int dstW = 0, dstH = 0;
        bool operator==(const Key&) const = default;
    };
    struct Copy {
        // dstW × dstH ARGB, pitch dstW. Left unset until made: the making writes every pixel,
        // and its threads then share the first touch of fresh memory too.
        std::unique_ptr<uint32_t[]> pixels;
        std::vector<int32_t> spans;  ///< each row's first visible pixel and one past the last
    };

    /// The kept copy for key, if there is one, or null; good until the next call. A key asked
    /// for in the frame before as well is made now by make(copy's pixels, dstW) -> bool, when
    /// it fits the budget; the copy's spans are then worked out here.
    template <class Make>
    const Copy* find(const Key& key, int frame, Make&& make) {
        if (Entry* e = entry(key)) {
            e->lastUsed = frame;
            return &e->copy;
        }
        if (!wanted(key, frame)) return nullptr;
        Entry* e = add(key, frame);
        if (!e) return nullptr;
        if (!make(e->copy.pixels.get(), key.dstW)) {
            drop(key);
            return nullptr;
        }
        finish(*e);
        return &e->copy;
    }

    /// Lets go of copies unused for a few frames and of old requests; call once a frame.
    void endFrame(int frame);
    void clear();
    /// Bytes all kept copies may take together; 0 turns the cache off.
    void setBudget(size_t bytes);
    size_t bytes() const { return bytes_; }
    size_t count() const { return entries_.size(); }

private:
    struct Entry {
        Key key;
        Copy copy;
        int lastUsed = 0;
    };
    struct Request {
        Key key;
        int frame = 0;
    };
    Entry* entry(const Key& key);
    bool wanted(const Key& key, int frame);
    Entry* add(const Key& key, int frame);
    void drop(const Key& key);
    void finish(Entry& e);

    std::vector<Entry> entries_;
    std::vector<Request> requests_;
    size_t bytes_ = 0;
    size_t budget_ = 0;
    int64_t madeThisFrame_ = 0;  // pixels
};

}  // namespace engine
