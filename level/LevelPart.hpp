#pragma once
// One part of a level scene (and one per flower-group sub-part): the flowers,
// puzzles and triggers GamePlay waits on, the opening tour (camera script and
// the level's own sequence), player control, the level's button actions, hints,
// talk lines and the level title. Needs "CameraDragger", "#fish_zhuyu/#fish_zhuyu",
// "GamePlay", "MainJoystick", "Canvas" with "Story" and "blackstrips", "guideArrow".

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"
#include "level/CameraAction.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class OnScreenJoystick;
class Animator;
struct Prefab;
}  // namespace engine

class FishController;

class LevelPart : public engine::Component {
public:
    /// Puts the confirm key's picture after the subtitle line: a talk line that a press now moves on.
    static void showTalkContinue();
    int32_t levelNumber = 0;
    /// 1-based number of the part in its level.
    int32_t partNumber = 0;
    std::vector<engine::Handle<engine::Object>> flowers;
    /// Element n-1 opens when flower group n has blossomed.
    std::vector<engine::Handle<engine::Object>> levelPartGroup;
    std::vector<engine::Handle<engine::Object>> puzzles;
    std::vector<engine::Handle<engine::Object>> triggers;
    engine::Handle<engine::Object> cameraDrager;
    engine::Handle<engine::Object> mainFish;
    engine::Handle<engine::Object> blackFish;
    engine::Handle<engine::Object> flyBeans;
    std::shared_ptr<engine::Prefab> mainFishPower;
    std::vector<std::shared_ptr<engine::AudioClip>> loadFlowerSound;
    std::vector<CameraAction> cameraAction;
    engine::Handle<engine::AudioSource> audio;
    /// The first part has left its title screen.
    bool isStart = false;
    /// The opening waits for the title card to go: under the card nobody sees the tour, and
    /// closing the card would hand control back in the middle of it.
    bool openingAfterTitle = false;
    bool functionExecuted = false;
    engine::Handle<engine::Object> gamePlay;
    /// Open flower groups of this part.
    std::map<int32_t, bool> flowerGroup;
    engine::Handle<engine::OnScreenJoystick> joystick;
    float chargeTime = 0;  ///< seconds
    engine::Handle<engine::Object> whiteSmoke;
    bool hasWhiteSmoke = false;
    engine::Handle<engine::Object> story;
    /// The closing logo of level 1 is up; the next release of the button ends the level.
    bool level1Pass = false;
    int32_t nextTalk = 0;
    bool canHold = false;
    engine::Handle<engine::Object> guideArrow;
    float autoGuideTimeOut = 10;  ///< seconds
    /// Stick travel (squared deflection per frame) left in the first stick lesson.
    float operationGate = 100;
    bool displaying = false;

    void Awake() override;
    void Update() override;

    /// Plays the part's opening: the level's own sequence and the camera script.
    void LevelPartStart();
    void checkFlowerGroup();
    void groupComplete(int32_t groupNum);
    void enableControl();
    /// Takes control away now; the returned 4-second sequence brings the black strips in.
    engine::Sequence disableControl();
    /// The flower a following partner fish belongs to, else the nearest fish not yet found.
    engine::Transform* FindTargetToHint();
    void doHint();
    /// Shows the next talk line; false once the lines are over.
    bool playTalk();
    /// The start guidance, once the level title has closed.
    void LevelStart();

    // Step operations of the camera scripts and the level sequences.
    engine::Tween MoveZoom(const std::string& shouhu, float duration, float zoom);
    engine::Tween BackToMainFish();
    engine::Tween SetBlackFish(const std::string& shouhu);
    engine::Sequence LoadFlowers();
    void LookMainFish();
    void Freedom();

    /// The camera script built from cameraAction; it starts on the next frame. Null when empty.
    engine::Sequence buildCameraScript();

    FishController* mainFishController() const;
    /// A flower counts as blossomed while its animator is active, enabled and reports "isBlossom".
    static bool flowerBlossomed(const engine::Object* flower);
    /// The controls panel: "caozuo" under the main camera, or null.
    engine::Animator* controlsPanel() const;
    /// Every text the parts show from code (subtitles, talk lines): each is a translation key.
    static const std::vector<std::string>& texts();

    // Methods the camera scripts call by name (Invoke steps); each looks its gate up when called.
    void Level2Part2();
    void Level5OpenYellow();
    void Level5LookWhite() {}
    void Level5OpenWhiteGate();
    void Level5OpenLastGate();
    void Level5OpenGroup1();
    void Level5OpenGroup2();
    void Level6OpenGroup1();
    void Level6OpenGroup2();
    void Level6OpenGroup3();
    void Level6OpenFirstGate();
    void Level6OpenSecondGate();
    void Level7p1OpenGroup1();
    void Level7p1OpenGroup2();
    void Level7p1OpenGroup3();
    void Level7p1OpenFirstGate();
    void Level7p1OpenLightGate() {}
    void Level7p1OpenSecondGate();
    void Level8OpenFirst();
    void Level8OpenSecond();
    void Level8OpenSecondGate();

    /// The charge effect while the confirm button is held in a charge part; null otherwise.
    engine::Object* chargeEffect() const { return chargeEffect_.get(); }

protected:
    virtual void onButton1Down();
    virtual void onButton1Up();

private:
    void showTouchLesson();
    void showHint(const std::string& key);
    void updateHint();
    std::string hint_;
    float hintSeconds_ = 0;
    int32_t hintLinks_ = 0;
    bool touchLessonShown_ = false;
    void closeTitle();
    void updateAutoHint();
    void updateStickLesson();
    void pointGuideArrow(engine::Transform& target);
    const std::vector<std::string>& talkLines() const;
    void buildGateTour(const std::string& marker, const std::string& subtitle);
    void buildLevel1Ending();
    void endLevel1();
    void buildSecondSceneGateTour();
    void buildChargeSetup();
    void buildWhiteLotus();
    void startCharge();
    void releaseCharge();
    void updateCharge();
    void talkFollowUp();
    /// A light-gear-then-open step on the iron gate named `gate`: `gear` 0 lights none.
    void ironGateStep(const std::string& gate, int gear, bool open);
    bool isChargePart() const;
    bool isTalkPart() const;

    engine::Handle<engine::Object> chargeEffect_;
    bool chargeDone_ = false;
};
