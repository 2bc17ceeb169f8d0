#pragma once
// What the sprite loader needs from an SVG's root element before rasterising:
// its own size (width/height, else the viewBox) and our optional art hints
// data-ppu="200" and data-pivot="0.5 0" (0..1 from the bottom-left).

#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

namespace engine {

struct SvgInfo {
    float width = 0, height = 0;  ///< pixels at the file's own size
    float pixelsPerUnit = 0;      ///< 0 = not given
    bool hasPivot = false;
    Vec2 pivot{0.5f, 0.5f};
};

SvgInfo readSvgInfo(std::string_view svgText);

}  // namespace engine
