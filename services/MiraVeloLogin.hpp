#pragma once
// The login screen for a publisher's SDK; this build has none, so it only holds its panels.

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class CanvasGroup;
}

class MiraVeloLogin : public engine::Component {
public:
    engine::Handle<engine::ui::CanvasGroup> loginSucceed;
    engine::Handle<engine::Object> loginButton;
    bool popup = false;

    void VeloLogin() {}
};
