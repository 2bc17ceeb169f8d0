#pragma once
#include "engine/core/Object.hpp"
