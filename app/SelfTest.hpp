#pragma once
// Small engine-level components for the self-test scene: they exercise the
// frame loop, routines and data loading without any game knowledge.

#include <string>

#include "engine/core/Object.hpp"

namespace app {

/// Logs `message` when it starts and then every `interval` seconds (0: once).
class LogMessage : public engine::Component {
public:
    std::string message = "hello";
    float interval = 0;

    void Start() override;
};

/// Turns its object at `degreesPerSecond`.
class Spin : public engine::Component {
public:
    float degreesPerSecond = 90;

    void Update() override;
};

void registerSelfTestTypes();

}  // namespace app
