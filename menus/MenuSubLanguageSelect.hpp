#pragma once
// The language pages as a grid: browsing only.

#include "menus/MenuSubController.hpp"

class MenuSubLanguageSelect : public MenuSubController {};
