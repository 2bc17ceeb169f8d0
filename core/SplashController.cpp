/*
 * Picks the target scene and the wait in Start, then loads the scene from a delayed call.
 */
#include "core/SplashController.hpp"

#include "core/Const.hpp"
#include "engine/input/Device.hpp"
#include "engine/tween/TweenManager.hpp"

void SplashController::Start() {
    std::string target = nextScene;
    float wait = waitTime;
    if (engine::device::systemLanguage() == engine::SystemLanguage::ChineseSimplified && !cnNextScene.empty())
        target = cnNextScene;
    else if (onlyForChinese)
        wait = 0;
    // The callback tests this handle first, since the component may be gone when the wait ends.
    engine::Handle<SplashController> self(this);
    engine::tween::delayedCall(wait, [self, target] {
        if (self) Const::loadNextScene(target, false);
    });
}
