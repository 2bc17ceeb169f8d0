#pragma once
// The level select as a grid: items "Item1".. each with "Lock", "Text" and stars
// "Star1".. . Unlike the pages it counts level 9 as an ordinary level, and it
// starts a level only once a release of the confirm button was seen, so the press
// that opened the grid does not start one.

#include <memory>
#include <vector>

#include "menus/MenuSubController.hpp"

namespace engine {
class Sprite;
}

class MenuSubLevelSelect : public MenuSubController {
public:
    std::shared_ptr<engine::Sprite> whiteStar;
    std::shared_ptr<engine::Sprite> yellowStar;
    std::vector<engine::Handle<engine::Object>> levellock;
    std::vector<engine::Handle<engine::Object>> stars;
    /// The "Text" of the item being set up.
    engine::Handle<engine::Object> label;
    int32_t oldIndex = 0;

    void Start() override;
    void Update() override;

private:
    void setUpItem(engine::Object& item, int32_t level);
    bool isLocked(int32_t index) const;
};
