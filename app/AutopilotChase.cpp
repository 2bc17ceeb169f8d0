#include "app/AutopilotChase.hpp"

#include "core/GameSaveData.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider2D.hpp"
#include "fish/BlackGeneratorController.hpp"

namespace app::autopilot_chase {

namespace {
constexpr float kPastTheEdge = 1.0f;  // world units beyond the bounds: the push back holds the fish there
constexpr float kBackFromTheEdge = 9.0f;
}  // namespace

std::optional<engine::Vec2> target(engine::Vec2 fish) {
    if (!engine::findObjectOfType<BlackGeneratorController>()) return std::nullopt;
    engine::Object* bounds = engine::Object::Find("Bounds");
    auto* box = bounds ? bounds->GetComponent<engine::Collider2D>() : nullptr;
    if (!box) return fish;
    engine::Rect r = box->bounds();
    // Upstream to the world's edge first; once it has been touched, back into the open water to
    // wait for the chasers where the camera shows them coming.
    if (!GameSaveData::current.level7WorldEdge) return engine::Vec2{r.xMax() + kPastTheEdge, fish.y};
    return engine::Vec2{r.xMax() - kBackFromTheEdge, r.center().y};
}

}  // namespace app::autopilot_chase
