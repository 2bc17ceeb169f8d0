#pragma once
// The skin pages as a grid: items "Item1".. each with a "Lock"; browsing only.

#include <vector>

#include "menus/MenuSubController.hpp"

class MenuSubSkinGalary : public MenuSubController {
public:
    /// Each item's "Lock" (null for an item without one).
    std::vector<engine::Handle<engine::Object>> levellock;

    void Start() override;
};
