#pragma once
// A page set of plain pages "page1".. that only show what they are and can be
// backed out of; it holds the title row's places for menus still to come.

#include "menus/MenuPageBase.hpp"

class MenuPlaceholderPages : public MenuPageBase {
public:
    void Start() override;
};
