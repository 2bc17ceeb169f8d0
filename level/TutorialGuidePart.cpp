#include "level/TutorialGuidePart.hpp"

#include "core/Const.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Text.hpp"
#include "fish/SmallFishController.hpp"
#include "input/ButtonIcon.hpp"

namespace {

enum GuidePoint { kYellowFishWaits = 0, kRedFlower = 1, kRedFishWaits = 2, kYellowFlower = 3 };
enum Fish { kRedFish = 0, kYellowFish = 1 };
constexpr int32_t kFlowerBlossomed = 7;
constexpr int32_t kWellDone = 8;

}  // namespace

const std::vector<std::string>& TutorialGuidePart::guideTexts() {
    static const std::vector<std::string> guide = {
        "获得了黄鱼，去找黄花",
        "获得了红鱼，去找红花",
        "带黄鱼去开黄花",
        "黄鱼可以开启黄花，按下  <color=#00000000>$</color>  键",
        "带红鱼去开红花",
        "红鱼可以开启红花，按下  <color=#00000000>$</color>  键",
        "我们再去多开几朵吧",
        "很好，开启了第一个花朵",
        "非常棒！",
    };
    return guide;
}

void TutorialGuidePart::Awake() {
    LevelPart::Awake();
    guideTextArray = guideTexts();
    flagArray.assign(8, false);
}

void TutorialGuidePart::showGuide(int32_t index, bool openCircle) {
    if (index < 0 || index >= static_cast<int32_t>(guideTextArray.size())) return;
    Const::setSubtitle(guideTextArray[index], openCircle);
}

// The texts that ask to bring a fish hold every frame; showing one again while it is up would
// restart the subtitle's fade-in each frame and keep it invisible.
void TutorialGuidePart::holdGuide(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(guideTextArray.size())) return;
    const std::string& key = guideTextArray[index];
    if (engine::Object* o = engine::Object::Find("Canvas/Subtitle"))
        if (auto* text = o->GetComponent<engine::ui::Text>())
            if (text->text == (Const::textLookup ? Const::textLookup(key) : key)) return;
    showGuide(index);
}

bool TutorialGuidePart::isNear(int32_t point) const {
    engine::Object* fish = mainFish.get();
    engine::Object* dest = point < static_cast<int32_t>(destArray.size()) ? destArray[point].get() : nullptr;
    if (!fish || !dest) return false;
    engine::Vec3 a = fish->transform().position(), b = dest->transform().position();
    return engine::Vec2::distance({a.x, a.y}, {b.x, b.y}) < Const::smallFishSensor;
}

bool TutorialGuidePart::follows(int32_t fish) const {
    SmallFishController* f =
        fish < static_cast<int32_t>(smallFishArray.size()) ? smallFishArray[fish].get() : nullptr;
    return f && f->destinationType == dtMainFish;
}

void TutorialGuidePart::showButtonHint(int32_t flower) {
    if (firstBlossom || isShowGuide) return;
    guideForFlowerNum = flower;
    isShowGuide = true;
    // The panel's round button is the touch screen's, and a pad's A; a keyboard player's key is the
    // one the line itself shows, whatever it is bound to.
    const bool keyboard =
        !engine::input::touchUsed() && ButtonIcon::currentDevice() == ButtonIcon::Device::Keyboard;
    if (keyboard) return;
    if (engine::Animator* panel = controlsPanel()) panel->SetTrigger("Button");
}

void TutorialGuidePart::closeButtonHint(int32_t flower) {
    if (guideForFlowerNum != flower || !isShowGuide) return;
    isShowGuide = false;
    if (engine::Animator* panel = controlsPanel()) panel->SetTrigger("close");
}

// One flower with its fish: near the flower with the right fish, the "press the button" text
// once and the button hint; with the other fish, the text that asks for the right one.
void TutorialGuidePart::guideAtFlower(int32_t point, int32_t rightFish, int32_t otherFish, int32_t flag,
                                      int32_t pressText, int32_t bringText, int32_t flower) {
    if (!isNear(point)) {
        closeButtonHint(flower);
        return;
    }
    if (follows(rightFish)) {
        if (flagArray[flag]) return;
        flagArray[flag] = true;
        showGuide(pressText, true);
        showButtonHint(flower);
    } else if (follows(otherFish)) {
        holdGuide(bringText);
    }
}

void TutorialGuidePart::Update() {
    LevelPart::Update();
    if (flagArray.size() < 8) flagArray.resize(8, false);

    if (!flagArray[0] && isNear(kYellowFishWaits)) {
        flagArray[0] = true;
        showGuide(0);
    }
    guideAtFlower(kRedFlower, kRedFish, kYellowFish, 1, 5, 2, 0);
    if (!flagArray[2] && isNear(kRedFishWaits)) {
        flagArray[2] = true;
        showGuide(1);
    }
    guideAtFlower(kYellowFlower, kYellowFish, kRedFish, 3, 3, 4, 1);
}

void TutorialGuidePart::playGuide(int32_t guideIndex) {
    if (guideIndex != kFlowerBlossomed) {
        showGuide(guideIndex);
        return;
    }
    if (firstBlossom) {
        showGuide(kWellDone);
        return;
    }
    if (engine::Animator* panel = controlsPanel()) panel->SetTrigger("close");
    firstBlossom = true;
    showGuide(kFlowerBlossomed);
}
