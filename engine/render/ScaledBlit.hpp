#pragma once
// The software backend's own copy of a picture into the frame: scaled with bilinear
// filtering, tinted and blended in one pass per row, straight into the target's pixels.
// SDL's software renderer scales a blended copy into a temporary the size of the whole
// destination first; this walks only the target pixels the copy covers. The sampling
// follows SDL's (7-bit weights, same pixel centres and edge clamping), so either way a
// sprite lands on the same pixels.

#include <cstdint>
#include <vector>

namespace engine {

/// 32-bit ARGB pixels, pitch in pixels.
struct PixelSpan {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

struct ScaledBlit {
    enum class Op : uint8_t {
        Blend,  ///< normal transparency
        Add,    ///< adds colour × alpha
        Copy,   ///< replaces the target pixel, alpha included
    };

    const uint32_t* source = nullptr;            ///< top-left of the whole source picture
    int sourcePitch = 0;                         ///< in pixels
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  ///< the part of the source that is copied
    /// Optional: per source row, the first visible column and one past the last (two ints a
    /// row, from rowSpansOf); rows of the target that only see clear pixels are skipped.
    const int32_t* rowSpans = nullptr;
    int dstX = 0, dstY = 0, dstW = 0, dstH = 0;          ///< where it goes; may reach far outside the target
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  ///< drawn pixels, inside the target
    uint8_t r = 255, g = 255, b = 255, a = 255;          ///< tint
    Op op = Op::Blend;
    /// The source is already at the destination's size, each pixel exactly what filtering
    /// would give there (made by a Copy of the same picture): it is taken as it is. Then
    /// srcW and srcH equal dstW and dstH, and rowSpans are the prescaled picture's own.
    bool prescaled = false;

    /// Draws into target. Sources narrower or lower than 2 pixels are not handled (false).
    bool run(const PixelSpan& target) const;
    /// This copy made whole and untinted into a picture of exactly its destination's size,
    /// at that picture's top-left: what a prescaled copy of it draws from.
    ScaledBlit wholeAtSize() const;

    /// The visible span of every row of a picture, for rowSpans.
    static std::vector<int32_t> rowSpansOf(const uint32_t* pixels, int width, int height, int pitch);
};

}  // namespace engine
