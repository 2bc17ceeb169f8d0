/*
 * At contact each handle is resolved afresh, and a fish that is gone or has no light child is
 * skipped.
 */
#include "world/Level5Trigger2Controller.hpp"

#include "engine/physics/Collider2D.hpp"

namespace {

void setLight(const std::vector<engine::Handle<engine::Object>>& fishes, bool on) {
    for (const auto& f : fishes)
        if (engine::Object* o = f.get())
            if (engine::Transform* light = o->transform().find("2DLight")) light->gameObject().SetActive(on);
}

}  // namespace

void Level5Trigger2Controller::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.CompareTag("MainFish")) {
        setLight(blackfishes2Open, true);
        // Runs after the opening pass, so a fish in both lists ends dark.
        setLight(blackfishes2Close, false);
    }
    gameObject().SetActive(false);
}
