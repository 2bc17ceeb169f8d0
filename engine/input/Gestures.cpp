/*
 * Turns the frame's touch list into start, held, swipe and up callbacks. deliver compares the
 * touches input::beginFrame prepared with its own list of tracked fingers and calls the listeners
 * through raise. Listeners, tracked fingers and the on/off switch share one GestureState.
 * beginFrame has to run before deliver, because deliver works once per frame number.
 */
#include "engine/input/Gestures.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/input/Device.hpp"
#include "engine/input/InputState.hpp"

namespace engine::gestures {
namespace {

struct Listeners {
    std::map<int, TouchStartFn> start;
    std::map<int, TouchHeldFn> held;
    std::map<int, TouchUpFn> up;
    std::map<int, SwipeFn> swipe;
    // One counter serves all four maps, so an id names a single listener and removeListener needs
    // no event kind.
    int nextId = 1;
};

struct Tracked {
    int id;
    Vec2 start;
};

struct GestureState {
    Listeners listeners;
    bool enabled = true;
    int deliveredFrame = -1;
    std::vector<Tracked> fingers;  // started while enabled, oldest first
};

GestureState& gs() {
    static GestureState s;
    return s;
}

// Listeners may add or remove listeners while being called; call over a copy.
template <class Map, class... Args>
void raise(const Map& map, Args... args) {
    // A listener removed during the loop is still called this once; one added waits for the next
    // raise.
    auto copy = map;
    for (auto& [id, fn] : copy)
        if (fn) fn(args...);
}

// The sectors reach 30 degrees to each side of an axis and cannot overlap: (2, 1) lies at about 27
// degrees and gives Right, (1, 1) at 45 gives Other.
SwipeDirection classify(Vec2 d) {
    float angle = std::atan2(d.y, d.x) * kRad2Deg;  // -180..180, 0 = right
    auto near = [&](float target) {
        return std::fabs(math::deltaAngle(angle, target)) <= kSwipeAngleDegrees;
    };
    if (near(0)) return SwipeDirection::Right;
    if (near(180)) return SwipeDirection::Left;
    if (near(90)) return SwipeDirection::Up;
    if (near(-90)) return SwipeDirection::Down;
    return SwipeDirection::Other;
}

}  // namespace

int onTouchStart(TouchStartFn fn) {
    int id = gs().listeners.nextId++;
    gs().listeners.start[id] = std::move(fn);
    return id;
}
int onTouchHeld(TouchHeldFn fn) {
    int id = gs().listeners.nextId++;
    gs().listeners.held[id] = std::move(fn);
    return id;
}
int onTouchUp(TouchUpFn fn) {
    int id = gs().listeners.nextId++;
    gs().listeners.up[id] = std::move(fn);
    return id;
}
int onSwipe(SwipeFn fn) {
    int id = gs().listeners.nextId++;
    gs().listeners.swipe[id] = std::move(fn);
    return id;
}

void removeListener(int id) {
    auto& l = gs().listeners;
    l.start.erase(id);
    l.held.erase(id);
    l.up.erase(id);
    l.swipe.erase(id);
}

void setEnabled(bool on) {
    gs().enabled = on;
    // These fingers get no up event and stay ignored until they go down again.
    if (!on) gs().fingers.clear();
}

bool enabled() { return gs().enabled; }

void deliver() {
    auto& g = gs();
    int frame = input::frameNumber();
    if (g.deliveredFrame == frame) return;
    // Marked before the enabled check, so switching gestures on after this call takes effect from
    // the next frame.
    g.deliveredFrame = frame;
    if (!g.enabled) return;

    const auto& touches = input::detail::state().touches;
    auto tracked = [&](int id) {
        return std::find_if(g.fingers.begin(), g.fingers.end(), [&](const Tracked& t) { return t.id == id; });
    };

    for (const Touch& t : touches) {
        if (!t.newThisFrame || tracked(t.fingerId) != g.fingers.end()) continue;
        g.fingers.push_back({t.fingerId, t.position});
        raise(g.listeners.start, t.position, static_cast<int>(g.fingers.size()));
    }

    // The held and swipe finger is the oldest one still down that did not go down this frame.
    const Touch* first = nullptr;
    Vec2 firstStart;
    // A finger that lifts this frame is passed over, so the next oldest takes over at once.
    for (const Tracked& f : g.fingers) {
        for (const Touch& t : touches)
            if (t.fingerId == f.id && !t.newThisFrame &&
                (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary))
                first = &t;
        if (first) {
            firstStart = f.start;
            break;
        }
    }
    if (first) {
        raise(g.listeners.held, first->position);
        float inch = device::dpi();
        float dt = input::frameDelta();
        Vec2 d = first->deltaPosition;
        // At 160 dpi this asks for 24 pixels from the start point and 240 pixels per second, or 4
        // pixels in a frame of 1/60 s.
        bool farEnough = Vec2::distance(first->position, firstStart) >= kSwipeMinDistanceInches * inch;
        bool fastEnough = dt > 0 && d.length() / dt >= kSwipeMinSpeedInchesPerSecond * inch;
        // A still finger has no direction; atan2(0, 0) would read as Right.
        if (d.sqrLength() > 0 && farEnough && fastEnough)
            raise(g.listeners.swipe, first->position, classify(d));
    }

    // A tap that began and ended within one frame got its start above and gets its up here.
    for (const Touch& t : touches) {
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        auto it = tracked(t.fingerId);
        if (it == g.fingers.end()) continue;
        // Taken before the erase: two fingers lifting together report 2, then 1.
        int count = static_cast<int>(g.fingers.size());
        g.fingers.erase(it);
        raise(g.listeners.up, t.position, count);
    }
}

const char* swipeDirectionName(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::None:
            return "none";
        case SwipeDirection::Left:
            return "left";
        case SwipeDirection::Right:
            return "right";
        case SwipeDirection::Up:
            return "up";
        case SwipeDirection::Down:
            return "down";
        case SwipeDirection::Other:
            return "other";
    }
    return "none";
}

}  // namespace engine::gestures

namespace engine::input::detail {

// Drops the listeners as well and restarts ids at 1, so an id kept from before may later name
// another listener.
void resetGestures() { gestures::gs() = {}; }

}  // namespace engine::input::detail
