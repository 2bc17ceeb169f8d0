#pragma once
// A sub-menu grid: items "Item1", "Item2", ... in rows of `column`, with a
// border ("FocusBorder") on the focused item and a back highlight ("FocusBack")
// that follows the border. Moving past an edge wraps around. The grid forms of
// the level select and the galleries derive from it and read `keyCode` after
// calling this Update.

#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"
#include "input/MenuInput.hpp"

class MenuSubController : public engine::Component {
public:
    int32_t column = 3;
    engine::Handle<engine::Object> focusBorder;
    engine::Handle<engine::Object> focusBack;
    std::vector<engine::Handle<engine::Object>> nodes;
    bool isInFocus = false;
    int32_t currentIndex = 0;
    /// A release of the confirm button was seen since the grid was built or last lost the focus.
    bool isCanInput = false;
    /// The input of this frame while the grid has the focus, else None.
    InputType keyCode = InputType::None;
    engine::Handle<engine::Object> mainMenu;

    virtual void setMenuFocus(bool isFocus);
    /// Where `index` lands after one step of `input` in a grid of `count` items and `columns` per row.
    static int32_t stepIndex(int32_t index, InputType input, int32_t count, int32_t columns);

    void Start() override;
    void Update() override;

protected:
    int count() const { return static_cast<int>(nodes.size()); }
    engine::Object* item(int i) const;
    void placeBorder();
};
