#pragma once
// Development start: after a moment, loads a scene directly, without the director.

#include <string>

#include "engine/core/Object.hpp"

class DebugLoader : public engine::Component {
public:
    std::string sceneName = "LogoScene";

    void Start() override;
};

/// The loading scene: loads Const::nextSceneName, replacing everything.
class Loading : public engine::Component {
public:
    void Start() override;
};
