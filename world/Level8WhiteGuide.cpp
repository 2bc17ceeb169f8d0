/*
 * Steers a separate BlackFishController by rewriting its destination list and destPoint once a
 * second. startGuide lays a first route and starts the timer; each guideStep then drops finished
 * entries from the two public lists and picks the nearest one left. The lists are used up along
 * the way, so a restart goes on with what remains.
 */
#include "world/Level8WhiteGuide.hpp"

#include <limits>

#include "fish/BlackFishController.hpp"
#include "fish/SmallFishController.hpp"
#include "world/FlowerController.hpp"

namespace {

constexpr float kStepSeconds = 1;
const char* const kTimer = "guideStep";

// The nearest in the screen plane; on equal distances the earlier one.
engine::Object* nearest(const std::vector<engine::Handle<engine::Object>>& list, engine::Vec2 to) {
    engine::Object* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const auto& h : list) {
        engine::Object* o = h.get();
        if (!o) continue;
        float d = engine::Vec2::distance(o->transform().position().xy(), to);
        if (d < bestD) {
            bestD = d;
            best = o;
        }
    }
    return best;
}

// A missing fish or controller reads as dtNone, so it counts neither as delivered nor as
// following.
DestinationType stateOf(const engine::Object* fish) {
    auto* c = fish ? fish->GetComponent<SmallFishController>() : nullptr;
    return c ? c->destinationType : dtNone;
}

bool blossomedForever(const engine::Object* flower) {
    if (!flower) return false;
    auto* c = flower->GetComponent<FlowerController>();
    if (!c) c = flower->GetComponentInChildren<FlowerController>(true);
    return c && c->isBlossomForever;
}

}  // namespace

void Level8WhiteGuide::Awake() { mainFish = engine::Object::Find("#fish_zhuyu/#fish_zhuyu"); }

void Level8WhiteGuide::sendHome() {
    if (BlackFishController* g = whiteFishController.get()) g->destPoint = engine::Object::Find("#shouhu1");
}

void Level8WhiteGuide::startGuide(bool isStart) {
    BlackFishController* guide = whiteFishController.get();
    if (!isStart) {
        CancelInvoke(kTimer);
        if (guide) guide->destinationArray.clear();
        sendHome();
        return;
    }
    if (!guide) return;
    guide->isBigWhite = true;
    guide->patrolIndex = 0;
    guide->destinationArray = {mainFish};
    if (!smallWhiteFishes.empty()) guide->destinationArray.push_back(smallWhiteFishes.front());
    guide->destPoint = mainFish;
    engine::Handle<Level8WhiteGuide> self(this);
    InvokeRepeating(
        kTimer,
        [self] {
            if (Level8WhiteGuide* g = self.get()) g->guideStep();
        },
        kStepSeconds, kStepSeconds);
}

void Level8WhiteGuide::guideStep() {
    BlackFishController* guide = whiteFishController.get();
    engine::Object* main = mainFish.get();
    if (!guide || !main) return;
    if (!smallWhiteFishes.empty()) {
        // Backwards, because erasing entry i shifts only entries already visited.
        for (size_t i = smallWhiteFishes.size(); i-- > 0;)
            if (stateOf(smallWhiteFishes[i].get()) == dtFlower)
                smallWhiteFishes.erase(smallWhiteFishes.begin() + long(i));
    } else if (whiteFlowers.empty()) {
        // Reached when both lists were empty as the step began. The step that erases the last
        // entry finds no target and returns below; the next one stops the timer.
        CancelInvoke(kTimer);
        sendHome();
        return;
    }
    for (size_t i = whiteFlowers.size(); i-- > 0;)
        if (blossomedForever(whiteFlowers[i].get())) whiteFlowers.erase(whiteFlowers.begin() + long(i));

    engine::Vec2 at = main->transform().position().xy();
    bool oneFollows = false;
    for (const auto& f : smallWhiteFishes) oneFollows = oneFollows || stateOf(f.get()) == dtMainFish;
    engine::Object* target = nullptr;
    // One follower is enough to switch to flowers. With a follower but no flower left, target
    // stays null and the old route is kept.
    if (!oneFollows && !smallWhiteFishes.empty()) {
        target = nearest(smallWhiteFishes, at);
    } else if (!whiteFlowers.empty()) {
        target = nearest(whiteFlowers, at);
    }
    if (!target) return;
    guide->destinationArray = {mainFish, engine::Handle<engine::Object>(target)};
    // Entry 0 of the route is the main fish, so a guide on its way there is left alone; at index 1
    // it turns to the new target at once.
    if (guide->patrolIndex > 0) guide->destPoint = target;
}
