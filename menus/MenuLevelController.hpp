#pragma once
// The level select on sliding pages: pages "level1".."level9" under the page set,
// each with its title text, a "Lock" and stars "star_empty1".. . Browsing tints
// the camera with the level's colour and tells the save manager which level is
// chosen; confirming an open page starts its level. A locked page says what opens it.

#include <memory>
#include <string>
#include <vector>

#include "menus/MenuPageBase.hpp"

namespace engine {
class Sprite;
}

class MenuLevelController : public MenuPageBase {
public:
    /// Per page, its "Lock".
    std::vector<engine::Handle<engine::Object>> levellock;
    /// The stars of the page being set up.
    std::vector<engine::Handle<engine::Object>> stars;
    /// A won star among the first three of levels 2 to 8.
    std::shared_ptr<engine::Sprite> whiteStar;
    /// Every other won star.
    std::shared_ptr<engine::Sprite> yellowStar;
    /// Tint the camera on the next frame even when the page did not change.
    bool needUpdateColor = false;
    /// Browsing leaves the save manager's level number alone.
    bool dontUpdateLevel = false;

    /// The line under a locked level's lock; "{0}" is the number of the level before it.
    static constexpr const char* kUnlockHint = "完成第{0}关后解锁";
    static std::vector<std::string> texts() { return {kUnlockHint}; }

    void Start() override;
    void Update() override;

private:
    static void showUnlockHint(engine::Object& page, int32_t level, bool shown);
    void buildPages();
    void setUpPage(engine::Object& page, int32_t level);
    void tryStartLevel();
    bool isLocked(int32_t index) const;
};
