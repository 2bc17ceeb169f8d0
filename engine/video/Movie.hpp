#pragma once
// A movie (assets/movies/NAME.movie.json): a timed storyboard drawn into a
// picture of its own size. Pictures (sprite assets) and texts each show from
// a start to an end time, fade in and out, and move, scale, turn and fade
// from a "from" pose to a "to" pose with an ease. Positions are the item's
// centre in movie pixels, origin top-left, y down, as in a video frame.
//
//   {"length": 4, "size": [320, 180], "background": [0, 0, 0, 1],
//    "pictures": [{"sprite": "sprites/fish.svg", "start": 0, "end": 2, "size": [64, 64], "fadeIn": 0.5,
//                  "from": {"position": [40, 90]}, "to": {"position": [280, 90], "scale": 1.5}, "ease":
//                  "InOutSine"}],
//    "texts": [{"text": "The river", "start": 1, "end": 4, "position": [160, 150], "fontSize": 20}]}

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class Sprite;

struct MoviePose {
    Vec2 position;  ///< movie pixels, y down
    float scale = 1;
    float rotation = 0;  ///< degrees, counter-clockwise on screen
    float opacity = 1;
};

struct MovieItem {
    enum class Kind { Picture, Text };
    Kind kind = Kind::Picture;
    std::shared_ptr<Sprite> sprite;
    std::string text;
    int fontSize = 24;  ///< movie pixels
    Color color = Color::white();
    /// Drawn size in movie pixels before scaling; zero takes the sprite's own pixel size.
    Vec2 size;
    float start = 0, end = 0;  ///< seconds
    float fadeIn = 0, fadeOut = 0;
    MoviePose from, to;
    Ease ease = Ease::Linear;

    /// The pose at a movie time; opacity 0 outside [start, end).
    MoviePose pose(float time) const;
};

struct Movie {
    std::string name;
    float length = 0;  ///< seconds
    int width = 640, height = 360;
    Color background = Color::black();
    std::vector<MovieItem> items;  ///< drawn in order: pictures, then texts
};

/// Reads a movie; null with `error` ("JSON path: message") when it is not valid.
std::shared_ptr<Movie> parseMovie(std::string_view text, const std::string& name, std::string& error);

}  // namespace engine
