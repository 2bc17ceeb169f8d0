#pragma once
// The yes-or-no dialog of the pause menu (objects "Restart" and "Exit" under
// "PauseMenu"): answers "Item1", "Item2", ... with a sliding highlight
// ("FocusBack"); the first answer restarts the level or leaves it, any other
// hands the focus back to the pause row. The dialog's parent holds "menu/ui_o"
// (raised while open) and "menu/ui_x" (the back prompt). Real time throughout:
// the game is paused while it is open.

#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"
#include "menus/MenuTouch.hpp"
#include "menus/MenuType.hpp"

class MenuConfirmController : public engine::Component {
public:
    int32_t focusIndex = 1;
    engine::Handle<engine::Object> focusBack;
    int32_t currentIndex = 1;
    std::vector<engine::Handle<engine::Object>> nodes;
    /// Height of the parent's "menu/ui_o" when the dialog was built (screen pixels).
    float originY = 0;
    bool isInFocus = false;
    MenuType type = mtMenuExit;
    /// The pause row the focus goes back to.
    engine::Handle<engine::Object> mainMenu;

    void setMenuFocus(bool isFocus);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void build();
    void step(int delta);
    void confirm();
    void backToRow();
    engine::Object* node(int i) const;
    engine::Object* parentChild(const char* path) const;
    int count() const { return static_cast<int>(nodes.size()); }

    bool built_ = false;
    MenuTouch touch_;
};
