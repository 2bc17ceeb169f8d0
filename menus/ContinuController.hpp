#pragma once
// A one-button resume: bound to a button's click in the scene, it resumes the
// game through "PauseMenu" and hides its own object.

#include "engine/core/Object.hpp"

class ContinuController : public engine::Component {
public:
    void Active();
};
