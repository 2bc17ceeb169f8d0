#pragma once
// Level 8: the big white fish swims between the player and the nearest white
// fish still to be picked up, then, once one follows, the nearest closed white
// flower. Driven by the black-fish behaviour (harmless as isBigWhite).

#include <vector>

#include "engine/core/Component.hpp"

class BlackFishController;

class Level8WhiteGuide : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> smallWhiteFishes;
    std::vector<engine::Handle<engine::Object>> whiteFlowers;
    engine::Handle<BlackFishController> whiteFishController;

    /// Starts (true) or stops (false) the guide.
    void startGuide(bool isStart);
    /// One guide step (every second while running).
    void guideStep();

    void Awake() override;

private:
    void sendHome();

    engine::Handle<engine::Object> mainFish;
};
