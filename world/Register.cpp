/*
 * Binds the world components' members to text names, so that fields can be set and methods called
 * without the caller knowing the C++ types. registerWorldTypes gives engine::types() each
 * component type, its quoted name and, where members are to be bound, a function that lists them
 * on a TypeBuilder. Private running state stays out of those lists. The compiler checks the member
 * pointers but not the quoted names, so changing a string breaks whatever still uses the old one
 * without a build error. The same call installs a hook that attaches colour symbols under a built
 * root.
 */
#include "world/Register.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Image.hpp"
#include "fish/BlackFishController.hpp"
#include "fish/SmallFishController.hpp"
#include "world/BeanController.hpp"
#include "world/BrokenFlowerController.hpp"
#include "world/ColourSymbol.hpp"
#include "world/CornerShadowController.hpp"
#include "world/FlowerController.hpp"
#include "world/FlowerFragmentController.hpp"
#include "world/FlowerWhiteLightCtrl.hpp"
#include "world/FlyBeansController.hpp"
#include "world/GameEvents.hpp"
#include "world/Level4DropFishTrigger.hpp"
#include "world/Level5Trigger2Controller.hpp"
#include "world/Level5TriggerController.hpp"
#include "world/Level7Part2TimerController.hpp"
#include "world/Level8WhiteGuide.hpp"
#include "world/LevelPassController.hpp"
#include "world/LevelTriggerController.hpp"
#include "world/LightFireController.hpp"
#include "world/OpenGateController.hpp"
#include "world/OpenGekoGateController.hpp"
#include "world/OpenIronGateController.hpp"
#include "world/OpenTouchController.hpp"
#include "world/RaceClock.hpp"
#include "world/StarAndPuzzle.hpp"
#include "world/SwitchController.hpp"
#include "world/ThunderGenerator.hpp"
#include "world/TreesController.hpp"
#include "world/WaterPushAreaInit.hpp"
#include "world/WaterfallColorInit.hpp"
#include "world/WhiteLightController.hpp"

using engine::TypeBuilder;

namespace {

// reflectFlowerController lists these three names again, so a rename has to be made in both
// functions.
void reflectFlowerBase(TypeBuilder<FlowerBase>& t) {
    t.field("mainFish", &FlowerBase::mainFish)
        .field("bean", &FlowerBase::bean)
        .field("beanBurst", &FlowerBase::beanBurst);
}

// Declares FlowerBase as the base and then binds mainFish, bean and beanBurst once more through
// FlowerController, so both types list the same three names. SetFlowerMaterials is the one flower
// method callable by name.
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

// setButtonState has to keep this exact name, because the prompt's show and hide clips call it
// with 2 and 0. The Animator handle, the mapped player id and the pause flag are private running
// state and are not bound.
void reflectOpenTouch(TypeBuilder<OpenTouchController>& t) {
    t.field("type", &OpenTouchController::type)
        .field("flowerController", &OpenTouchController::flowerController)
        .field("puzzleController", &OpenTouchController::puzzleController)
        .field("brokenController", &OpenTouchController::brokenController)
        .field("image1", &OpenTouchController::image1)
        .method("MouseClick", &OpenTouchController::MouseClick)
        .method("setButtonState", &OpenTouchController::setButtonState);
}

// The shadows are two numbered fields rather than a list, so a third would need its own member and
// its own line here.
void reflectCornerShadow(TypeBuilder<CornerShadowController>& t) {
    t.field("shadow1", &CornerShadowController::shadow1)
        .field("shadow2", &CornerShadowController::shadow2)
        .method("showCornerShadow", &CornerShadowController::showCornerShadow);
}

// bean and beanBurst repeat names used by the flowers but belong to this type, so a rename here
// does not carry over to them.
void reflectFlyBeans(TypeBuilder<FlyBeansController>& t) {
    t.field("destPos", &FlyBeansController::destPos)
        .field("bean", &FlyBeansController::bean)
        .field("beanBurst", &FlyBeansController::beanBurst);
}

void reflectBean(TypeBuilder<BeanController>& t) { t.field("beanSound", &BeanController::beanSound); }

// Binds a call and no data: playSound can be invoked by name, and nothing is set up from outside.
void reflectFlowerWhiteLight(TypeBuilder<FlowerWhiteLightCtrl>& t) {
    t.method("playSound", &FlowerWhiteLightCtrl::playSound);
}

// Animations and scripts call setState by name; it forwards the number to the Animator's "state"
// integer.
void reflectWhiteLight(TypeBuilder<WhiteLightController>& t) {
    t.method("setState", &WhiteLightController::setState);
}

// `type` takes a CollectType, whose value names registerWorldTypes adds. With isEat bound, an item
// can be told to fly from outside, without the fish being near. The flight time and the two
// collected flags are private, since they track one run of the item.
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

// brokenFlower is the only name a piece offers; the flower's own list of pieces is bound
// separately as `fragments` in reflectBrokenFlower.
void reflectFragment(TypeBuilder<FlowerFragmentController>& t) {
    t.field("brokenFlower", &FlowerFragmentController::brokenFlower);
}

// The field saveLevelData and the method SaveLevelData differ only in the case of their first
// letter, so keep the case exact when editing or looking up either.
void reflectLevelPass(TypeBuilder<LevelPassController>& t) {
    t.field("nextSceneName", &LevelPassController::nextSceneName)
        .field("continueBGM", &LevelPassController::continueBGM)
        .field("saveLevelData", &LevelPassController::saveLevelData)
        .field("pubuParticle", &LevelPassController::pubuParticle)
        .method("SaveLevelData", &LevelPassController::SaveLevelData);
}

// Binding the flag means its starting value can be given from outside instead of coming from the
// class.
void reflectLevelTrigger(TypeBuilder<LevelTriggerController>& t) {
    t.field("hasTriggered", &LevelTriggerController::hasTriggered);
}

void reflectLevel4Drop(TypeBuilder<Level4DropFishTrigger>& t) {
    t.field("smallFishes", &Level4DropFishTrigger::smallFishes);
}

void reflectLevel5Wake(TypeBuilder<Level5TriggerController>& t) {
    t.field("blackfishes", &Level5TriggerController::blackfishes);
}

// The two names differ only in their ending, Open or Close. Check each string against its member,
// because a swapped pair of the same type would still compile.
void reflectLevel5Lights(TypeBuilder<Level5Trigger2Controller>& t) {
    t.field("blackfishes2Open", &Level5Trigger2Controller::blackfishes2Open)
        .field("blackfishes2Close", &Level5Trigger2Controller::blackfishes2Close);
}

void reflectGameEvents(TypeBuilder<GameEvents>& t) { t.method("OpenGate", &GameEvents::OpenGate); }

// openParticle and particleOpen are two separate members, as are sfx0 and sfx; the near-identical
// names are easy to cross. Both DirectOpen and TestOpen can be called by name.
void reflectOpenGate(TypeBuilder<OpenGateController>& t) {
    t.field("gate", &OpenGateController::gate)
        .field("gate2", &OpenGateController::gate2)
        .field("sfx0", &OpenGateController::sfx0)
        .field("sfx", &OpenGateController::sfx)
        .field("gateCollider", &OpenGateController::gateCollider)
        .field("openParticle", &OpenGateController::openParticle)
        .field("tree1Anim", &OpenGateController::tree1Anim)
        .field("tree2Anim", &OpenGateController::tree2Anim)
        .field("particleOpen", &OpenGateController::particleOpen)
        .method("DirectOpen", &OpenGateController::DirectOpen)
        .method("TestOpen", &OpenGateController::TestOpen);
}

// The gears follow one pattern, gearN, gearNColor and LightGearN, for N from 1 to 3. The number in
// the string must match the number in the member: binding "gear2" to gear3 would compile if their
// types agree, yet light up the wrong part.
void reflectIronGate(TypeBuilder<OpenIronGateController>& t) {
    t.field("gateAnim", &OpenIronGateController::gateAnim)
        .field("gear1", &OpenIronGateController::gear1)
        .field("gear1Color", &OpenIronGateController::gear1Color)
        .field("gear2", &OpenIronGateController::gear2)
        .field("gear2Color", &OpenIronGateController::gear2Color)
        .field("gear3", &OpenIronGateController::gear3)
        .field("gear3Color", &OpenIronGateController::gear3Color)
        .field("gateCollider", &OpenIronGateController::gateCollider)
        .method("LightGear1", &OpenIronGateController::LightGear1)
        .method("LightGear2", &OpenIronGateController::LightGear2)
        .method("LightGear3", &OpenIronGateController::LightGear3)
        .method("OpenIronGate", &OpenIronGateController::OpenIronGate);
}

// DirectOpen is also a method name on OpenGateController, so the name alone does not tell which
// gate is meant; the component does.
void reflectGekoGate(TypeBuilder<OpenGekoGateController>& t) {
    t.field("gateCollider", &OpenGekoGateController::gateCollider)
        .method("DirectOpen", &OpenGekoGateController::DirectOpen);
}

// The lists are parallel: entry i of each describes the same element, and SwitchController goes
// only as far as the shortest. With three powers and two entries in either duration list, the
// third power does not blink. The spelling stopDurtaion is part of the name and has to be used as
// it stands.
void reflectSwitch(TypeBuilder<SwitchController>& t) {
    t.field("powers", &SwitchController::powers)
        .field("stopDurtaion", &SwitchController::stopDurtaion)
        .field("playDuration", &SwitchController::playDuration);
}

// Uses the same two duration names as reflectSwitch, spelling included. No base is declared here,
// so they are bound directly on this type.
void reflectLightFire(TypeBuilder<LightFireController>& t) {
    t.field("lightFires", &LightFireController::lightFires)
        .field("stopDurtaion", &LightFireController::stopDurtaion)
        .field("playDuration", &LightFireController::playDuration)
        .field("lightfireSound", &LightFireController::lightfireSound);
}

// Only the sounds can be set by name; the gap between strikes and the flash strength are constants
// in ThunderGenerator.cpp.
void reflectThunder(TypeBuilder<ThunderGenerator>& t) {
    t.field("rippleSound", &ThunderGenerator::rippleSound);
}

// The two times work together: with 180 and 30 the clock starts to warm after 150 seconds, is
// halfway to amber at 165, fully amber at 180 and red from 181. The fade-in progress is private,
// so it starts from 0.
void reflectRaceClock(TypeBuilder<RaceClock>& t) {
    t.field("limitSeconds", &RaceClock::limitSeconds)
        .field("warnSeconds", &RaceClock::warnSeconds)
        .field("opacity", &RaceClock::opacity);
}

// The value is a factor on existing forces: the default 2 doubles them and 1 leaves them as they
// are.
void reflectWaterPush(TypeBuilder<WaterPushAreaInit>& t) {
    t.field("amplifier", &WaterPushAreaInit::amplifier);
}

// The guide's fish, flowers and controller are set as fields, while startGuide is bound so that
// the guide can be started by name.
void reflectWhiteGuide(TypeBuilder<Level8WhiteGuide>& t) {
    t.field("smallWhiteFishes", &Level8WhiteGuide::smallWhiteFishes)
        .field("whiteFlowers", &Level8WhiteGuide::whiteFlowers)
        .field("whiteFishController", &Level8WhiteGuide::whiteFishController)
        .method("startGuide", &Level8WhiteGuide::startGuide);
}

}  // namespace

// A new component needs its header, a reflect function if it has members to bind, and a line here.
// The quoted type name is a separate string from the template argument, so renaming the class does
// not rename it.
void registerWorldTypes() {
    auto& types = engine::types();
    // Gives the values 0 and 1 their text names, ahead of StarAndPuzzle, whose `type` field uses
    // this enum.
    types.addEnum<CollectType>("CollectType", {{"ctStar", ctStar}, {"ctPuzzle", ctPuzzle}});
    // Goes in before FlowerController, which declares it as its base.
    types.add<FlowerBase>("FlowerBase", reflectFlowerBase);
    types.add<FlowerController>("FlowerController", reflectFlowerController);
    // With a single field to bind, a lambda takes the place of a named reflect function.
    types.add<ColourSymbol>("ColourSymbol",
                            [](TypeBuilder<ColourSymbol>& t) { t.field("colour", &ColourSymbol::colour); });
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
    // Added with no reflect function, so the type is registered by name but binds no members.
    // TreesController and WaterfallColorInit are added the same way.
    types.add<Level7Part2TimerController>("Level7Part2TimerController");
    types.add<RaceClock>("RaceClock", reflectRaceClock);
    types.add<GameEvents>("GameEvents", reflectGameEvents);
    types.add<OpenGateController>("OpenGateController", reflectOpenGate);
    types.add<OpenIronGateController>("OpenIronGateController", reflectIronGate);
    types.add<OpenGekoGateController>("OpenGekoGateController", reflectGekoGate);
    types.add<SwitchController>("SwitchController", reflectSwitch);
    types.add<LightFireController>("LightFireController", reflectLightFire);
    types.add<ThunderGenerator>("ThunderGenerator", reflectThunder);
    types.add<TreesController>("TreesController");
    types.add<WaterPushAreaInit>("WaterPushAreaInit", reflectWaterPush);
    types.add<WaterfallColorInit>("WaterfallColorInit");
    types.add<Level8WhiteGuide>("Level8WhiteGuide", reflectWhiteGuide);
}
