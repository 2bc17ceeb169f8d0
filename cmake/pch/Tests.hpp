// Precompiled once per build and put in front of every test source file (see Library.hpp).
#pragma once

#include <gtest/gtest.h>

#include "Library.hpp"
