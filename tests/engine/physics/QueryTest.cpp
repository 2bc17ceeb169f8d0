// Casts, overlap queries and the per-collider geometry queries.

#include <cmath>
#include <functional>

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

// Asks the world and single colliders geometric questions and checks the answers against shapes
// with known edges. Three unit boxes in a row along x, one of them a trigger, serve the casts and
// overlap tests; each is told apart by layer, by trigger flag or by its distance from the start.
// Shape tests build single colliders and compare bounds, inside points and nearest points, both on
// the collider and through the world. The last two tests repeat a read while colliders change,
// because the circle grid and the bounds keep earlier results that must not outlive a change.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Along +x from the origin: weed (Water, x 2..3), a trigger (Water, x 3.5..4.5), a stone (Stone,
        // x 5..6).
        weed = box("Weed", {2.5f, 0}, {1, 1});
        weed->setLayer(kWaterLayer);
        current = box("Current", {4, 0}, {1, 1}, true);
        current->setLayer(kWaterLayer);
        stone = box("Stone", {5.5f, 0}, {1, 1});
        stone->setLayer(kStoneLayer);
    }
    Object* weed = nullptr;
    Object* current = nullptr;
    Object* stone = nullptr;
};

struct CastCase {
    const char* name;
    // A cast has a direction: the same line taken from its other end meets the far face first.
    Vec2 from, to;
    uint32_t mask;
    bool hitTriggers;
    const char* hit;  // null: nothing
    // Measured from the start of the line to the hit, and 0 where nothing is hit.
    float distance;
};

TEST_F(QueryTest, LinecastsHitTheNearestColliderOfTheMaskedLayers) {
    const uint32_t stoneMask = Layers::mask({"Stone"});
    const uint32_t waterMask = Layers::mask({"Water"});
    const CastCase cases[] = {
        {"the stone layer skips weed and current", {0, 0}, {10, 0}, stoneMask, true, "Stone", 5},
        {"every layer stops at the weed", {0, 0}, {10, 0}, kAllLayers, true, "Weed", 2},
        {"water from beyond the weed sees the trigger", {3.2f, 0}, {10, 0}, waterMask, true, "Current", 0.3f},
        {"triggers can be left out", {3.2f, 0}, {10, 0}, waterMask, false, nullptr, 0},
        {"too short to reach the stone", {0, 0}, {4.9f, 0}, stoneMask, true, nullptr, 0},
        {"from the far side", {10, 0}, {0, 0}, stoneMask, true, "Stone", 4},
        {"starting inside the stone", {5.5f, 0}, {10, 0}, stoneMask, true, "Stone", 0},
        {"passing above everything", {0, 2}, {10, 2}, kAllLayers, true, nullptr, 0},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A setting of the whole world, so each case writes it before its cast and none inherits
        // the value of the one before.
        Physics2D::queriesHitTriggers = c.hitTriggers;
        RaycastHit2D hit = Physics2D::Linecast(c.from, c.to, c.mask);
        if (!c.hit) {
            // The collider is looked at only when there was an unexpected hit, as a miss has no
            // collider to name.
            EXPECT_FALSE(hit) << "hit " << (hit ? hit.collider->gameObject().name() : "");
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The fraction is the distance over the full length of the line: 5 of 10 gives 0.5 for the
        // stone, and 4 of 10 gives 0.4 from the far side.
        EXPECT_NEAR(hit.fraction, c.distance / Vec2::distance(c.from, c.to), 1e-3f);
        // Also holds for a start inside the stone, where the distance is 0 and the hit point is
        // the start itself.
        EXPECT_NEAR(Vec2::distance(hit.point, c.from), c.distance, 1e-3f);
    }
}

TEST_F(QueryTest, RaycastsReportTheSurfaceNormalAndAllHitsInOrder) {
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, Layers::mask({"Stone"}));
    ASSERT_TRUE(hit);
    // The ray travels along +x and the normal of the face it meets points back at it.
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
    EXPECT_NEAR(hit.point.x, 5, 1e-4f);

    // The default mask leaves this layer out, so the first hit moves on to the trigger behind the
    // weed. Naming all layers outright brings the weed back.
    weed->setLayer(2);  // "Ignore Raycast"
    EXPECT_EQ(Physics2D::Linecast({0, 0}, {10, 0}).collider, current->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::Linecast({0, 0}, {10, 0}, kAllLayers).collider, weed->GetComponent<Collider2D>());

    // The direction is not of unit length. The hits must come sorted from near to far, whatever
    // order the world found them in.
    auto all = Physics2D::RaycastAll({0, 0}, {2, 0}, 100, kAllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name(), "Weed");
    EXPECT_EQ(all[1].collider->gameObject().name(), "Current");
    EXPECT_EQ(all[2].collider->gameObject().name(), "Stone");
}

TEST_F(QueryTest, OverlapQueriesFindCollidersByShapeAndLayer) {
    // The stone reaches up to y = 0.5, so 0.4 is inside and 0.6 is just above it.
    EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 0.4f}), stone->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 0.6f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0}, Layers::mask({"Stone"})), nullptr);

    // The circle reaches down to y = 0.4, below the top of the trigger at 0.5. The nearest corners
    // of weed and stone are about 1.12 away, beyond the radius of 0.6.
    auto near = Physics2D::OverlapCircleAll({4, 1}, 0.6f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], current->GetComponent<Collider2D>());
    // This circle spans x 2.4 to 5.6 and so cuts into all three boxes.
    EXPECT_EQ(Physics2D::OverlapCircleAll({4, 0}, 1.6f).size(), 3u);
    EXPECT_EQ(Physics2D::OverlapCircle({4, 0}, 1.6f, Layers::mask({"Stone"})),
              stone->GetComponent<Collider2D>());
    // Left switched off for the rest of the test, so the object query below has to find the
    // trigger in spite of it.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapCircle({4, 1}, 0.6f), nullptr);

    // The light's query sees every collider's object, triggers included, each once.
    stone->AddComponent<CircleCollider2D>().radius = 0.5f;
    Physics2D::syncTransforms();
    // The circle reaches from x 3.8 to 6.2, which takes in the trigger and the stone but not the
    // weed, whose right side is at 3. The stone now has two colliders and must still be listed
    // once.
    auto seen = Physics2D::overlapObjects({5, 0}, 1.2f);
    ASSERT_EQ(seen.size(), 2u);
    // The query promises no order, so both are accepted.
    EXPECT_TRUE((seen[0] == current && seen[1] == stone) || (seen[0] == stone && seen[1] == current));
    auto box = Physics2D::objectBounds(*stone);
    ASSERT_TRUE(box.has_value());
    // The bounds join all colliders of the object. The added circle spans x 5 to 6 like the box,
    // so the joined edges stay at 5 and 0.5.
    EXPECT_NEAR(box->xMin(), 5, 1e-5f);
    EXPECT_NEAR(box->yMax(), 0.5f, 1e-5f);
    EXPECT_FALSE(Physics2D::objectBounds(*make("Empty", {0, 0})).has_value());
}

struct ShapeCase {
    const char* name;
    // Adds the collider under test to the given object and returns it as its base type, so one
    // loop can check every shape.
    std::function<Collider2D&(Object&)> add;
    Vec2 scale;
    float rotation;
    // The lower left corner in world units, followed by width and height, after scale and
    // rotation.
    Rect bounds;
    Vec2 inside, outside;
    // The point asked about and the nearest point of the collider to it.
    Vec2 probe, closest;
};

TEST_F(PhysicsTest, CollidersFollowTheirTransformInBoundsClosestPointAndOverlap) {
    auto circle = [](float r, Vec2 offset) {
        // The inner lambda outlives this call, so it copies the radius and offset; references to
        // them would dangle. The explicit return type matters as well: without it the collider
        // would be returned as a copy and not as the one on the object.
        return [=](Object& o) -> Collider2D& {
            auto& c = o.AddComponent<CircleCollider2D>();
            c.radius = r;
            c.offset = offset;
            return c;
        };
    };
    auto boxOf = [](Vec2 size) {
        return [=](Object& o) -> Collider2D& {
            auto& c = o.AddComponent<BoxCollider2D>();
            c.size = size;
            return c;
        };
    };
    // An L: a 2x2 square with its top-right quarter missing.
    auto ell = [](Object& o) -> Collider2D& {
        auto& c = o.AddComponent<PolygonCollider2D>();
        // The quarter with x and y both above 0 is missing, which makes the outline concave: (0.5,
        // 0.5) lies within its bounds but outside the shape.
        c.points = {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}};
        return c;
    };
    // The box of 2 by 1 becomes 4 by 2 when scaled and 2 by 4 when turned, hence bounds from (-1,
    // -2). A circle stays round under uneven scale and takes the larger factor, here 3. In the
    // concave case (0.5, 0) and (0, 0.5) are equally near the probe; the table expects the one on
    // the edge that comes first in the outline. The mirrored case reverses the winding of the
    // outline and moves the gap to the upper left.
    const ShapeCase cases[] = {
        {"circle with offset",
         circle(1, {1, 0}),
         {1, 1},
         0,
         {0, -1, 2, 2},
         {1.9f, 0},
         {-0.1f, 0},
         {4, 0},
         {2, 0}},
        {"circle scaled by the larger axis",
         circle(1, {0, 0}),
         {1, 3},
         0,
         {-3, -3, 6, 6},
         {2.5f, 0},
         {3.1f, 0},
         {0, 5},
         {0, 3}},
        {"box scaled and turned",
         boxOf({2, 1}),
         {2, 2},
         90,
         {-1, -2, 2, 4},
         {0.9f, 1.9f},
         {1.1f, 0},
         {0, 5},
         {0, 2}},
        {"concave outline",
         ell,
         {1, 1},
         0,
         {-1, -1, 2, 2},
         {0.5f, -0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0}},
        {"mirrored outline",
         ell,
         {-1, 1},
         0,
         {-1, -1, 2, 2},
         {-0.5f, -0.5f},
         {-0.5f, 0.5f},
         {-3, -0.5f},
         {-1, -0.5f}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = make(c.name, {0, 0});
        o->transform().setLocalScale({c.scale.x, c.scale.y, 1});
        o->transform().setRotation(c.rotation);
        Collider2D& collider = c.add(*o);
        // Brings the world up to date with the new collider and its transform, since the world
        // queries below run without a step.
        Physics2D::syncTransforms();
        Rect b = collider.bounds();
        EXPECT_NEAR(b.x, c.bounds.x, 1e-4f);
        EXPECT_NEAR(b.y, c.bounds.y, 1e-4f);
        EXPECT_NEAR(b.width, c.bounds.width, 1e-4f);
        EXPECT_NEAR(b.height, c.bounds.height, 1e-4f);
        EXPECT_TRUE(collider.OverlapPoint(c.inside));
        EXPECT_FALSE(collider.OverlapPoint(c.outside));
        EXPECT_EQ(Physics2D::OverlapPoint(c.inside), &collider) << "the world agrees with the collider";
        EXPECT_EQ(Physics2D::OverlapPoint(c.outside), nullptr);
        Vec2 p = collider.ClosestPoint(c.probe);
        EXPECT_NEAR(p.x, c.closest.x, 1e-3f);
        EXPECT_NEAR(p.y, c.closest.y, 1e-3f);
        // A point inside is its own nearest point and is returned unchanged, not pushed out to the
        // border.
        EXPECT_EQ(collider.ClosestPoint(c.inside), c.inside);
        // All cases share one world and stand at the origin. A shape left behind would answer the
        // next case's queries, above all those that must find nothing.
        Object::DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, AnEdgeColliderIsSolidFromBothSides) {
    Object* bank = make("Bank", {0, 0});
    bank->AddComponent<EdgeCollider2D>().points = {{-5, 0}, {0, 0}, {5, 1}};
    Physics2D::syncTransforms();
    EXPECT_TRUE(Physics2D::Linecast({-2, 1}, {-2, -1}));
    EXPECT_TRUE(Physics2D::Linecast({-2, -1}, {-2, 1}));
    // The second segment climbs from (0, 0) to (5, 1), so at x = 2.5 the line is met at y = 0.5.
    EXPECT_NEAR(Physics2D::Linecast({2.5f, 3}, {2.5f, -3}).point.y, 0.5f, 1e-4f);
    // An edge has no inside, so a point 0.1 above the line does not overlap it.
    EXPECT_FALSE(bank->GetComponent<Collider2D>()->OverlapPoint({-2, 0.1f}));
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// The grid of circle tests answers what a circle query at each point answers, also after the
// colliders it saw move, go or change shape (it keeps its last answer while they stay put).
TEST_F(QueryTest, CircleGridAgreesWithCircleQueriesAtEveryPointAsCollidersChange) {
    Object* bank = make("Bank", {0, -3});
    bank->AddComponent<EdgeCollider2D>().points = {{-6, 0}, {-1, 1.3f}, {2, -0.4f}, {7, 2}};
    Object* rock = make("Rock", {-2, 2});
    rock->AddComponent<CircleCollider2D>().radius = 0.8f;
    rock->transform().setLocalRotation(30);
    Object* fish = ball("Fish", {3, 2});
    Physics2D::syncTransforms();
    // 36 by 24 cells of 0.5 cover x -8 to 10 and y -6 to 6, which holds every collider of the test
    // with open space around it.
    const Vec2 origin{-8, -6};
    const float cell = 0.5f, radius = 0.35f;
    const int columns = 36, rows = 24;
    // Leaves out triggers and whatever hangs on a body. The fish is therefore present in the world
    // but must not mark a cell.
    auto solid = [](const Collider2D& c) { return !c.isTrigger && !c.attachedRigidbody(); };
    auto expectAgreement = [&](const char* when) {
        SCOPED_TRACE(when);
        auto grid = Physics2D::overlapCircleGrid(origin, cell, columns, rows, radius, solid);
        ASSERT_EQ(grid.size(), size_t(columns * rows));
        int hits = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                // Cells are tested at their centres, the first at (-7.75, -5.75), and stored row
                // by row from the lower left. The same formula and index must be used here, or the
                // comparison would be between different points.
                Vec2 p{origin.x + (float(x) + 0.5f) * cell, origin.y + (float(y) + 0.5f) * cell};
                bool any = false;
                for (Collider2D* c : Physics2D::OverlapCircleAll(p, radius)) any = any || solid(*c);
                EXPECT_EQ(grid[size_t(y * columns + x)] != 0, any) << "at " << p.x << "," << p.y;
                hits += any;
            }
        // Two empty answers would agree as well, so at least one cell has to be solid.
        EXPECT_GT(hits, 0);
    };
    expectAgreement("as built");
    // Nothing changed since the last call, so this checks the answer that was kept.
    expectAgreement("asked again");
    rock->transform().setPosition(Vec2{1, 0});
    Physics2D::syncTransforms();
    expectAgreement("the rock moved");
    // The rock grows where it stands: a kept answer that watched positions alone would miss it.
    rock->GetComponent<CircleCollider2D>()->radius = 1.6f;
    Physics2D::syncTransforms();
    expectAgreement("the rock grew");
    stone->SetActive(false);
    // The weed stays in place and keeps its shape; only the filter's verdict on it changes.
    weed->GetComponent<BoxCollider2D>()->isTrigger = true;
    Physics2D::syncTransforms();
    expectAgreement("the stone went and the weed became a trigger");
    // The fish never counted as solid, yet it was among the colliders near the grid. Asking again
    // without a sync checks that a kept answer copes with one that is gone.
    Object::DestroyImmediate(fish);
    expectAgreement("the fish went");
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// The world box is kept between reads; every change of a field or of a transform up the chain
// must still show in the next read.
TEST_F(QueryTest, BoundsFollowEveryFieldAndTransformChange) {
    Object* parent = make("Parent", {0, 0});
    Object* child = make("Child", {1, 0}, &parent->transform());
    auto& box = child->AddComponent<BoxCollider2D>();
    box.size = {2, 1};
    struct Step {
        const char* what;
        std::function<void()> change;
        Rect expected;
    };
    // The changes add up, so the order of the steps matters. In the last one the child sits at
    // (10, 1) and its offset of (0, 1) turns to (-1, 0), which puts the centre at (9, 1); the 4 by
    // 2 box lies on its side as 2 by 4, giving the corner (8, -1).
    const Step steps[] = {
        {"as made", [] {}, {0, -0.5f, 2, 1}},
        {"the size changes",
         [&] {
             box.size = {4, 2};
         },
         {-1, -1, 4, 2}},
        {"the offset changes",
         [&] {
             box.offset = {0, 1};
         },
         {-1, 0, 4, 2}},
        {"the parent moves",
         [&] {
             parent->transform().setPosition(Vec2{10, 0});
         },
         {9, 0, 4, 2}},
        {"the parent turns", [&] { parent->transform().setLocalRotation(90); }, {8, -1, 2, 4}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // The first read has to notice the change without a sync call or a step, and the second
        // has to return the same box from what was kept.
        for (int read = 0; read < 2; ++read) {
            Rect b = box.bounds();
            EXPECT_NEAR(b.x, step.expected.x, 1e-4f);
            EXPECT_NEAR(b.y, step.expected.y, 1e-4f);
            EXPECT_NEAR(b.width, step.expected.width, 1e-4f);
            EXPECT_NEAR(b.height, step.expected.height, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace physics_test
