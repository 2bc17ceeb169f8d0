#pragma once
// Dresses the level's "Subtitle" line: the button pictures for its "$" signs (the
// first of two is the stick or arrow keys, the last the action button, each as the
// device used last shows it), a soft plate behind the words that fades with them,
// and a place on screen away from the fish: at the bottom, or at the top while the
// fish swims low; below an open puzzle panel, whatever the fish does.

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class SubtitleDress : public engine::Component {
public:
    /// The plate behind the words (an image, sized to the line).
    engine::Handle<engine::ui::Image> plate;
    /// How opaque the plate is while the line shows fully.
    float plateAlpha = 0.6f;
    /// Canvas units between the line and the bottom (or top) edge.
    float edgeOffset = 150;
    /// The fish counts as low below this fraction of the screen height.
    float lowFraction = 0.32f;

    /// The actions of the pictures for a line with `signs` "$" signs, in order.
    static std::string actionFor(int sign, int signs);
    /// A panel under "Canvas/PuzzleWrapper" is showing.
    static bool puzzlePanelOpen();

    void Update() override;

private:
    void placeAwayFromTheFish(engine::ui::Text& text);
    std::string dressedText_;
    bool atTop_ = false;
};
