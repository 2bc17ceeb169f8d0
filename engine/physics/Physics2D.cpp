/*
 * Runs the physics step and answers spatial queries against one Box2D world, which is created on
 * first use and shared through state(). A step brings bodies and colliders up to date, applies
 * moves and effector forces, steps the world, runs each body's postStep and only then reports
 * contacts. Queries collect fixtures from the broad phase, filter them through accepts(), test the
 * exact shape and reduce fixtures to colliders. They do not sync first, so changes made since the
 * last step need syncTransforms() to be seen. reset() tears the world down and re-attaches what is
 * still active.
 */
#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/Effectors.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

// Allocated once and never deleted, so component destructors that erase themselves from its lists
// still find it during program exit.
State& state() {
    static State* s = new State;
    return *s;
}

// Gravity set before the world exists is picked up here. Box2D keeps bare pointers to the listener
// and filter; both live in State, so they outlast any world built here.
b2World& world() {
    State& st = state();
    if (!st.world) {
        st.world = std::make_unique<b2World>(toB2(st.gravity));
        st.world->SetContactListener(&st.listener);
        st.world->SetContactFilter(&st.filter);
    }
    return *st.world;
}

}  // namespace physics_detail

namespace {

// `out` is written only on success. The layer range is checked before the shift, so a collider on
// a layer outside 0..31 is not found by any mask.
bool accepts(b2Fixture* f, uint32_t mask, bool triggers, Collider2D*& out) {
    if (f->IsSensor() && !triggers) return false;
    Collider2D* c = colliderOf(f);
    if (!c) return false;
    int layer = c->gameObject().layer();
    if (layer < 0 || layer > 31 || (mask & (1u << layer)) == 0) return false;
    out = c;
    return true;
}

// Every fixture whose box overlaps `box`, each once.
std::vector<b2Fixture*> fixturesIn(const b2AABB& box) {
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            // A chain has one broad-phase proxy per segment, so the same fixture can be reported
            // several times.
            if (std::find(found.begin(), found.end(), f) == found.end()) found.push_back(f);
            return true;
        }
    } q;
    world().QueryAABB(&q, box);
    return std::move(q.found);
}

std::vector<Collider2D*> collidersAtPoint(Vec2 point, uint32_t mask, bool triggers) {
    b2AABB box;
    // The small margin only widens the candidate search; TestPoint below decides on the exact
    // point. Box2D's TestPoint is false for edges and chains, so open lines are not found by
    // point.
    box.lowerBound = toB2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = toB2(point) + b2Vec2(1e-4f, 1e-4f);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : fixturesIn(box)) {
        Collider2D* c = nullptr;
        if (!accepts(f, mask, triggers, c) || !f->TestPoint(toB2(point))) continue;
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

std::vector<Collider2D*> collidersInCircle(Vec2 centre, float radius, uint32_t mask, bool triggers) {
    b2CircleShape circle;
    circle.m_p = toB2(centre);
    circle.m_radius = std::max(radius, 0.0f);
    // The circle is already in world coordinates, hence the identity transform on its side of the
    // overlap test.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    box.lowerBound = toB2(centre) - b2Vec2(circle.m_radius, circle.m_radius);
    box.upperBound = toB2(centre) + b2Vec2(circle.m_radius, circle.m_radius);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : fixturesIn(box)) {
        Collider2D* c = nullptr;
        if (!accepts(f, mask, triggers, c)) continue;
        // Another piece of a split polygon may have added this collider already; skipping it saves
        // the overlap test.
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        const b2Shape* shape = f->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child)
            if (b2TestOverlap(&circle, 0, shape, child, identity, f->GetBody()->GetTransform())) {
                out.push_back(c);
                break;
            }
    }
    return out;
}

std::vector<RaycastHit2D> cast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool all) {
    std::vector<RaycastHit2D> hits;
    Vec2 dir = direction.normalized();
    distance = std::max(distance, 0.0f);
    bool triggers = Physics2D::queriesHitTriggers;
    // Box2D's ray cast does not report a circle or polygon that contains the origin, so those hits
    // are made here, with fraction 0 and a normal facing back along the ray.
    if (Physics2D::queriesStartInColliders)
        for (Collider2D* c : collidersAtPoint(origin, mask, triggers))
            hits.push_back({c, origin, -dir, 0, 0});
    // Box2D needs a ray of nonzero length. A zero direction or distance leaves just the hits at
    // the origin.
    if (dir.sqrLength() > 0 && distance > 0) {
        struct Ray : b2RayCastCallback {
            uint32_t mask;
            bool triggers, all;
            std::vector<RaycastHit2D>* hits;
            float distance;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider2D* c = nullptr;
                // -1 tells Box2D to ignore this fixture and carry on with the ray unchanged.
                if (!accepts(f, mask, triggers, c)) return -1;
                hits->push_back({c, fromB2(point), fromB2(normal), fraction * distance, fraction});
                // 1 keeps the full ray so that everything along it is reported. Returning the
                // fraction clips the ray at this hit, so later reports can only be nearer; they
                // come in no distance order, which is why even the single-hit case is sorted
                // below.
                return all ? 1 : fraction;
            }
        } ray;
        ray.mask = mask;
        ray.triggers = triggers;
        ray.all = all;
        ray.hits = &hits;
        ray.distance = distance;
        world().RayCast(&ray, toB2(origin), toB2(origin + dir * distance));
    }
    // Nearest first, one hit per collider (a split polygon reports each piece).
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    // Because the hits are sorted, the first one kept for a collider is its nearest.
    std::vector<RaycastHit2D> out;
    for (const RaycastHit2D& h : hits)
        if (std::none_of(out.begin(), out.end(),
                         [&](const RaycastHit2D& o) { return o.collider == h.collider; }))
            out.push_back(h);
    if (!all && out.size() > 1) out.resize(1);
    return out;
}

// `dt` is the length of the coming step, or 0 when syncTransforms() asks and no step follows.
void syncAll(float dt) {
    State& st = state();
    // Copies: nothing here calls game code, but a refit may re-register a collider.
    for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(st.bodies)) Access::preStep(*rb, dt);
    for (Collider2D* c : std::vector<Collider2D*>(st.colliders)) Access::refit(*c);
}

}  // namespace

Vec2 Physics2D::gravity() { return state().gravity; }

void Physics2D::setGravity(Vec2 g) {
    state().gravity = g;
    if (state().world) state().world->SetGravity(toB2(g));
}

void Physics2D::syncTransforms() { syncAll(0); }

// The order matters: effectors add their forces before Step so that this step integrates them, and
// contacts go out after every body's postStep. During Step the listener merely counts touches, so
// enter and exit handlers run when Box2D is no longer stepping. The lists are copied because they
// may change while being walked.
void Physics2D::simulate(float seconds) {
    if (seconds <= 0) return;
    State& st = state();
    b2World& w = world();
    syncAll(seconds);
    for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(st.bodies)) Access::applyMoves(*rb, seconds);
    for (AreaEffector2D* e : std::vector<AreaEffector2D*>(st.areaEffectors)) e->applyForces();
    for (PointEffector2D* e : std::vector<PointEffector2D*>(st.pointEffectors)) e->applyForces();
    w.Step(seconds, velocityIterations, positionIterations);
    for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(st.bodies)) Access::postStep(*rb);
    reportContacts();
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    auto hits = cast(origin, direction, distance, layerMask, false);
    // A miss gives a default RaycastHit2D.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask) {
    return cast(origin, direction, distance, layerMask, true);
}

// The segment's own length is the ray distance, so nothing beyond `to` is hit. With equal ends
// just the check for colliders at `from` remains.
RaycastHit2D Physics2D::Linecast(Vec2 from, Vec2 to, uint32_t layerMask) {
    return Raycast(from, to - from, (to - from).length(), layerMask);
}

// Returns the first collider the broad phase happens to yield, not the nearest one.
Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, uint32_t layerMask) {
    auto all = collidersInCircle(point, radius, layerMask, queriesHitTriggers);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask) {
    return collidersInCircle(point, radius, layerMask, queriesHitTriggers);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    auto all = collidersAtPoint(point, layerMask, queriesHitTriggers);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    return collidersAtPoint(point, layerMask, queriesHitTriggers);
}

namespace {

// What a shape's overlap answers depend on, as numbers: fixtures are pooled, so a new one can
// sit where a removed one was.
void appendGeometry(const b2Shape& shape, std::vector<float>& out) {
    out.push_back(float(shape.GetType()));
    out.push_back(shape.m_radius);
    auto add = [&](const b2Vec2& v) {
        out.push_back(v.x);
        out.push_back(v.y);
    };
    switch (shape.GetType()) {
        case b2Shape::e_circle:
            add(static_cast<const b2CircleShape&>(shape).m_p);
            break;
        case b2Shape::e_edge: {
            const auto& e = static_cast<const b2EdgeShape&>(shape);
            // The two end vertices and the radius are all that the overlap test reads from an
            // edge; its neighbour vertices matter only to collision response.
            add(e.m_vertex1);
            add(e.m_vertex2);
            break;
        }
        case b2Shape::e_polygon: {
            const auto& poly = static_cast<const b2PolygonShape&>(shape);
            for (int32 i = 0; i < poly.m_count; ++i) add(poly.m_vertices[i]);
            break;
        }
        case b2Shape::e_chain: {
            const auto& chain = static_cast<const b2ChainShape&>(shape);
            for (int32 i = 0; i < chain.m_count; ++i) add(chain.m_vertices[i]);
            break;
        }
        default:
            break;
    }
}

// The single most recent grid answer with everything it was computed from. Alternating between two
// different grids therefore recomputes each time.
struct LastGrid {
    std::vector<float> key;
    std::vector<const void*> fixtures;
    std::vector<uint8_t> cells;
    uint32_t generation = 0;
};

}  // namespace

// Marks each cell, row by row, with 1 when a circle at its centre touches an accepted fixture:
// cell (2, 3) of a 10-column grid is at index 32. The inputs and fixture geometry are first
// gathered into a key, and an equal key returns the previous cells without any overlap test.
// `cell` must be above zero, since the index ranges divide by it.
std::vector<uint8_t> Physics2D::overlapCircleGrid(Vec2 origin, float cell, int columns, int rows,
                                                  float radius,
                                                  const std::function<bool(const Collider2D&)>& accept,
                                                  uint32_t layerMask) {
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    radius = std::max(radius, 0.0f);
    bool triggers = queriesHitTriggers;
    // The fixtures taken and where they are: the whole of what the answers depend on.
    std::vector<b2Fixture*> taken;
    // The mask is split into 16-bit halves because a float holds whole numbers exactly only up to
    // 2^24; a single 32-bit value could round to the same key as another mask.
    std::vector<float> key{origin.x,
                           origin.y,
                           cell,
                           float(columns),
                           float(rows),
                           radius,
                           float(layerMask >> 16),
                           float(layerMask & 0xffffu),
                           triggers ? 1.0f : 0.0f};
    for (b2Body* body = world().GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* c = nullptr;
            // `accept` is asked on every call, even when the cached answer is then used, so a
            // changed verdict changes the fixture list and misses the cache.
            if (!accepts(f, layerMask, triggers, c) || !accept(*c)) continue;
            taken.push_back(f);
            const b2Transform& t = body->GetTransform();
            key.insert(key.end(), {t.p.x, t.p.y, t.q.s, t.q.c});
            appendGeometry(*f->GetShape(), key);
        }
    }
    static LastGrid last;
    std::vector<const void*> ids(taken.begin(), taken.end());
    // The generation guards against a world rebuilt by reset(), where new fixtures may reuse old
    // addresses.
    if (last.generation == state().generation && last.key == key && last.fixtures == ids) return last.cells;

    std::vector<uint8_t> cells(size_t(columns) * size_t(rows), 0);
    auto centreX = [&](int cx) { return origin.x + (static_cast<float>(cx) + 0.5f) * cell; };
    auto centreY = [&](int cy) { return origin.y + (static_cast<float>(cy) + 0.5f) * cell; };
    b2Transform identity;
    identity.SetIdentity();
    for (b2Fixture* f : taken) {
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            // The broad-phase box holds the shape, so circles clear of it cannot touch it.
            const b2AABB& box = f->GetAABB(child);
            // Inverts the cell-centre formula, then steps one cell further out to absorb rounding.
            // With origin 0, cell 1, radius 0.5 and a box from 3.2 to 5, `first` gets 2.7 and
            // gives 1, and `last1` gets 5.5 and gives 6. The clamps below keep the range inside
            // the grid; a box wholly outside leaves an empty loop.
            auto first = [&](float lo, float o) {
                return static_cast<int>(std::floor((lo - o) / cell - 0.5f)) - 1;
            };
            auto last1 = [&](float hi, float o) {
                return static_cast<int>(std::ceil((hi - o) / cell - 0.5f)) + 1;
            };
            int x0 = std::max(0, first(box.lowerBound.x - radius, origin.x));
            int x1 = std::min(columns - 1, last1(box.upperBound.x + radius, origin.x));
            int y0 = std::max(0, first(box.lowerBound.y - radius, origin.y));
            int y1 = std::min(rows - 1, last1(box.upperBound.y + radius, origin.y));
            for (int cy = y0; cy <= y1; ++cy)
                for (int cx = x0; cx <= x1; ++cx) {
                    uint8_t& out = cells[size_t(cy) * size_t(columns) + size_t(cx)];
                    // Already blocked by an earlier fixture or child; one touch is enough.
                    if (out) continue;
                    b2CircleShape circle;
                    circle.m_p = b2Vec2(centreX(cx), centreY(cy));
                    circle.m_radius = radius;
                    if (b2TestOverlap(&circle, 0, shape, child, identity, xf)) out = 1;
                }
        }
    }
    last = {std::move(key), std::move(ids), cells, state().generation};
    return cells;
}

// Triggers count here whatever queriesHitTriggers says, and an object with several colliders in
// the circle appears once.
std::vector<Handle<Object>> Physics2D::overlapObjects(Vec2 centre, float radius) {
    std::vector<Handle<Object>> out;
    std::vector<const Object*> seen;
    for (Collider2D* c : collidersInCircle(centre, radius, kAllLayers, true)) {
        const Object* o = &c->gameObject();
        if (std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
        seen.push_back(o);
        out.emplace_back(o);
    }
    return out;
}

// The union of the boxes of the object's colliders that are in the world; empty when there are
// none, which callers must tell apart from a box of zero size.
std::optional<Rect> Physics2D::objectBounds(const Object& object) {
    std::optional<Rect> box;
    for (Collider2D* c : object.GetComponents<Collider2D>()) {
        if (!c->inWorld()) continue;
        Rect b = c->bounds();
        box = box ? Rect::fromMinMax({std::min(box->xMin(), b.xMin()), std::min(box->yMin(), b.yMin())},
                                     {std::max(box->xMax(), b.xMax()), std::max(box->yMax(), b.yMax())})
                  : b;
    }
    return box;
}

// Both rows are written because the contact filter looks up only one of them, whichever side Box2D
// passes first. Ignoring 2 and 5 sets bit 5 in row 2 and bit 2 in row 5.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    uint32_t* m = state().ignoredLayers;
    if (ignore) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (state().ignoredLayers[a] & (1u << b)) != 0;
}

// Asking does not create a world. The count includes the static bodies that colliders without a
// rigidbody own.
int Physics2D::bodyCount() { return state().world ? state().world->GetBodyCount() : 0; }

void Physics2D::reset() {
    State& st = state();
    // Copied up front: these lists say what to re-attach at the end, whatever detaching does to
    // the registered ones.
    std::vector<Rigidbody2D*> bodies = st.bodies;
    std::vector<Collider2D*> colliders = st.colliders;
    // Colliders leave first, since destroying a Box2D body also destroys the fixtures on it and
    // would leave colliders holding dead pointers.
    for (Collider2D* c : colliders) Access::detach(*c);
    for (Rigidbody2D* rb : bodies) Access::detach(*rb);
    // Pairs still held at this point are dropped without an exit call.
    st.pairs.clear();
    st.world.reset();
    st.generation++;
    // Defaults are restored before anything is re-attached, so the next world starts with this
    // gravity and no ignored layers.
    st.gravity = {0, -9.81f};
    std::fill(std::begin(st.ignoredLayers), std::end(st.ignoredLayers), 0u);
    queriesHitTriggers = true;
    queriesStartInColliders = true;
    velocityIterations = 8;
    positionIterations = 3;
    // Whatever is still alive and active comes back, bodies before the colliders riding on them.
    for (Rigidbody2D* rb : bodies)
        if (rb->isActiveAndEnabled()) Access::attach(*rb);
    for (Collider2D* c : colliders)
        if (c->isActiveAndEnabled()) Access::attach(*c);
}

}  // namespace engine
