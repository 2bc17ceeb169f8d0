#include "menus/ContinuController.hpp"

#include <nlohmann/json.hpp>

#include "engine/data/Reflect.hpp"

void ContinuController::Active() {
    // By name, as the pause row does: whichever component answers setPause resumes.
    if (engine::Object* pauseMenu = engine::Object::Find("PauseMenu"))
        for (const auto& c : pauseMenu->components()) engine::types().invoke(*c, "setPause", false);
    gameObject().SetActive(false);
}
