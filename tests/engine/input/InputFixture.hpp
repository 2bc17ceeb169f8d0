#pragma once
// Shared set-up of the input tests: shipped settings loaded once, a fixed
// 1920×1080 screen at 220 dpi, and frames of 1/30 s.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.hpp"
#include "engine/input/Device.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/Gestures.hpp"
#include "engine/input/Inject.hpp"
#include "engine/input/Input.hpp"

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 30.0f;

class InputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        std::string dir = RB_SOURCE_ASSETS "/input/";
        ASSERT_TRUE(input::loadAxesFile(dir + "axes.json", error)) << error;
        ASSERT_TRUE(gamepad::loadActionsFile(dir + "actions.json", error)) << error;
    }
    void SetUp() override {
        input::reset();
        device::setScreenSize(1920, 1080);
        device::setDpi(220);
    }
    void TearDown() override { input::reset(); }

    /// One frame: device state, then gesture delivery, as the engine runs them.
    static void frame(float dt = kFrame) {
        input::beginFrame(dt);
        gestures::deliver();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    static SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    /// A finger event at a screen pixel (origin bottom-left), converted to SDL's normalised top-left form.
    static SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, Vec2 pixel) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = pixel.x / 1920.0f;
        e.tfinger.y = 1.0f - pixel.y / 1080.0f;
        return e;
    }
};

}  // namespace engine::testing
