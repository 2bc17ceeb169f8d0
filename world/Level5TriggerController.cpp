#include "world/Level5TriggerController.hpp"

#include "engine/physics/Collider2D.hpp"
#include "engine/tween/TweenManager.hpp"

namespace {

constexpr float kWakeSeconds = 4;

}  // namespace

void Level5TriggerController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag("MainFish")) return;
    // A copy: the list may change in the scene before the wake-up comes.
    auto fishes = blackfishes;
    engine::tween::delayedCall(kWakeSeconds, [fishes] {
        for (const auto& f : fishes)
            if (engine::Object* o = f.get()) o->SetActive(true);
    });
}
