/*
 * Turns collider components into Box2D fixtures and answers geometric questions about them. Each
 * collider type describes itself as a local shape, and makeShapes() converts that into Box2D
 * shapes in a requested space. attach() hangs the fixtures on the nearest active rigidbody or on a
 * static body the collider owns, refit() brings them up to date after changes, and detach() takes
 * them down. Bounds, point and distance queries build temporary shapes in world space instead, so
 * they do not depend on the fixtures.
 */
#include "engine/physics/Collider2D.hpp"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// Box2D welds points closer than half a slop and refuses slivers; pieces
// below these limits are dropped rather than handed over.
constexpr float kMinEdge = b2_linearSlop;
constexpr float kMinArea = 1e-5f;

// Positive when b lies to the left of the line from o to a, negative to the right, zero in line
// with it. For o (0,0), a (1,0), b (0,1) it gives 1, twice the triangle's area.
float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for a counter-clockwise outline and negative for a clockwise one. The
// unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1.
float signedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const b2Vec2& u = p[i];
        const b2Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Drops points that sit on their predecessor (and a closing point equal to the first).
std::vector<b2Vec2> weld(std::vector<b2Vec2> p, bool closed) {
    // Distance is measured from the last point kept, not the last one read, so a run of tiny steps
    // still yields a point once it has moved kMinEdge away. An open chain may end where it began.
    std::vector<b2Vec2> out;
    for (const b2Vec2& v : p)
        if (out.empty() || b2Distance(out.back(), v) >= kMinEdge) out.push_back(v);
    while (closed && out.size() > 1 && b2Distance(out.front(), out.back()) < kMinEdge) out.pop_back();
    return out;
}

// Expects counter-clockwise order, where a right turn gives a negative cross product. The small
// tolerance lets straight corners with rounding noise pass.
bool isConvex(const std::vector<b2Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-7f) return false;
    return true;
}

bool inTriangle(b2Vec2 q, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    // Points on an edge count as inside, so they block an ear as well.
    return cross(a, b, q) >= 0 && cross(b, c, q) >= 0 && cross(c, a, q) >= 0;
}

// Ear clipping of a counter-clockwise outline. Outlines that cross themselves
// still come out as triangles, if not always the intended ones.
std::vector<std::array<b2Vec2, 3>> triangulate(const std::vector<b2Vec2>& p) {
    std::vector<std::array<b2Vec2, 3>> out;
    std::vector<size_t> idx(p.size());
    std::iota(idx.begin(), idx.end(), size_t{0});
    while (idx.size() > 3) {
        size_t m = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            // Adding m before subtracting 1 keeps the unsigned index from wrapping below zero at i
            // = 0.
            size_t a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
            // A corner that turns right or runs straight cannot be an ear.
            if (cross(p[a], p[b], p[c]) <= 0) continue;
            bool blocked = false;
            for (size_t j : idx)
                if (j != a && j != b && j != c && inTriangle(p[j], p[a], p[b], p[c])) {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            out.push_back({p[a], p[b], p[c]});
            // Cutting the ear removes only its tip b; a and c stay neighbours in the remaining
            // outline. The clipped flag ends the scan, because m no longer matches the list.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) {
            // No ear: drop the flattest corner and go on.
            size_t worst = 0;
            float flattest = 1e30f;
            for (size_t i = 0; i < m; ++i) {
                float f = std::fabs(cross(p[idx[(i + m - 1) % m]], p[idx[i]], p[idx[(i + 1) % m]]));
                if (f < flattest) flattest = f, worst = i;
            }
            // Removing a corner even without an ear shortens the list on each pass, which is what
            // guarantees that the loop ends.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(worst));
        }
    }
    if (idx.size() == 3) out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return out;
}

// Compares each pair of points, not just neighbours as weld() does, because triangulation can join
// two points that were far apart along the outline but lie almost on top of each other.
bool usable(const b2Vec2* v, size_t n) {
    std::vector<b2Vec2> p(v, v + n);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (b2DistanceSquared(p[i], p[j]) < kMinEdge * kMinEdge) return false;
    return std::fabs(signedArea(p)) > kMinArea;
}

b2Vec2 apply(const Affine2D& m, Vec2 p) { return toB2(m.apply(p)); }

// A Box2D circle cannot become an ellipse, so the larger of the two axis scales is used. Scale (2,
// 1) turns radius 0.5 into 1.
float maxScale(const Affine2D& m) {
    return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

bool nearlyEqual(const Affine2D& x, const Affine2D& y) {
    // The placement is recomputed through an inverse and a product, so a collider that merely
    // travels with its body shows rounding differences. The tolerance keeps those from causing a
    // rebuild.
    constexpr float e = 1e-5f;
    return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
           std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}

// The host body's frame: its object's world position and rotation, unscaled.
Affine2D poseOf(const Transform& t) { return Affine2D::trs(t.position().xy(), t.rotation(), {1, 1}); }

Rigidbody2D* nearestBody(const Collider2D& c) {
    // The search starts at the collider's own object and climbs through its parents. A rigidbody
    // that is inactive or has no Box2D body yet is passed over in favour of one higher up.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>())
            if (rb->isActiveAndEnabled() && Access::body(*rb)) return rb;
    return nullptr;
}

// Box2D leaves contacts of sleeping bodies alone, so a static shape moved or
// refitted by code wakes whatever it now overlaps, or the touch would go unseen.
void wakeBodiesAround(const std::vector<b2Fixture*>& fixtures) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
            // Returning true keeps the query going; false would stop after the first fixture
            // found.
            return true;
        }
    } waker;
    for (b2Fixture* f : fixtures)
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
            world().QueryAABB(&waker, box);
        }
}

b2Transform identity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

}  // namespace

// Drops the remembered pairs without reporting exits, unlike OnDisable(), which does report them.
Collider2D::~Collider2D() { detach(true, false); }

void Collider2D::OnEnable() { attach(); }

void Collider2D::OnDisable() { detach(true, true); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return rigidbody_; }

// Returns shapes in the space toSpace leads to: the host body's for fixtures, the world for
// queries. With exact set, polygons and edges lose Box2D's skin radius, so queries follow the true
// outline. An empty result is valid and means the shape was too small or had too few points. The
// local shape is left in scratch_, which buildFixtures() relies on.
std::vector<std::unique_ptr<b2Shape>> Collider2D::makeShapes(const Affine2D& toSpace, bool exact) const {
    std::vector<std::unique_ptr<b2Shape>> shapes;
    localShape(scratch_);
    const LocalShape& s = scratch_;
    switch (s.kind) {
        case ShapeKind::Circle: {
            float r = s.radius * maxScale(toSpace);
            if (r <= 0) break;
            auto circle = std::make_unique<b2CircleShape>();
            circle->m_p = apply(toSpace, s.center);
            circle->m_radius = r;
            shapes.push_back(std::move(circle));
            break;
        }
        case ShapeKind::Polygon: {
            std::vector<b2Vec2> p;
            for (Vec2 v : s.points) p.push_back(apply(toSpace, v));
            p = weld(std::move(p), true);
            if (p.size() < 3) break;
            float area = signedArea(p);
            if (std::fabs(area) <= kMinArea) break;
            if (area < 0) std::reverse(p.begin(), p.end());  // a mirrored object turns the outline round
            auto add = [&](const b2Vec2* v, size_t n) {
                if (!usable(v, n)) return;
                auto poly = std::make_unique<b2PolygonShape>();
                poly->Set(v, static_cast<int32>(n));
                if (exact) poly->m_radius = 0;
                shapes.push_back(std::move(poly));
            };
            // A small convex outline becomes one polygon. Anything else is cut up: an L-shape with
            // 6 corners normally gives 4 triangles, each its own fixture.
            if (p.size() <= b2_maxPolygonVertices && isConvex(p)) {
                add(p.data(), p.size());
            } else {
                for (const auto& tri : triangulate(p)) add(tri.data(), 3);
            }
            break;
        }
        case ShapeKind::Chain: {
            std::vector<b2Vec2> p;
            for (Vec2 v : s.points) p.push_back(apply(toSpace, v));
            p = weld(std::move(p), false);
            // Separate two-sided segments: a bank is solid from both sides.
            for (size_t i = 0; i + 1 < p.size(); ++i) {
                auto edge = std::make_unique<b2EdgeShape>();
                edge->SetTwoSided(p[i], p[i + 1]);
                if (exact) edge->m_radius = 0;
                shapes.push_back(std::move(edge));
            }
            break;
        }
    }
    return shapes;
}

void Collider2D::attach() {
    // A set host_ means already attached, so repeated calls do nothing.
    if (host_ || !isActiveAndEnabled()) return;
    State& st = state();
    b2World& w = world();
    rigidbody_ = nearestBody(*this);
    if (rigidbody_) {
        host_ = Access::body(*rigidbody_);
        ownsHost_ = false;
        rigidbody_->colliders_.push_back(this);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(transform().position().xy());
        def.angle = transform().rotation() * kDeg2Rad;
        host_ = w.CreateBody(&def);
        ownsHost_ = true;
    }
    // Remembers which world the pointers belong to, so detach() can tell whether they still mean
    // anything.
    worldGeneration_ = st.generation;
    st.colliders.push_back(this);
    buildFixtures();
    syncedVersion_ = transform().version();
}

void Collider2D::detach(bool forget, bool reportExits) {
    if (!host_) return;
    State& st = state();
    // If the world is gone or was replaced, the body and fixtures went with it. Their pointers
    // must not be used then, and only the bookkeeping below is done.
    bool live = st.world && worldGeneration_ == st.generation;
    if (live) {
        // Fixtures go before the body, because DestroyBody frees any that are left and their
        // pointers would dangle.
        destroyFixtures();
        if (ownsHost_) st.world->DestroyBody(host_);
    }
    fixtures_.clear();
    Handle<Object> bodyObject;
    if (rigidbody_) {
        // Taken before rigidbody_ is cleared, since forgetCollider() still needs to know which
        // object the collider belonged to.
        bodyObject = Handle<Object>(&rigidbody_->gameObject());
        std::erase(rigidbody_->colliders_, this);
        rigidbody_->massDirty_ = true;
    }
    host_ = nullptr;
    rigidbody_ = nullptr;
    ownsHost_ = false;
    std::erase(st.colliders, this);
    if (forget) forgetCollider(*this, reportExits, bodyObject.get());
}

void Collider2D::buildFixtures() {
    const Transform& hostTransform = rigidbody_ ? rigidbody_->transform() : transform();
    // Maps collider space to body space. With the body at (10, 0) and this object at (12, 0), both
    // unrotated and unscaled, the local origin lands at (2, 0). On the host object itself position
    // and rotation cancel out and the scale remains.
    Affine2D placement = poseOf(hostTransform).inverse() * transform().localToWorld();
    auto shapes = makeShapes(placement, false);
    for (const auto& shape : shapes) {
        b2FixtureDef def;
        def.shape = shape.get();
        // Triggers weigh nothing, so a sight area does not shift the fish's centre of mass.
        def.density = isTrigger ? 0.0f : 1.0f;
        def.friction = friction;
        def.restitution = bounciness;
        def.isSensor = isTrigger;
        def.userData.pointer = packHandle(*this);
        // Box2D copies the shape here, so the temporary shapes may be freed when the function
        // returns.
        fixtures_.push_back(host_->CreateFixture(&def));
    }
    // scratch_ still holds the local shape makeShapes() just read. This and the values below are
    // what refit() compares against to find changes.
    built_ = scratch_;
    builtPlacement_ = placement;
    builtTrigger_ = isTrigger;
    builtFriction_ = friction;
    builtBounciness_ = bounciness;
    if (rigidbody_) rigidbody_->massDirty_ = true;
}

void Collider2D::destroyFixtures() {
    for (b2Fixture* f : fixtures_) host_->DestroyFixture(f);
    fixtures_.clear();
}

// Applies changes by the cheapest route. A new shape or placement rebuilds the fixtures, while
// trigger and material changes are set on the existing ones. Moving a collider that owns its host
// only moves the body.
void Collider2D::refit() {
    if (!host_) return;
    uint64_t version = transform().version();
    bool rebuild = false;
    bool moved = false;
    if (version != syncedVersion_) {
        if (ownsHost_) {
            host_->SetTransform(toB2(transform().position().xy()), transform().rotation() * kDeg2Rad);
            moved = true;
        }
        const Transform& hostTransform = rigidbody_ ? rigidbody_->transform() : transform();
        Affine2D placement = poseOf(hostTransform).inverse() * transform().localToWorld();
        // Moving together with the body leaves the placement as it was; moving relative to it, or
        // scaling, changes it and calls for new points.
        rebuild = !nearlyEqual(placement, builtPlacement_);
        syncedVersion_ = version;
    }
    // Read on each call, because edits to size, offset or points need not change the transform's
    // version.
    localShape(scratch_);
    if (rebuild || !(scratch_ == built_)) {
        // The pair bookkeeping outlives the fixtures, so a refit inside a trigger reports nothing.
        destroyFixtures();
        buildFixtures();
        if (ownsHost_) wakeBodiesAround(fixtures_);
        // The rebuild has already taken over the trigger flag, friction and bounciness.
        return;
    }
    if (moved) wakeBodiesAround(fixtures_);
    if (isTrigger != builtTrigger_) {
        for (b2Fixture* f : fixtures_) {
            f->SetSensor(isTrigger);
            f->SetDensity(isTrigger ? 0.0f : 1.0f);
        }
        builtTrigger_ = isTrigger;
        // SetDensity does not update the body's mass in Box2D, so it is flagged for recalculation.
        if (rigidbody_) rigidbody_->massDirty_ = true;
    }
    if (friction != builtFriction_ || bounciness != builtBounciness_) {
        for (b2Fixture* f : fixtures_) {
            f->SetFriction(friction);
            f->SetRestitution(bounciness);
        }
        builtFriction_ = friction;
        builtBounciness_ = bounciness;
    }
}

Rect Collider2D::bounds() const {
    uint64_t version = transform().version();
    localShape(scratch_);
    // Both keys are needed: the version catches movement, the shape catches edited fields.
    if (version == boundsVersion_ && scratch_ == boundsShape_) return boundsCache_;
    boundsShape_ = scratch_;
    boundsVersion_ = version;
    boundsCache_ = computeBounds();
    return boundsCache_;
}

Rect Collider2D::computeBounds() const {
    auto shapes = makeShapes(transform().localToWorld(), true);
    // Without a usable shape the bounds are an empty rectangle at the object's position.
    if (shapes.empty()) return {transform().position().x, transform().position().y, 0, 0};
    b2AABB box;
    // Starts inside out, so the first Combine takes on that shape's box entirely.
    box.lowerBound.Set(1e30f, 1e30f);
    box.upperBound.Set(-1e30f, -1e30f);
    for (const auto& s : shapes)
        for (int32 child = 0; child < s->GetChildCount(); ++child) {
            b2AABB b;
            s->ComputeAABB(&b, identity(), child);
            box.Combine(b);
        }
    return Rect::fromMinMax(fromB2(box.lowerBound), fromB2(box.upperBound));
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    // Box2D edges contain no points, so an edge collider answers false here even for a point on
    // its line.
    for (const auto& s : makeShapes(transform().localToWorld(), true))
        if (s->TestPoint(identity(), toB2(point))) return true;
    return false;
}

// A point inside a shape is its own closest point. Otherwise it is measured against each piece as
// a single vertex without radius, and the nearest surface point wins. For a circle of radius 1 at
// the origin, (3, 0) gives distance 2 and result (1, 0).
Vec2 Collider2D::ClosestPoint(Vec2 point) const {
    auto shapes = makeShapes(transform().localToWorld(), true);
    if (shapes.empty()) return transform().position().xy();
    b2Vec2 p = toB2(point);
    float best = 1e30f;
    Vec2 result = point;
    for (const auto& s : shapes) {
        if (s->TestPoint(identity(), p)) return point;
        for (int32 child = 0; child < s->GetChildCount(); ++child) {
            b2DistanceInput input;
            input.proxyA.Set(&p, 1, 0.0f);
            input.proxyB.Set(s.get(), child);
            input.transformA = identity();
            input.transformB = identity();
            // Without radii a circle would count as its centre alone, and the result would be the
            // centre.
            input.useRadii = true;
            b2SimplexCache cache;
            // Zero tells Box2D there is no earlier simplex to start from; the rest of the cache is
            // not set.
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &input);
            if (out.distance < best) {
                best = out.distance;
                result = fromB2(out.pointB);
            }
        }
    }
    return result;
}

bool Collider2D::IsTouching(const Collider2D& other) const { return touching(*this, other); }

void CircleCollider2D::localShape(LocalShape& out) const {
    out.kind = ShapeKind::Circle;
    out.center = offset;
    out.radius = radius;
    // Fields a circle does not use are cleared too, so comparing two local shapes never sees
    // leftovers.
    out.points.clear();
}

void BoxCollider2D::localShape(LocalShape& out) const {
    out.kind = ShapeKind::Polygon;
    out.center = offset;
    out.radius = 0;
    Vec2 h = size * 0.5f;
    // Corners run counter-clockwise from the bottom left. Size (2, 1) without offset gives (-1,
    // -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    out.points.assign({offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                       offset + Vec2{-h.x, h.y}});
}

void PolygonCollider2D::localShape(LocalShape& out) const {
    out.kind = ShapeKind::Polygon;
    out.center = offset;
    out.radius = 0;
    // Resizing and overwriting reuses the buffer's memory, which helps because refit() and
    // bounds() call this repeatedly.
    out.points.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) out.points[i] = points[i] + offset;
}

void EdgeCollider2D::localShape(LocalShape& out) const {
    // A chain stays open: n points make up to n - 1 segments, and a closed loop has to repeat its
    // first point at the end.
    out.kind = ShapeKind::Chain;
    out.center = offset;
    out.radius = 0;
    out.points.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) out.points[i] = points[i] + offset;
}

}  // namespace engine
