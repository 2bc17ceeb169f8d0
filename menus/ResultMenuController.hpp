#pragma once
// The result screen on "Canvas/ResultMenu", shown by the level exit: it stops
// the game, shows the level's puzzle fragments, counts the share of collectables
// found up on a bar (a full bar takes 5 real seconds), lights one star a second,
// saves once the count is done and, on confirm, loads nextSceneName. The panel's
// own animation calls StartProgress once the panel has appeared.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {
class AudioSource;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class ResultMenuController : public engine::Component {
public:
    /// An image filled from 0 to 1.
    engine::Handle<engine::Object> progressBar;
    /// The marker riding on the bar's filled edge (a child of the bar, whose pivot is its left edge).
    engine::Handle<engine::Object> progressLine;
    engine::Handle<engine::ui::Text> percent;
    /// Star slots, each with a child "star" (an image).
    std::vector<engine::Handle<engine::Object>> stars;
    /// The four fragment pictures of the level.
    std::vector<engine::Handle<engine::ui::Image>> puzzles;
    /// Four pictures per level from the second level on (level index 1 at 0 to 3, index 2 at 4 to 7, ...).
    std::vector<std::shared_ptr<engine::Sprite>> allPuzzles;
    std::shared_ptr<engine::Sprite> whiteStar;
    /// The completion star's picture.
    std::shared_ptr<engine::Sprite> yellowStar;
    std::string nextSceneName;
    float percentValue = 0;
    float currentPercent = 0;
    bool isStart = false;

    /// Starts the count-up and the stars.
    void StartProgress();
    /// Opens the ninth level for the level select: records up to index 8, one star, all fragments.
    static void unlockLastLevel();

    void Awake() override;
    void Update() override;

private:
    void countFrame();
    void confirm();

    bool saved_ = false;
    bool schemePushed_ = false;
};
