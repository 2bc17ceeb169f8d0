#include "app/AutopilotChase.hpp"

#include "engine/core/Object.hpp"
#include "engine/physics/Collider2D.hpp"
#include "fish/BlackGeneratorController.hpp"

namespace app::autopilot_chase {

std::optional<engine::Vec2> target(engine::Vec2 fish) {
    if (!engine::findObjectOfType<BlackGeneratorController>()) return std::nullopt;
    engine::Object* bounds = engine::Object::Find("Bounds");
    auto* box = bounds ? bounds->GetComponent<engine::Collider2D>() : nullptr;
    if (!box) return fish;
    // Just past the edge, level with the fish: the push back holds it there.
    engine::Rect r = box->bounds();
    return engine::Vec2{r.xMax() + 1.0f, fish.y};
}

}  // namespace app::autopilot_chase
