/*
 * Stamps the frame number before Update so that tweens built in a frame wait for the next one,
 * advances them after Update, and on Reset drops them without firing their callbacks.
 */
#include "engine/tween/Register.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine {

void installTweens() {
    Engine::addHook(
        FramePhase::BeginFrame, "tween.beginFrame",
        [] { TweenManager::global().beginFrame(Time::frameCount); }, hook_priority::kTweenFrame);
    Engine::addHook(
        FramePhase::AfterUpdate, "tween.update",
        [] { TweenManager::global().update(Time::frameCount, Time::deltaTime, Time::unscaledDeltaTime); },
        hook_priority::kTweens);
    Engine::addHook(FramePhase::Reset, "tween.reset", [] { TweenManager::global().reset(); });
}

}  // namespace engine
