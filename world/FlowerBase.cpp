/*
 * Sends beans out into a ring and then homes them in on a target. createBeans starts one tween per
 * bean; when it ends, its callback enters the bean in four parallel lists, and from then on
 * updateBeans moves it until it arrives or its object is gone. A subclass that overrides Update
 * has to call updateBeans itself, or its beans stay hanging in the ring.
 */
#include "world/FlowerBase.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "level/GamePlay.hpp"
#include "world/Bezier.hpp"

using engine::Handle;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kRingSeconds = 1.2f;     // the bean's flight out to its ring place
constexpr float kArriveDistance = 0.1f;  // world units from the target at which a bean is taken
constexpr float kBurstSeconds = 2.0f;

}  // namespace

void FlowerBase::Awake() {
    if (Object* fish = Object::Find("#fish_zhuyu/#fish_zhuyu")) mainFish = fish;
    if (Object* g = Object::Find("GamePlay")) gamePlay = g->GetComponent<GamePlay>();
    beanArray.clear();
}

void FlowerBase::Update() { updateBeans(); }

int32_t FlowerBase::levelNum() const {
    GamePlay* g = gamePlay.get();
    return g ? g->levelNum : 0;
}

void FlowerBase::createBeans(Vec3 pos, float radius, int32_t number) {
    int32_t level = levelNum();
    if (level == 1 || level == 101) return;
    if (!bean || number <= 0) return;
    // The callback runs after the ring flight, when the flower or the bean may be gone, so it
    // holds handles and checks both instead of keeping raw pointers.
    Handle<FlowerBase> self(this);
    for (int32_t i = 0; i < number; ++i) {
        // Spreads the beans evenly over the full circle: five beans stand at 0, 72, 144, 216 and
        // 288 degrees.
        float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(number);
        Object* b = engine::instantiate(*bean, nullptr, Vec3{pos.x, pos.y, beanZ}, 0.0f);
        if (!b) continue;
        Handle<Object> h(b);
        Vec3 ring{pos.x + std::cos(a) * radius, pos.y + std::sin(a) * radius, beanZ};
        engine::tween::sequence()
            .append(engine::tween::move(*b, ring, kRingSeconds))
            .appendCallback([self, h] {
                FlowerBase* f = self.get();
                if (!f || !h) return;
                f->beanArray.push_back(h);
                f->t.push_back(0);
                // Drawn once per bean and kept, so the control points do not jump from frame to
                // frame.
                f->cp1Array.push_back(engine::Random::insideUnitCircle());
                f->cp2Array.push_back(engine::Random::insideUnitCircle());
            });
    }
}

void FlowerBase::updateBeans() {
    Object* target = mainFish.get();
    size_t i = 0;
    while (i < beanArray.size()) {
        Object* b = beanArray[i].get();
        float old = t[i];
        t[i] += engine::Time::deltaTime;
        bool arrived = false;
        // In the frame a bean joins, its clock is still 0 and only advances; it starts to move in
        // the next one.
        if (b && target && old > 0) {
            // Read afresh every frame, so the curve follows a moving target.
            Vec3 to = target->transform().position();
            if (t[i] < 1) {
                Bezier curve(b->transform().position(), Vec3{cp1Array[i], 0}, Vec3{cp2Array[i], 0}, to);
                b->transform().setPosition(curve.GetPointAtTime(t[i]));
            }
            Vec2 p = b->transform().position().xy();
            // The clock ends the chase too: after a little over one second of game time a bean
            // counts as arrived even if the target keeps outrunning it.
            arrived = Vec2::distance(p, to.xy()) < kArriveDistance || t[i] > 1;
            if (arrived) {
                Object::Destroy(b);
                if (beanBurst)
                    if (Object* burst =
                            engine::instantiate(*beanBurst, nullptr, Vec3{to.x, to.y, beanZ}, 0.0f))
                        Object::Destroy(burst, kBurstSeconds);
            }
        }
        // A bean destroyed by someone else leaves the lists as well.
        if (arrived || !b) {
            // All four lists lose the same index together, otherwise the later beans would get
            // each other's clocks and control points. The next bean slides into index i, so the
            // loop continues without advancing it.
            auto at = static_cast<std::ptrdiff_t>(i);
            beanArray.erase(beanArray.begin() + at);
            t.erase(t.begin() + at);
            cp1Array.erase(cp1Array.begin() + at);
            cp2Array.erase(cp2Array.begin() + at);
            continue;
        }
        ++i;
    }
}
