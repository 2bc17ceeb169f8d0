#pragma once
// The skin pages: pages "skin_1".. (page i is skin i - 1) with a "Lock" and a
// "focus" mark on the skin in use, and a test fish "skin_tester" that swims about
// in the colour of the browsed skin. Confirming an unlocked skin puts it on the
// main fish; the next save writes the choice.

#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/tween/Tween.hpp"
#include "menus/MenuPageBase.hpp"

class MenuSkinController : public MenuPageBase {
public:
    /// The page set's child "skin_tester".
    engine::Handle<engine::Object> mainFish;

    void Start() override;
    void Update() override;

    /// The line under a locked skin's name: which achievement opens it ("{0}" is its name).
    static constexpr const char* kUnlockHint = "完成成就「{0}」后解锁";
    static std::vector<std::string> texts() { return {kUnlockHint}; }
    /// The achievement that opens skin `skin`, or -1 when none does.
    static int32_t trophyForSkin(int32_t skin);

private:
    void setUpPages();
    static void showUnlockHint(engine::Object& page, int32_t skin, bool locked);
    void tintTester();
    void chooseSkin();
    void idleSwim(engine::Object& fish);

    engine::Tween tint_;
    engine::Color tintTarget_;
    engine::Vec3 testerHome_;
    bool hasTesterHome_ = false;
};
