/*
 * Compares MenuInput's main stick with the last logged vector, not the last frame's, so a slow
 * drift still adds up to a line.
 */
#include "input/InputProbe.hpp"

#include <cstdio>

#include "engine/core/Log.hpp"
#include "input/MenuInput.hpp"

void InputProbe::Update() {
    MenuInput& in = MenuInput::inst();
    InputType e = in.GetInput(0);
    if (e != InputType::None) engine::log::info(std::string("input: event ") + inputTypeName(e));
    engine::Vec2 v = in.thumbstick_left[static_cast<size_t>(in.mainStickId - 1)];
    // A return to exactly zero is logged even when it is shorter than step.
    if ((v - logged_).length() > step || (v.sqrLength() == 0 && logged_.sqrLength() > 0)) {
        char line[64];
        // + 0.0 keeps a zero from printing as "-0.00".
        std::snprintf(line, sizeof line, "input: steer %.2f,%.2f", static_cast<double>(v.x) + 0.0,
                      static_cast<double>(v.y) + 0.0);
        engine::log::info(line);
        logged_ = v;
    }
}
