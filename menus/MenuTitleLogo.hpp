#pragma once
// The game's title above the title row: it gives way while a sub-menu is open,
// because the row rises to where it stands. Fades its canvas group on real time.

#include "engine/core/Object.hpp"

class MenuTitleLogo : public engine::Component {
public:
    /// The row whose focus shows the title; "MainMenu" when empty.
    engine::Handle<engine::Object> row;
    /// Opacity change per second.
    float fadeSpeed = 2.5f;

    void Start() override;
    void Update() override;
};
