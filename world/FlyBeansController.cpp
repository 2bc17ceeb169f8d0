/*
 * Flies a batch of beans along curves laid out in advance. Awake fixes each curve and start delay,
 * so destPos must be set before then. FixedUpdate reads each bean's phase from t: waiting up to 0,
 * flying below 1, landed from 1 on.
 */
#include "world/FlyBeansController.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"

using engine::Object;
using engine::Vec3;

namespace {

constexpr float kHandleReach = 7;         // world units of the random curve handles
constexpr float kMaxStartDelay = 3;       // seconds a bean may wait before it leaves
constexpr float kStepPerPhysics = 0.01f;  // curve parameter per physics step
constexpr float kBeanZ = -2;
constexpr float kBurstSeconds = 2;

}  // namespace

void FlyBeansController::Awake() {
    mainFish = Object::Find("#fish_zhuyu/#fish_zhuyu");
    Vec3 start = mainFish ? mainFish->transform().position() : transform().position();
    myBezier.clear();
    // Sized up front so that one index addresses a bean's object, flag, curve and clock.
    beans.assign(static_cast<size_t>(number), {});
    spawned.assign(static_cast<size_t>(number), false);
    t.clear();
    for (int32_t i = 0; i < number; ++i) {
        Vec3 h1{engine::Random::insideUnitCircle() * kHandleReach, 0};
        Vec3 h2{engine::Random::insideUnitCircle() * kHandleReach, 0};
        myBezier.emplace_back(start, h1, h2, Vec3{destPos.x, destPos.y, kBeanZ});
        // A negative clock is the delay: -2.5 waits about 2.5 seconds.
        t.push_back(engine::Random::range(-kMaxStartDelay, 0.0f));
    }
    if (bean) originBean = engine::instantiate(*bean, nullptr, start, 0.0f);
}

void FlyBeansController::FixedUpdate() {
    bool anyWaiting = false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] <= 0) {
            // Waiting counts in seconds, whereas the flight below counts a fixed 0.01 per physics
            // step, about a hundred steps in all.
            t[i] += engine::Time::deltaTime;
            anyWaiting = true;
        } else if (t[i] < 1) {
            Vec3 p = myBezier[i].GetPointAtTime(t[i]);
            if (!spawned[i]) {
                spawned[i] = true;
                if (bean) beans[i] = engine::instantiate(*bean, nullptr, p, 0.0f);
            }
            if (Object* b = beans[i].get()) b->transform().setPosition(p);
            t[i] += kStepPerPhysics;
        } else if (Object* b = beans[i].get()) {
            Object::Destroy(b);
            // t stays at 1 or above, so this handle is what keeps the burst from repeating on
            // every later step.
            beans[i].reset();
            if (beanBurst)
                if (Object* burst =
                        engine::instantiate(*beanBurst, nullptr, Vec3{destPos.x, destPos.y, kBeanZ}, 0.0f))
                    Object::Destroy(burst, kBurstSeconds);
        }
    }
    // The bean at the starting point stays until the last waiting one has left.
    if (!anyWaiting)
        if (Object* origin = originBean.get()) Object::Destroy(origin);
}
