#pragma once
// What the first answer of a confirm dialog does. Scenes name the values.

#include <cstdint>

enum MenuType : int32_t { mtMenuExit = 0, mtMenuRestart = 1 };
