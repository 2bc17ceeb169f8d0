/*
 * Fills the engine's type table with the fish components. registerFishTypes adds each class under
 * a string name, in most cases with a reflect function that binds names to member pointers; a few
 * classes are added by name alone. The strings are separate from the C++ identifiers, so renaming
 * a member leaves its bound name as it was until the string is edited too. Members that a
 * component works out for itself at run time are largely left unbound.
 */
#include "fish/Register.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Light2D.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "fish/BlackFishController.hpp"
#include "fish/BlackGeneratorController.hpp"
#include "fish/ChaseStoryController.hpp"
#include "fish/EnemyController.hpp"
#include "fish/FishAnimation.hpp"
#include "fish/FishBase.hpp"
#include "fish/FishController.hpp"
#include "fish/FishOthersController.hpp"
#include "fish/FishSprite.hpp"
#include "fish/FishSwimController.hpp"
#include "fish/GuideArrowController.hpp"
#include "fish/RippleController.hpp"
#include "fish/ShadowFollow.hpp"
#include "fish/ShouhuProperties.hpp"
#include "fish/SmallFishController.hpp"
#include "fish/WaterTrailController.hpp"
#include "fish/followBody.hpp"
#include "level/GamePlay.hpp"
#include "world/FlowerController.hpp"

using engine::TypeBuilder;

namespace {

// Binds the main fish's fields first, then the methods that can be reached by name.
void reflectFish(TypeBuilder<FishController>& t) {
    t.field("turnSpeed", &FishController::turnSpeed)
        .field("whiteLight", &FishController::whiteLight)
        .field("smallFishes", &FishController::smallFishes)
        .field("destinationType", &FishController::destinationType)
        .field("deadEffect", &FishController::deadEffect)
        .field("destinationPos", &FishController::destinationPos)
        .field("circlePointer", &FishController::circlePointer)
        .field("circlePointer2", &FishController::circlePointer2)
        .field("destPoint", &FishController::destPoint)
        .field("followWaterPush", &FishController::followWaterPush)
        .field("playerId", &FishController::playerId)
        .field("isPass", &FishController::isPass)
        .field("partner", &FishController::partner);
    // These are bound as member function pointers, so a changed signature has to remain one that
    // method() accepts.
    t.method("dead", &FishController::dead)
        .method("showCircle", &FishController::showCircle)
        .method("checkPartner", &FishController::checkPartner);
    // Of the types registered here, only FishController, SmallFishController and
    // BlackFishController make this call.
    t.single();
}

// Two of these values do not last: Awake sets destinationType to dtNone once it has found the main
// fish, and FixedUpdate rewrites turnSpeed while the fish follows. Working state such as
// helloOrigin, actionDuration and reviveDelay is set by the class itself and is not bound.
void reflectSmallFish(TypeBuilder<SmallFishController>& t) {
    t.field("helloSpeed", &SmallFishController::helloSpeed)
        .field("destinationType", &SmallFishController::destinationType)
        .field("destinationPos", &SmallFishController::destinationPos)
        .field("deadEffect", &SmallFishController::deadEffect)
        .field("targetAngle", &SmallFishController::targetAngle)
        .field("turnSpeed", &SmallFishController::turnSpeed)
        .field("sayHelloSound", &SmallFishController::sayHelloSound)
        .field("whiteLight", &SmallFishController::whiteLight)
        .field("flowerController", &SmallFishController::flowerController)
        .field("canBeLost", &SmallFishController::canBeLost)
        .field("followWaterPush", &SmallFishController::followWaterPush);
    t.method("dead", &SmallFishController::dead);
    t.single();
}

void reflectAnimation(TypeBuilder<FishAnimation>& t) {
    t.field("sprites", &FishAnimation::sprites).field("framesPerSecond", &FishAnimation::framesPerSecond);
}

// Both handles have to be set for the component to act, since FishSprite::Update copies nothing
// while one is empty.
void reflectSprite(TypeBuilder<FishSprite>& t) {
    t.field("image", &FishSprite::image).field("spriteRenderer", &FishSprite::spriteRenderer);
}

// The name turnSpeed is also bound for FishController, SmallFishController and
// BlackFishController, each through its own type, so a rename has to be made in all four
// functions.
void reflectBase(TypeBuilder<FishBase>& t) {
    t.field("targetAngle", &FishBase::targetAngle).field("turnSpeed", &FishBase::turnSpeed);
}

// The radius stays at its default of 1 world unit unless it is set.
void reflectShouhu(TypeBuilder<ShouhuProperties>& t) { t.field("radius", &ShouhuProperties::radius); }

// These are the inputs of ShadowFollow; fishPos is left out because Update recomputes it. A 3D
// shadow needs fish and is3D in place before Start, which reads the materials once.
void reflectShadow(TypeBuilder<ShadowFollow>& t) {
    t.field("fish", &ShadowFollow::fish)
        .field("zOffset", &ShadowFollow::zOffset)
        .field("is3D", &ShadowFollow::is3D);
}

// Only the target is bound. The main fish and the camera are private handles that the controller
// looks up itself.
void reflectArrow(TypeBuilder<GuideArrowController>& t) {
    t.field("dest", &GuideArrowController::dest);
    // Update already calls this each frame while dest is set; the bound name lets the arrow be
    // placed at once, without waiting for the next frame.
    t.method("updateGuidePos", &GuideArrowController::updateGuidePos);
}

// A bound shadowColor is replaced in RippleController::Start when the scene has a GameDataManager,
// so it counts only in scenes without one. The countdown, the audio source and the no-ripple area
// are run-time state and stay unbound.
void reflectRipple(TypeBuilder<RippleController>& t) {
    t.field("ripplePrefab", &RippleController::ripplePrefab)
        .field("shadowColor", &RippleController::shadowColor)
        .field("rippleSound", &RippleController::rippleSound);
}

void reflectTrail(TypeBuilder<WaterTrailController>& t) {
    t.field("trailPrefab", &WaterTrailController::trailPrefab)
        .field("trailDelay", &WaterTrailController::trailDelay);
    // Method names keep the exact case of the member, here with a capital H.
    t.method("HideAll", &WaterTrailController::HideAll);
}

// mainFish and bounds are not bound because Start finds both by object name; dragForce and
// oldIndex change as the scene runs.
void reflectSwim(TypeBuilder<FishSwimController>& t) {
    t.field("smallFishes", &FishSwimController::smallFishes)
        .field("smallFishShadows", &FishSwimController::smallFishShadows);
}

void reflectOthers(TypeBuilder<FishOthersController>& t) {
    t.field("otherFishes", &FishOthersController::otherFishes);
}

// Each entry is a pointer to a member formed outside the class, so a member that is made private
// can no longer be listed here unless the class grants access.
void reflectBlackFish(TypeBuilder<BlackFishController>& t) {
    t.field("light2d", &BlackFishController::light2d)
        .field("destinationType", &BlackFishController::destinationType)
        .field("detectorLength", &BlackFishController::detectorLength)
        .field("dodgeDurationVal", &BlackFishController::dodgeDurationVal)
        .field("destPoint", &BlackFishController::destPoint)
        .field("gameplay", &BlackFishController::gameplay)
        .field("eyeSightColor", &BlackFishController::eyeSightColor)
        .field("turnSpeed", &BlackFishController::turnSpeed)
        .field("blackToWhiteParticle", &BlackFishController::blackToWhiteParticle)
        .field("audioClips", &BlackFishController::audioClips)
        .field("destinationArray", &BlackFishController::destinationArray)
        .field("isLevel7part3", &BlackFishController::isLevel7part3)
        .field("moveToForce", &BlackFishController::moveToForce)
        .field("blackFishBody", &BlackFishController::blackFishBody)
        .field("isSmallWhite", &BlackFishController::isSmallWhite)
        .field("isBigWhite", &BlackFishController::isBigWhite)
        .field("patrolIndex", &BlackFishController::patrolIndex)
        .field("shadow2D", &BlackFishController::shadow2D)
        .field("shadow3D", &BlackFishController::shadow3D);
    t.method("becomeSmallWhite", &BlackFishController::becomeSmallWhite)
        .method("TestAttack", &BlackFishController::TestAttack)
        .method("finishAttack", &BlackFishController::finishAttack);
    t.single();
}

// Here the method is chained straight after the fields, which has the same effect as the separate
// t.method calls above.
void reflectGenerator(TypeBuilder<BlackGeneratorController>& t) {
    t.field("blackFish", &BlackGeneratorController::blackFish)
        .field("blackFishShadow", &BlackGeneratorController::blackFishShadow)
        .field("deadCounter", &BlackGeneratorController::deadCounter)
        .field("deadLimit", &BlackGeneratorController::deadLimit)
        .method("createBlackFish", &BlackGeneratorController::createBlackFish);
}

}  // namespace

// A new fish component needs an add call here, and a reflect function if it has members to bind.
// The template argument has to agree with the TypeBuilder that the function takes; the string is
// not checked against the class, so a typing error in it still compiles.
void registerFishTypes() {
    auto& types = engine::types();
    types.add<FishController>("FishController", reflectFish);
    types.add<SmallFishController>("SmallFishController", reflectSmallFish);
    types.add<FishAnimation>("FishAnimation", reflectAnimation);
    types.add<FishSprite>("FishSprite", reflectSprite);
    types.add<FishBase>("FishBase", reflectBase);
    types.add<ShouhuProperties>("ShouhuProperties", reflectShouhu);
    types.add<ShadowFollow>("ShadowFollow", reflectShadow);
    types.add<GuideArrowController>("GuideArrowController", reflectArrow);
    types.add<RippleController>("RippleController", reflectRipple);
    types.add<WaterTrailController>("WaterTrailController", reflectTrail);
    // Added by name alone: no field or method of this class is bound.
    types.add<followBody>("followBody");
    types.add<FishSwimController>("FishSwimController", reflectSwim);
    types.add<FishOthersController>("FishOthersController", reflectOthers);
    types.add<BlackFishController>("BlackFishController", reflectBlackFish);
    types.add<BlackGeneratorController>("BlackGeneratorController", reflectGenerator);
    // This class and the next one are also added without a reflect function.
    types.add<ChaseStoryController>("ChaseStoryController");
    types.add<EnemyController>("EnemyController");
}
