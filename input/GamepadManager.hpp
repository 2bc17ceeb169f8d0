#pragma once
// Keeps a gamepad vibration going: a request is sent once more after 2.5 s,
// and a new request (both motors 0 to stop) cancels a pending repeat. Lives on
// its own scene object "GamepadManager", made on first use.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

class GamepadManager : public engine::Component {
public:
    static constexpr int kPlayers = 4;
    /// Scaled seconds before a vibration request is sent again.
    static constexpr float kRepeatDelay = 2.5f;

    /// The manager; made (with its object) when there is none.
    static GamepadManager& Instance();
    /// Repeats PadSetVibration(playerId, leftMotor, rightMotor) once after kRepeatDelay unless
    /// called again for the same player first. Player ids 0..3.
    static void setupVibration(int32_t playerId, int32_t leftMotor, int32_t rightMotor);

    /// Forgets the manager and the pending repeats (tests).
    static void resetForTests();

private:
    engine::Routine repeatVibration(int32_t playerId, int32_t leftMotor, int32_t rightMotor);

    static inline engine::Handle<GamepadManager> _instance;
    static inline std::optional<std::array<engine::RoutineHandle, kPlayers>> pending_;
};
