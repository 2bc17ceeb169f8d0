#pragma once
// The colour-rule tutorial part: subtitles that react to where the main fish is
// and which partner fish follows it, and the controls panel's button hint.

#include <string>
#include <vector>

#include "level/LevelPart.hpp"

class SmallFishController;

class TutorialGuidePart : public LevelPart {
public:
    /// 0 where the yellow fish waits, 1 the red flower, 2 where the red fish waits, 3 the yellow flower.
    std::vector<engine::Handle<engine::Object>> destArray;
    std::vector<std::string> guideTextArray;
    /// 0 the red fish, 1 the yellow fish.
    std::vector<engine::Handle<SmallFishController>> smallFishArray;
    bool firstBlossom = false;
    std::vector<bool> flagArray;
    bool isShowGuide = false;
    /// The flower the button hint belongs to: 0 red, 1 yellow, -1 none.
    int32_t guideForFlowerNum = -1;

    void Awake() override;
    void Update() override;
    /// Shows guide text guideIndex; 7 is the flowers' "a flower blossomed" call.
    void playGuide(int32_t guideIndex);
    /// The guide texts by index, as guideTextArray holds them: each is a translation key.
    static const std::vector<std::string>& guideTexts();

private:
    void showGuide(int32_t index, bool openCircle = false);
    void holdGuide(int32_t index);
    bool isNear(int32_t point) const;
    bool follows(int32_t fish) const;
    void showButtonHint(int32_t flower);
    void closeButtonHint(int32_t flower);
    void guideAtFlower(int32_t point, int32_t rightFish, int32_t otherFish, int32_t flag, int32_t pressText,
                       int32_t bringText, int32_t flower);
};
