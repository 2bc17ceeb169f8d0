#include "world/Register.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/ui/Image.hpp"
#include "fish/SmallFishController.hpp"
#include "world/BeanController.hpp"
#include "world/BrokenFlowerController.hpp"
#include "world/ColourSymbol.hpp"
#include "world/CornerShadowController.hpp"
#include "world/FlowerController.hpp"
#include "world/FlowerFragmentController.hpp"
#include "world/FlowerWhiteLightCtrl.hpp"
#include "world/FlyBeansController.hpp"
#include "world/Level4DropFishTrigger.hpp"
#include "world/Level5Trigger2Controller.hpp"
#include "world/Level5TriggerController.hpp"
#include "world/Level7Part2TimerController.hpp"
#include "world/LevelPassController.hpp"
#include "world/LevelTriggerController.hpp"
#include "world/OpenTouchController.hpp"
#include "world/StarAndPuzzle.hpp"
#include "world/WhiteLightController.hpp"

using engine::TypeBuilder;

namespace {

void reflectFlowerBase(TypeBuilder<FlowerBase>& t) {
    t.field("mainFish", &FlowerBase::mainFish)
        .field("bean", &FlowerBase::bean)
        .field("beanBurst", &FlowerBase::beanBurst);
}

void reflectFlowerController(TypeBuilder<FlowerController>& t) {
    t.base<FlowerBase>()
        .field("mainFish", &FlowerController::mainFish)
        .field("bean", &FlowerController::bean)
        .field("beanBurst", &FlowerController::beanBurst)
        .field("smallFishName", &FlowerController::smallFishName)
        .field("flowerGroupNum", &FlowerController::flowerGroupNum)
        .field("flowerOpenParticle", &FlowerController::flowerOpenParticle)
        .field("openTouchButton", &FlowerController::openTouchButton)
        .field("isBlossomForever", &FlowerController::isBlossomForever)
        .field("flowerAnim", &FlowerController::flowerAnim)
        .field("flowerBlossomSound", &FlowerController::flowerBlossomSound)
        .field("flowerBud", &FlowerController::flowerBud)
        .field("flowerPetals", &FlowerController::flowerPetals)
        .method("SetFlowerMaterials", &FlowerController::SetFlowerMaterials);
}

void reflectOpenTouch(TypeBuilder<OpenTouchController>& t) {
    t.field("type", &OpenTouchController::type)
        .field("flowerController", &OpenTouchController::flowerController)
        .field("puzzleController", &OpenTouchController::puzzleController)
        .field("brokenController", &OpenTouchController::brokenController)
        .field("image1", &OpenTouchController::image1)
        .method("MouseClick", &OpenTouchController::MouseClick)
        .method("setButtonState", &OpenTouchController::setButtonState);
}

void reflectCornerShadow(TypeBuilder<CornerShadowController>& t) {
    t.field("shadow1", &CornerShadowController::shadow1)
        .field("shadow2", &CornerShadowController::shadow2)
        .method("showCornerShadow", &CornerShadowController::showCornerShadow);
}

void reflectFlyBeans(TypeBuilder<FlyBeansController>& t) {
    t.field("destPos", &FlyBeansController::destPos)
        .field("bean", &FlyBeansController::bean)
        .field("beanBurst", &FlyBeansController::beanBurst);
}

void reflectBean(TypeBuilder<BeanController>& t) { t.field("beanSound", &BeanController::beanSound); }

void reflectFlowerWhiteLight(TypeBuilder<FlowerWhiteLightCtrl>& t) {
    t.method("playSound", &FlowerWhiteLightCtrl::playSound);
}

void reflectWhiteLight(TypeBuilder<WhiteLightController>& t) {
    t.method("setState", &WhiteLightController::setState);
}

void reflectStarAndPuzzle(TypeBuilder<StarAndPuzzle>& t) {
    t.field("id", &StarAndPuzzle::id)
        .field("type", &StarAndPuzzle::type)
        .field("getParticle", &StarAndPuzzle::getParticle)
        .field("isEat", &StarAndPuzzle::isEat)
        .method("UpdateFromSave", &StarAndPuzzle::UpdateFromSave);
}

void reflectBrokenFlower(TypeBuilder<BrokenFlowerController>& t) {
    t.field("slots", &BrokenFlowerController::slots)
        .field("fragments", &BrokenFlowerController::fragments)
        .field("collectNumber", &BrokenFlowerController::collectNumber)
        .field("goodFlower", &BrokenFlowerController::goodFlower)
        .field("openTouchButton", &BrokenFlowerController::openTouchButton)
        .field("particleCombine", &BrokenFlowerController::particleCombine)
        .method("TestBrokenButton", &BrokenFlowerController::TestBrokenButton);
}

void reflectFragment(TypeBuilder<FlowerFragmentController>& t) {
    t.field("brokenFlower", &FlowerFragmentController::brokenFlower);
}

void reflectLevelPass(TypeBuilder<LevelPassController>& t) {
    t.field("nextSceneName", &LevelPassController::nextSceneName)
        .field("continueBGM", &LevelPassController::continueBGM)
        .field("saveLevelData", &LevelPassController::saveLevelData)
        .field("pubuParticle", &LevelPassController::pubuParticle)
        .method("SaveLevelData", &LevelPassController::SaveLevelData);
}

void reflectLevelTrigger(TypeBuilder<LevelTriggerController>& t) {
    t.field("hasTriggered", &LevelTriggerController::hasTriggered);
}

void reflectLevel4Drop(TypeBuilder<Level4DropFishTrigger>& t) {
    t.field("smallFishes", &Level4DropFishTrigger::smallFishes);
}

void reflectLevel5Wake(TypeBuilder<Level5TriggerController>& t) {
    t.field("blackfishes", &Level5TriggerController::blackfishes);
}

void reflectLevel5Lights(TypeBuilder<Level5Trigger2Controller>& t) {
    t.field("blackfishes2Open", &Level5Trigger2Controller::blackfishes2Open)
        .field("blackfishes2Close", &Level5Trigger2Controller::blackfishes2Close);
}

}  // namespace

void registerWorldTypes() {
    auto& types = engine::types();
    types.addEnum<CollectType>("CollectType", {{"ctStar", ctStar}, {"ctPuzzle", ctPuzzle}});
    types.add<FlowerBase>("FlowerBase", reflectFlowerBase);
    types.add<FlowerController>("FlowerController", reflectFlowerController);
    types.add<ColourSymbol>("ColourSymbol", [](TypeBuilder<ColourSymbol>& t) { t.field("colour", &ColourSymbol::colour); });
    // Every partner fish and flower carries its colour's shape, shown when the player asks for it.
    engine::addBuiltHook("world.colourSymbols", [](engine::Object& root) { ColourSymbol::attachAll(root); });
    types.add<OpenTouchController>("OpenTouchController", reflectOpenTouch);
    types.add<CornerShadowController>("CornerShadowController", reflectCornerShadow);
    types.add<FlyBeansController>("FlyBeansController", reflectFlyBeans);
    types.add<BeanController>("BeanController", reflectBean);
    types.add<FlowerWhiteLightCtrl>("FlowerWhiteLightCtrl", reflectFlowerWhiteLight);
    types.add<WhiteLightController>("WhiteLightController", reflectWhiteLight);
    types.add<StarAndPuzzle>("StarAndPuzzle", reflectStarAndPuzzle);
    types.add<BrokenFlowerController>("BrokenFlowerController", reflectBrokenFlower);
    types.add<FlowerFragmentController>("FlowerFragmentController", reflectFragment);
    types.add<LevelPassController>("LevelPassController", reflectLevelPass);
    types.add<LevelTriggerController>("LevelTriggerController", reflectLevelTrigger);
    types.add<Level4DropFishTrigger>("Level4DropFishTrigger", reflectLevel4Drop);
    types.add<Level5TriggerController>("Level5TriggerController", reflectLevel5Wake);
    types.add<Level5Trigger2Controller>("Level5Trigger2Controller", reflectLevel5Lights);
    types.add<Level7Part2TimerController>("Level7Part2TimerController");
}
