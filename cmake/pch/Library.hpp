// Precompiled once per build and put in front of every game and engine source file: the heavy
// standard and library headers most of them pull in anyway. Only outside headers belong here, so
// an edit to our own headers never rebuilds it, and nothing here may depend on our definitions.
#pragma once

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
