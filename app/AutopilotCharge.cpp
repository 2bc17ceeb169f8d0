/*
 * Holds Space down for as long as an active LevelPart has canHold set; hold scans the parts on
 * every call, and gDown remembers the press so that key-down and key-up are each sent once.
 */
#include "app/AutopilotCharge.hpp"

#include "app/Autopilot.hpp"
#include "engine/core/Object.hpp"
#include "engine/input/Inject.hpp"
#include "level/LevelPart.hpp"

namespace app::autopilot_charge {
namespace {

bool gDown = false;

bool chargeWaited() {
    for (LevelPart* part : engine::findObjectsOfType<LevelPart>())
        if (part->canHold && part->gameObject().activeInHierarchy()) return true;
    return false;
}

}  // namespace

bool hold(bool keyFree) {
    if (chargeWaited()) {
        // Waits until the autopilot's own tap is over, since its key-up would cut the hold short.
        if (!gDown && keyFree) {
            engine::input::inject::keyDown("Space");
            gDown = true;
            Autopilot::get().progress("holding the charge");
        }
        return true;
    }
    if (gDown) {
        engine::input::inject::keyUp("Space");
        gDown = false;
        Autopilot::get().progress("the charge took");
    }
    return false;
}

void reset() {
    if (gDown) engine::input::inject::keyUp("Space");
    gDown = false;
}

}  // namespace app::autopilot_charge
