#pragma once
// A guardian point ("#shouhu1" ... "#shouhu5"): the centre of the circle that the
// main fish and the black fish orbit. It only carries the circle's radius.

#include "engine/core/Component.hpp"

class ShouhuProperties : public engine::Component {
public:
    float radius = 1;  ///< world units
};
