#pragma once
// The gallery's picture viewer: shows the big pictures of the fragments a level's
// record holds. A press of confirm, after a release was seen, closes it and hands
// the focus back to the gallery grid.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {
class Sprite;
}

class PuzzleShowController : public engine::Component {
public:
    /// The gallery grid to return to.
    engine::Handle<engine::Object> puzzleGalary;
    /// Kept for the scene; the viewer shows no story.
    engine::Handle<engine::Object> labelStory;
    /// Four objects with UI images, one per fragment.
    std::vector<engine::Handle<engine::Object>> images;
    /// Four per level, level-major (gallery item index × 4 + fragment - 1).
    std::vector<std::shared_ptr<engine::Sprite>> bigPuzzles;

    /// Shows the pictures of gallery item `index` (the level of zero-based index index + 1).
    void LoadPuzzle(int32_t index);
    bool armed() const { return isCanInput; }

    void Update() override;

private:
    void press();

    bool isCanInput = false;
};
