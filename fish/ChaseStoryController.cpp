/*
 * Tells the chase through subtitles: an opening line, one for each new catch and one when the fish
 * first leaves its bounds. Update polls the joystick, the camera and the generator's deadCounter
 * each frame, and nothing else is told until the opening line has been shown.
 */
#include "fish/ChaseStoryController.hpp"

#include <algorithm>
#include <array>

#include "core/Const.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/render/Camera.hpp"
#include "fish/BlackGeneratorController.hpp"
#include "fish/FishController.hpp"
#include "level/CameraController.hpp"

namespace {

constexpr const char* kOpening = "黑鱼从四面八方涌来，继续向上游！";
// One line per catch, the fifth as the dark closes in.
constexpr std::array<const char*, 5> kCatches = {"被抓住了……可光还在你身上", "别停下，向着上游游去",
                                                 "身体越来越沉了", "黑暗再多，也别放弃", "黑暗吞没了一切……"};
constexpr const char* kEdge = "这里是世界的尽头";
constexpr float kSteadyControl = 1.5f;  // seconds
// Longer than kSteadyControl, because with no tour seen yet one may still be about to begin.
constexpr float kNoTourWait = 6;        // seconds

}  // namespace

// Gathers every line this controller can show; the list is built on the first call and shared
// afterwards.
const std::vector<std::string>& ChaseStoryController::texts() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out = {kOpening, kEdge};
        out.insert(out.end(), kCatches.begin(), kCatches.end());
        return out;
    }();
    return all;
}

void ChaseStoryController::Start() {
    generator_ = GetComponent<BlackGeneratorController>();
    if (engine::Object* o = engine::Object::Find("#fish_zhuyu/#fish_zhuyu"))
        fish_ = o->GetComponent<FishController>();
}

void ChaseStoryController::Update() {
    FishController* fish = fish_.get();
    if (!opened_) {
        // The first line waits for the opening tour to give the camera back to the fish.
        bool control = Const::gameState == gsGame;
        if (engine::Object* j = engine::Object::Find("MainJoystick"))
            if (auto* stick = j->GetComponent<engine::OnScreenJoystick>()) control = control && stick->enable;
        // A camera that follows something other than the fish means the tour is running. toured_
        // stays set, which shortens the wait from 6 s to 1.5 s once control returns.
        if (engine::Camera* cam = engine::Camera::main())
            if (auto* follow = cam->GetComponent<CameraController>())
                if (fish && follow->Player.get() != &fish->gameObject()) {
                    toured_ = true;
                    control = false;
                }
        // Any interruption starts the count again from 0, so only unbroken control opens the
        // story.
        steadyControl_ = control ? steadyControl_ + engine::Time::deltaTime : 0;
        if (steadyControl_ < (toured_ ? kSteadyControl : kNoTourWait)) return;
        opened_ = true;
        Const::setSubtitle(kOpening);
    }
    if (BlackGeneratorController* g = generator_.get()) {
        // Capped at the number of lines: a counter of 7 gives 5, hence index 4, and the last line
        // is not repeated. If several catches arrive between two frames, only the newest line is
        // shown.
        int caught = std::min<int>(g->deadCounter, static_cast<int>(kCatches.size()));
        if (caught > catchesTold_) {
            catchesTold_ = caught;
            Const::setSubtitle(kCatches[static_cast<size_t>(caught - 1)]);
            // Leaves the edge line for a later frame, so it cannot replace the catch line in the
            // same one.
            return;
        }
    }
    if (!edgeSeen_ && fish && !fish->bounds.contains(fish->transform().position().xy())) {
        edgeSeen_ = true;
        Const::setSubtitle(kEdge);
    }
}
