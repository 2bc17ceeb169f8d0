/*
 * Keeps the fish clear of hazards in two ways. Lasting ones, the sight of black fish around their
 * bodies and patrol points and the shock areas, go into a per-frame watch list that blocks reads
 * while a path is planned. Blinking ones are handled by timing instead: observe notes when each
 * went off, and adjust stops the fish until enough off time is left to cross. Those times hold
 * only if observe runs every frame. pathTowards gives a partial way when no full path exists.
 */
#include "app/AutopilotDanger.hpp"

#include <algorithm>
#include <map>

#include "app/NavGrid.hpp"
#include "core/Const.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Light2D.hpp"
#include "fish/BlackFishController.hpp"
#include "fish/EnemyController.hpp"
#include "fish/ShouhuProperties.hpp"
#include "world/LightFireController.hpp"
#include "world/SwitchController.hpp"

namespace app::autopilot_danger {
namespace {

using engine::Object;
using engine::Vec2;

// The sight reaches Const::blackFishSensor from the light, which sits ahead of the fish.
constexpr float kSightMargin = 1.2f;
constexpr float kFleeDistance = 4.5f;  // world units: a black fish this close is fled
constexpr float kShockMargin = 0.6f;
constexpr float kHazardMargin = 0.45f;
constexpr float kLookAhead = 1.0f;   // world units of the next stretch tested against hazards
constexpr float kFishSpeed = 2.5f;   // world units per second, a cautious guess of the fish's pace
constexpr float kCrossSlack = 0.4f;  // seconds

struct Blinker {
    engine::Handle<Object> element;
    float offSeconds = 0;
};

// Game time at which each blinking hazard was first seen off; an entry lasts only while the hazard
// stays off.
std::map<const Object*, float>& offSince() {
    static std::map<const Object*, float> m;
    return m;
}

bool dangerous(const BlackFishController& f) {
    if (f.isSmallWhite || f.isBigWhite || !f.gameObject().activeInHierarchy()) return false;
    engine::Light2D* light = f.light2d.get();
    return light && light->gameObject().activeInHierarchy();
}

float watchRadius(const Object* point) {
    auto* s = point ? point->GetComponent<ShouhuProperties>() : nullptr;
    return (s ? s->radius : 0) + Const::blackFishSensor + kSightMargin;
}

std::vector<Blinker> blinkers() {
    std::vector<Blinker> out;
    auto add = [&](const std::vector<engine::Handle<Object>>& list, const std::vector<float>& off) {
        // Hazards beyond the end of the off-time list get 0 seconds, and adjust then never starts
        // a crossing of them.
        for (size_t i = 0; i < list.size(); ++i) out.push_back({list[i], i < off.size() ? off[i] : 0});
    };
    for (LightFireController* c : engine::findObjectsOfType<LightFireController>())
        add(c->lightFires, c->stopDurtaion);
    // A LightFireController that also turns up as a SwitchController was added above, so it is
    // skipped here.
    for (SwitchController* c : engine::findObjectsOfType<SwitchController>())
        if (!dynamic_cast<LightFireController*>(c)) add(c->powers, c->stopDurtaion);
    return out;
}

// Walks up the parents, because the enemy may sit on a child of the object being switched.
bool isBlinker(const Object& o) {
    for (const Blinker& b : blinkers())
        for (const engine::Transform* t = &o.transform(); t; t = t->parent())
            if (b.element.get() == &t->gameObject()) return true;
    return false;
}

std::optional<engine::Rect> zoneOf(const Object& o, float margin) {
    auto* c = o.GetComponent<engine::Collider2D>();
    if (!c) c = o.GetComponentInChildren<engine::Collider2D>(true);
    if (!c) return std::nullopt;
    engine::Rect r = c->bounds();
    return engine::Rect::fromMinMax({r.xMin() - margin, r.yMin() - margin},
                                    {r.xMax() + margin, r.yMax() + margin});
}

bool segmentTouches(const engine::Rect& r, Vec2 a, Vec2 b) {
    // Nine samples, both ends included; over the one-unit look ahead they lie 0.125 units apart.
    for (int i = 0; i <= 8; ++i)
        if (r.contains(a + (b - a) * (float(i) / 8))) return true;
    return false;
}

// What blocks planning, gathered once a frame: the grid asks for every one of its cells.
struct Watch {
    std::vector<std::pair<Vec2, float>> circles;  // centre, radius
    std::vector<engine::Rect> zones;
};

const Watch& watch() {
    static Watch w;
    static int frame = -1;
    if (frame == engine::Time::frameCount) return w;
    frame = engine::Time::frameCount;
    w = {};
    for (BlackFishController* f : engine::findObjectsOfType<BlackFishController>()) {
        if (!dangerous(*f)) continue;
        w.circles.emplace_back(f->transform().position().xy(), Const::blackFishSensor + kSightMargin);
        std::vector<const Object*> points;
        if (const Object* d = f->destPoint.get()) points.push_back(d);
        for (const auto& h : f->destinationArray)
            if (const Object* o = h.get()) points.push_back(o);
        for (const Object* o : points) w.circles.emplace_back(o->transform().position().xy(), watchRadius(o));
    }
    for (EnemyController* e : engine::findObjectsOfType<EnemyController>()) {
        // Blinkers stay passable for planning; adjust decides at the hazard itself when to go.
        if (isBlinker(e->gameObject())) continue;
        if (auto zone = zoneOf(e->gameObject(), kShockMargin)) w.zones.push_back(*zone);
    }
    return w;
}

}  // namespace

bool blocks(Vec2 p) {
    const Watch& w = watch();
    for (const auto& [centre, radius] : w.circles)
        if (Vec2::distance(p, centre) < radius) return true;
    for (const engine::Rect& zone : w.zones)
        if (zone.contains(p)) return true;
    return false;
}

void observe() {
    float now = engine::Time::time;
    for (const Blinker& b : blinkers()) {
        const Object* o = b.element.get();
        if (!o) continue;
        auto& since = offSince();
        // The first frame seen off sets the time and later frames keep it; switching on erases it,
        // so the next off period counts from its own start.
        if (o->activeSelf())
            since.erase(o);
        else if (!since.contains(o))
            since[o] = now;
    }
}

Vec2 adjust(Vec2 fish, Vec2 dir) {
    // A black fish close by: swim straight away from it.
    Vec2 away{0, 0};
    for (BlackFishController* f : engine::findObjectsOfType<BlackFishController>()) {
        if (!dangerous(*f)) continue;
        Vec2 d = fish - f->transform().position().xy();
        float len = d.length();
        // Each push has length 4.5 - len: a black fish 1.5 units away adds 3, one 4 units away
        // only 0.5. The lower bound keeps the division away from zero.
        if (len < kFleeDistance && len > 0.01f) away = away + d * ((kFleeDistance - len) / len);
    }
    // Doubled, the push outweighs a full stick, so fleeing wins over following the path.
    if (away.sqrLength() > 0.0001f) return (dir + away.normalized() * 2).normalized();

    Vec2 ahead = fish + dir.normalized() * kLookAhead;
    for (const Blinker& b : blinkers()) {
        const Object* o = b.element.get();
        if (!o) continue;
        auto zone = zoneOf(*o, kHazardMargin);
        if (!zone) continue;
        if (zone->contains(fish)) {
            // Drifted in while waiting: out again while it burns, else across as fast as we can.
            if (o->activeSelf()) return (fish - zone->center()).normalized();
            continue;
        }
        if (!segmentTouches(*zone, fish, ahead)) continue;
        if (o->activeSelf()) return {0, 0};
        auto it = offSince().find(o);
        // With no noted time the off period counts as used up, so the fish waits.
        float elapsed = it == offSince().end() ? b.offSeconds : engine::Time::time - it->second;
        // Across its narrow side, with the stretch looked ahead.
        float crossing = (std::min(zone->width, zone->height) + kLookAhead) / kFishSpeed;
        // For a zone 1.5 units across, crossing is (1.5 + 1) / 2.5 = 1 s; with the 0.4 s slack, a
        // hazard that stays off for 3 s is entered only during its first 1.6 s.
        if (b.offSeconds - elapsed < crossing + kCrossSlack) return {0, 0};
    }
    return dir;
}

std::optional<std::vector<Vec2>> pathTowards(const NavGrid& grid, Vec2 from, Vec2 to) {
    float total = Vec2::distance(from, to);
    // Tries points 1, 2, 3 units short of the target and so on, nearest first. At 5 units apart
    // the last try is 4 short; a target within 1 unit gives nothing.
    for (float back = 1; back < total; back += 1) {
        Vec2 p = to + (from - to).normalized() * back;
        if (grid.blockedAt(p)) continue;
        if (auto path = grid.findPath(from, p)) return path;
    }
    return std::nullopt;
}

// Needed between scenes because the keys are addresses: a new object at a reused address would
// inherit an old time.
void reset() { offSince().clear(); }

}  // namespace app::autopilot_danger
