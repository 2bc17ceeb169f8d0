#pragma once
// A layered composition (assets/anim/NAME.comp.json), as exported from a
// motion-graphics tool: a frame rate, a frame count, and layers that each show
// a sprite between an in and an out frame, with keyed position, scale,
// rotation and opacity (linear between the keys that set a value, held
// outside them).
//
//   {"frameRate": 24, "frames": 48,
//    "layers": [{"name": "wave", "sprite": "sprites/wave.svg", "in": 0, "out": 48,
//                "keys": [{"frame": 0, "scale": 0.2, "opacity": 1}, {"frame": 47, "scale": 1, "opacity":
//                0}]}]}

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Sprite;

struct CompositionLayerPose {
    bool visible = false;
    Vec2 position;  ///< world units, relative to the player's object
    Vec2 scale{1, 1};
    float rotation = 0;  ///< degrees
    float opacity = 1;
};

struct CompositionLayer {
    struct Track {
        std::vector<std::pair<float, std::array<float, 2>>> keys;  // frame, value
    };
    std::string name;
    std::shared_ptr<Sprite> sprite;
    int inFrame = 0;
    int outFrame = 0;  ///< exclusive
    int sortingOrder = 0;
    Track position, scale, rotation, opacity;

    CompositionLayerPose pose(int frame) const;
};

struct Composition {
    std::string name;
    float frameRate = 24;
    int frames = 0;
    std::vector<CompositionLayer> layers;
};

/// Reads a composition; null with `error` ("JSON path: message") when it is not valid.
std::shared_ptr<Composition> parseComposition(std::string_view text, const std::string& name,
                                              std::string& error);

}  // namespace engine
