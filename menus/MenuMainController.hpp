#pragma once
// A menu's main row: items "Item1", "Item2", ... under the row object with a
// highlight ("FocusBack", whose child "click" flashes on a confirm) sliding
// between them. Confirming an item opens its sub-menu and hands the focus over,
// or performs the item's direct action (the about scene, or resuming the pause).
// Runs on real time, so the pause row works while the game stands still.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/tween/Tween.hpp"
#include "menus/MenuTouch.hpp"

namespace engine {
class AudioSource;
}

class MenuMainController : public engine::Component {
public:
    static constexpr int kMaxItems = 7;

    /// Resting world position of each item (screen pixels), taken by Init.
    std::array<engine::Vec3, kMaxItems> originPositions{};
    /// Per item, in order: the sub-menu it opens, or empty for a direct action.
    std::vector<engine::Handle<engine::Object>> subMenus;
    int32_t focusIndex = 1;
    bool isActiveImmediately = false;
    bool isPauseMenu = false;
    engine::Handle<engine::Object> focusBack;
    engine::Handle<engine::Object> outerBorder;
    bool isMainMenu = false;
    int32_t currentIndex = 0;
    std::vector<engine::Handle<engine::Object>> nodes;
    /// Resting height of the row (screen pixels); Init takes the last item's.
    float originY = 610;
    engine::Handle<engine::AudioSource> aus;
    engine::Sequence closeMenuSeq;
    engine::Handle<engine::Object> userAccount;

    /// Builds the row from "Item" + i, "Item" + (i + 1), ... and gives it the focus.
    void Init(int32_t i);
    /// Gives the focus to the row (true) or takes it away and hands it to the sub-menu (false).
    void setMenuFocus(bool isFocus);
    /// Gives the focus back to the row on `row` (a sub-menu backing out); nothing without one.
    static void focusRow(engine::Object* row);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void confirm();
    void step(int delta);
    void showOnly(int index);
    void handOver();
    int count() const { return static_cast<int>(nodes.size()); }
    engine::Object* node(int i) const;
    float itemDuration(int i) const;

    MenuTouch touch_;
};
