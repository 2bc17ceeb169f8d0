/*
 * Picks which guide arrow to show from the state of the small fish, one step per frame after the
 * base part's update. Fish, arrow and flower are matched by index, and the queue holds those
 * indices in order of arrival. A following fish queues its arrow, aimed at its flower; reaching
 * the flower hides the arrow and drops the entry. With no fish following, the nearest unfound one
 * is queued instead.
 */
#include "level/LevelPart1.hpp"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.hpp"
#include "fish/GuideArrowController.hpp"
#include "fish/SmallFishController.hpp"

namespace {

constexpr float kFindRange = 100;  ///< world units: fish farther away get no arrow

// Null when the index is past the end, the object is gone or it has no controller, so callers need
// one check.
SmallFishController* fishAt(const std::vector<engine::Handle<engine::Object>>& fish, size_t i) {
    engine::Object* o = i < fish.size() ? fish[i].get() : nullptr;
    return o ? o->GetComponent<SmallFishController>() : nullptr;
}

void setVisible(const engine::Handle<engine::Object>& arrow, bool visible) {
    if (engine::Object* o = arrow.get())
        if (auto* anim = o->GetComponent<engine::Animator>()) anim->SetBool("Visible", visible);
}

}  // namespace

void LevelPart1::OnDisable() {
    for (const auto& arrow : guideArrows) setVisible(arrow, false);
    guideIndexQueue.clear();
}

void LevelPart1::Update() {
    LevelPart::Update();

    auto queued = [this](int32_t i) {
        return std::find(guideIndexQueue.begin(), guideIndexQueue.end(), i) != guideIndexQueue.end();
    };
    bool anyWithFish = false;
    for (size_t i = 0; i < guideArrows.size(); ++i) {
        int32_t index = static_cast<int32_t>(i);
        SmallFishController* fish = fishAt(smallFishArray, i);
        if (!fish) continue;
        DestinationType dt = fish->destinationType;
        if (dt == dtMainFish || dt == dtSayHello) {
            anyWithFish = true;
            // A fish without a matching flower gets an empty destination, not the previous one.
            if (engine::Object* arrow = guideArrows[i].get())
                if (auto* guide = arrow->GetComponent<GuideArrowController>())
                    guide->dest = i < flowers.size() ? flowers[i] : engine::Handle<engine::Object>();
            if (!queued(index)) guideIndexQueue.push_back(index);
        }
        if (dt == dtPreFlower || dt == dtFlower) {
            setVisible(guideArrows[i], false);
            std::erase(guideIndexQueue, index);
        }
        // Comes after the erase, so when queue {0, 2} loses 0, arrow 2 shows in the same pass.
        if (!guideIndexQueue.empty() && guideIndexQueue.front() < static_cast<int32_t>(guideArrows.size()))
            setVisible(guideArrows[guideIndexQueue.front()], true);
    }
    if (anyWithFish) return;

    // Nobody in tow: point at the nearest fish still waiting to be found.
    engine::Object* main = mainFish.get();
    if (!main) return;
    engine::Vec3 from = main->transform().position();
    int32_t nearest = -1;
    // Starting at the limit with a strict comparison rules out a fish at exactly 100; of fish at
    // 70 and 40, the second wins.
    float nearestDistance = kFindRange;
    for (size_t i = 0; i < smallFishArray.size(); ++i) {
        SmallFishController* fish = fishAt(smallFishArray, i);
        if (!fish || fish->destinationType != dtNone) continue;
        engine::Vec3 p = fish->transform().position();
        float d = engine::Vec2::distance({p.x, p.y}, {from.x, from.y});
        if (d < nearestDistance) {
            nearest = static_cast<int32_t>(i);
            nearestDistance = d;
        }
    }
    // Queued after the loop, so its arrow can show from the next frame at the earliest.
    if (nearest >= 0 && !queued(nearest)) guideIndexQueue.push_back(nearest);
}
