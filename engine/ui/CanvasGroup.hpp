#pragma once
// Fades and locks a whole UI subtree: its alpha multiplies every graphic
// below it (nested groups multiply), and it can make the subtree ignore or
// pass through pointer input.

#include "engine/core/Component.hpp"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;             ///< 0..1
    bool interactable = true;    ///< buttons below react to clicks
    bool blocksRaycasts = true;  ///< graphics below can be hit by the pointer
    bool ignoreParentGroups = false;
};

}  // namespace engine::ui
