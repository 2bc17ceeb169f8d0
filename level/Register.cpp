/*
 * Describes the level types to the engine's type registry under string names, so that their fields
 * and methods can be reached by name. Each reflect function fills a TypeBuilder with pairs of a
 * name and a member pointer, and registerLevelTypes hands the function to the registry together
 * with the type's own name. The compiler checks the member pointers but not the strings: a member
 * renamed in C++ can keep its old string, while a changed string breaks whoever looks it up. The
 * two tutorial parts name LevelPart as their base and list only what they add.
 */
#include "level/Register.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/ui/Image.hpp"
#include "fish/SmallFishController.hpp"
#include "level/CameraAction.hpp"
#include "level/CameraController.hpp"
#include "level/GamePlay.hpp"
#include "level/LevelPart.hpp"
#include "level/LevelPart1.hpp"
#include "level/TutorialGuidePart.hpp"

using engine::TypeBuilder;

namespace {

void reflectCameraAction(TypeBuilder<CameraAction>& t) {
    t.field("actionType", &CameraAction::actionType).field("parameters", &CameraAction::parameters);
}

// Fields and methods are chained separately because single() closes the field chain. Of the types
// here, only this one and CameraController carry that mark.
void reflectGamePlay(TypeBuilder<GamePlay>& t) {
    t.field("mainCamera", &GamePlay::mainCamera)
        .field("mainFish", &GamePlay::mainFish)
        .field("cameraDrager", &GamePlay::cameraDrager)
        .field("levelParts", &GamePlay::levelParts)
        .field("levelPartObject", &GamePlay::levelPartObject)
        .field("levelNum", &GamePlay::levelNum)
        .field("currentPart", &GamePlay::currentPart)
        .field("showStory", &GamePlay::showStory)
        .single();
    // A method left out of this chain still works for C++ callers but cannot be invoked by name.
    t.method("gotoNextPart", &GamePlay::gotoNextPart).method("moveCamera", &GamePlay::moveCamera);
}

// LevelPart1 and TutorialGuidePart build on these entries through base<LevelPart>(), so a change
// here concerns the tutorial parts too. The guideArrow field is a different member from
// LevelPart1's guideArrows; the strings differ by one letter.
void reflectLevelPart(TypeBuilder<LevelPart>& t) {
    t.field("levelNumber", &LevelPart::levelNumber)
        .field("partNumber", &LevelPart::partNumber)
        .field("flowers", &LevelPart::flowers)
        .field("levelPartGroup", &LevelPart::levelPartGroup)
        .field("puzzles", &LevelPart::puzzles)
        .field("triggers", &LevelPart::triggers)
        .field("cameraDrager", &LevelPart::cameraDrager)
        .field("mainFish", &LevelPart::mainFish)
        .field("blackFish", &LevelPart::blackFish)
        .field("flyBeans", &LevelPart::flyBeans)
        .field("mainFishPower", &LevelPart::mainFishPower)
        .field("loadFlowerSound", &LevelPart::loadFlowerSound)
        .field("cameraAction", &LevelPart::cameraAction)
        .field("audio", &LevelPart::audio)
        .field("gamePlay", &LevelPart::gamePlay)
        .field("joystick", &LevelPart::joystick)
        .field("story", &LevelPart::story)
        .field("canHold", &LevelPart::canHold)
        .field("guideArrow", &LevelPart::guideArrow)
        .field("autoGuideTimeOut", &LevelPart::autoGuideTimeOut)
        .field("operationGate", &LevelPart::operationGate);
    // Reachable by name from camera-script Invoke steps and animation events.
    t.method("LevelPartStart", &LevelPart::LevelPartStart)
        .method("checkFlowerGroup", &LevelPart::checkFlowerGroup)
        .method("groupComplete", &LevelPart::groupComplete)
        .method("enableControl", &LevelPart::enableControl)
        .method("doHint", &LevelPart::doHint)
        .method("LevelStart", &LevelPart::LevelStart)
        .method("LookMainFish", &LevelPart::LookMainFish)
        .method("Freedom", &LevelPart::Freedom)
        .method("Level2Part2", &LevelPart::Level2Part2)
        .method("Level5OpenYellow", &LevelPart::Level5OpenYellow)
        .method("Level5LookWhite", &LevelPart::Level5LookWhite)
        .method("Level5OpenWhiteGate", &LevelPart::Level5OpenWhiteGate)
        .method("Level5OpenLastGate", &LevelPart::Level5OpenLastGate)
        .method("Level5OpenGroup1", &LevelPart::Level5OpenGroup1)
        .method("Level5OpenGroup2", &LevelPart::Level5OpenGroup2)
        .method("Level6OpenGroup1", &LevelPart::Level6OpenGroup1)
        .method("Level6OpenGroup2", &LevelPart::Level6OpenGroup2)
        .method("Level6OpenGroup3", &LevelPart::Level6OpenGroup3)
        .method("Level6OpenFirstGate", &LevelPart::Level6OpenFirstGate)
        .method("Level6OpenSecondGate", &LevelPart::Level6OpenSecondGate)
        .method("Level7p1OpenGroup1", &LevelPart::Level7p1OpenGroup1)
        .method("Level7p1OpenGroup2", &LevelPart::Level7p1OpenGroup2)
        .method("Level7p1OpenGroup3", &LevelPart::Level7p1OpenGroup3)
        .method("Level7p1OpenFirstGate", &LevelPart::Level7p1OpenFirstGate)
        .method("Level7p1OpenLightGate", &LevelPart::Level7p1OpenLightGate)
        .method("Level7p1OpenSecondGate", &LevelPart::Level7p1OpenSecondGate)
        .method("Level8OpenFirst", &LevelPart::Level8OpenFirst)
        .method("Level8OpenSecond", &LevelPart::Level8OpenSecond)
        .method("Level8OpenSecondGate", &LevelPart::Level8OpenSecondGate);
}

// guideIndexQueue is left out on purpose of lookup by name: it holds the arrows waiting while the
// part runs, not something set up beforehand.
void reflectLevelPart1(TypeBuilder<LevelPart1>& t) {
    t.base<LevelPart>();
    // This smallFishArray holds plain objects, while TutorialGuidePart's field of the same name
    // holds SmallFishController handles, so the two entries are not interchangeable.
    t.field("guideArrows", &LevelPart1::guideArrows).field("smallFishArray", &LevelPart1::smallFishArray);
}

// guideTextArray and flagArray have no entry here because Awake fills both, so a value given
// earlier would be overwritten.
void reflectTutorialGuidePart(TypeBuilder<TutorialGuidePart>& t) {
    t.base<LevelPart>();
    // The order of the elements matters, since the part addresses them by fixed index. A list that
    // is too short is no error: with three destinations, isNear(3) returns false and the yellow
    // flower's guide stays silent.
    t.field("destArray", &TutorialGuidePart::destArray)
        .field("smallFishArray", &TutorialGuidePart::smallFishArray);
    // The argument is an index into the guide texts, with 7 handled apart: the first call with 7
    // closes the controls panel and shows text 7, and later ones show text 8. An index outside the
    // texts shows nothing.
    t.method("playGuide", &TutorialGuidePart::playGuide);
}

// The strings repeat the members' exact spelling, mixed case included: Player and Bounds start
// with a capital, followSpeed does not.
void reflectCameraController(TypeBuilder<CameraController>& t) {
    t.field("Player", &CameraController::Player)
        .field("cornerShadow", &CameraController::cornerShadow)
        .field("whitemask", &CameraController::whitemask)
        .field("followSpeed", &CameraController::followSpeed)
        .field("Bounds", &CameraController::Bounds)
        .field("lowPassFactor", &CameraController::lowPassFactor)
        .field("volume", &CameraController::volume)
        .single();
    t.method("ShakeCamera", &CameraController::ShakeCamera);
}

}  // namespace

// Has to run before anything looks up one of these types by name.
void registerLevelTypes() {
    auto& types = engine::types();
    // A new CameraActionType value needs a line here before it can be named. LookMainFish and
    // Freedom are also the names of LevelPart methods; the enum entry and the method entry are
    // separate, so changing one string leaves the other as it was.
    types.addEnum<CameraActionType>("CameraActionType",
                                    {
                                        {"None", CameraActionType::None},
                                        {"MoveZoom", CameraActionType::MoveZoom},
                                        {"Invoke", CameraActionType::Invoke},
                                        {"Delay", CameraActionType::Delay},
                                        {"SetBlackFish", CameraActionType::SetBlackFish},
                                        {"LoadFlowers", CameraActionType::LoadFlowers},
                                        {"BackToMainFish", CameraActionType::BackToMainFish},
                                        {"LookMainFish", CameraActionType::LookMainFish},
                                        {"SetSubtitle", CameraActionType::SetSubtitle},
                                        {"Freedom", CameraActionType::Freedom},
                                        {"DisableControl", CameraActionType::DisableControl},
                                    });
    // The struct's actionType field is of the enum registered just above, so the enum's names are
    // in place first.
    types.addStruct<CameraAction>("CameraAction", reflectCameraAction);
    types.add<GamePlay>("GamePlay", reflectGamePlay);
    // The base goes in ahead of the two tutorial parts that refer to it.
    types.add<LevelPart>("LevelPart", reflectLevelPart);
    types.add<LevelPart1>("LevelPart1", reflectLevelPart1);
    types.add<TutorialGuidePart>("TutorialGuidePart", reflectTutorialGuidePart);
    types.add<CameraController>("CameraController", reflectCameraController);
    // No reflect function is passed, so this type is known by its name alone and lists no fields
    // or methods here.
    types.add<CamDragerController>("CamDragerController");
}
