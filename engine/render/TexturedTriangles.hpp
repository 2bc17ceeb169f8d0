#pragma once
// Textured triangles drawn by the engine itself, with bilinear filtering, for a window drawn
// into its own pixels: SDL's software renderer samples a turned picture at the nearest pixel,
// which leaves a turned fish with jagged edges where OpenGL draws it smooth. Pixel centres
// are inside by a top-left rule, so two triangles sharing an edge cover each pixel once.

#include <cstdint>

#include "engine/render/ScaledBlit.hpp"

namespace engine {

struct TexturedTriangles {
    /// Position in target pixels, uv 0..1 of the whole picture, colour 0..255 multiplying it.
    struct Corner {
        float x = 0, y = 0, u = 0, v = 0;
        float r = 255, g = 255, b = 255, a = 255;
    };

    const uint32_t* source = nullptr;  ///< the picture's ARGB pixels
    int sourceWidth = 0, sourceHeight = 0, sourcePitch = 0;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  ///< drawn pixels, inside the target
    ScaledBlit::Op op = ScaledBlit::Op::Blend;

    void draw(const PixelSpan& target, const Corner& a, const Corner& b, const Corner& c) const;
};

}  // namespace engine
