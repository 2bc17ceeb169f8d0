#pragma once
// The words of the chase of level 7, part 3: a line when the player first has
// control, one for each catch the chasers make (a new player must learn that
// the catches are part of the story, not a failure) and one the first time the
// fish swims into the world's edge. Sits beside the BlackGeneratorController
// on "BlackGenerator"; expects "#fish_zhuyu/#fish_zhuyu".

#include <string>
#include <vector>

#include "engine/core/Component.hpp"

class BlackGeneratorController;
class FishController;

class ChaseStoryController : public engine::Component {
public:
    void Start() override;
    void Update() override;

    /// Every line it shows: each is a translation key.
    static const std::vector<std::string>& texts();

private:
    engine::Handle<BlackGeneratorController> generator_;
    engine::Handle<FishController> fish_;
    bool opened_ = false;
    bool toured_ = false;
    float steadyControl_ = 0;
    bool edgeSeen_ = false;
    int catchesTold_ = 0;
};
