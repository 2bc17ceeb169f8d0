#pragma once
// The logo and splash scene: waits, then moves on (to a Chinese-market scene on
// a Chinese Simplified system when one is named).

#include <string>

#include "engine/core/Object.hpp"

class SplashController : public engine::Component {
public:
    float waitTime = 3;  ///< seconds of game time
    std::string nextScene;
    std::string cnNextScene;
    bool onlyForChinese = false;

    void Start() override;
};
