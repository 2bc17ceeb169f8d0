#pragma once
// A second, passive form of the main row: Init, bound to a scene event, finds
// the items under `mainMenu` and puts its border and highlight on the first.
// It reads no input of its own.

#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"

class MenuMainController2 : public engine::Component {
public:
    engine::Handle<engine::Object> mainMenu;
    std::vector<engine::Handle<engine::Object>> subMenus;
    bool isActiveImmediately = false;
    engine::Handle<engine::Object> focusBack;
    engine::Handle<engine::Object> focusBorder;
    bool isMainMenu = false;
    int32_t currentIndex = 0;
    std::vector<engine::Handle<engine::Object>> nodes;

    void Init();
};
