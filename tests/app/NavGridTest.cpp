// The autopilot's grid: paths go around obstacles and report unreachable goals.

#include <gtest/gtest.h>

#include "app/NavGrid.hpp"

using engine::Rect;
using engine::Vec2;

namespace {

TEST(NavGrid, PathGoesAroundAWall) {
    app::NavGrid grid;
    // A wall at x in [4, 5] from y = -10 up to y = 6, leaving a gap above it.
    grid.build(Rect{-10, -10, 20, 20}, 0.5f, [](Vec2 p) { return p.x > 4 && p.x < 5 && p.y < 6; });
    auto path = grid.findPath({0, 0}, {9, 0});
    ASSERT_TRUE(path);
    Vec2 prev{0, 0};
    bool wentOver = false;
    for (Vec2 p : *path) {
        EXPECT_TRUE(grid.clearLine(prev, p)) << "segment crosses the wall at " << p.x << "," << p.y;
        wentOver = wentOver || p.y >= 6;
        prev = p;
    }
    EXPECT_TRUE(wentOver);
    EXPECT_EQ(path->back(), (Vec2{9, 0}));
}

TEST(NavGrid, StraightLineNeedsNoCorners) {
    app::NavGrid grid;
    grid.build(Rect{-5, -5, 10, 10}, 0.5f, [](Vec2) { return false; });
    auto path = grid.findPath({-4, -4}, {4, 4});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->size(), 1u);
}

TEST(NavGrid, AnEnclosedGoalIsUnreachable) {
    app::NavGrid grid;
    // A closed ring around the goal.
    grid.build(Rect{-5, -5, 10, 10}, 0.5f, [](Vec2 p) {
        float r = p.length();
        return r > 2 && r < 3;
    });
    EXPECT_FALSE(grid.findPath({-4.5f, -4.5f}, {0, 0}));
}

}  // namespace

namespace {

// Two open quarters that touch only at a corner: the search never cuts a corner, so they are
// apart; reachability without a search says the same as the search, over a table of ends.
TEST(NavGrid, ReachabilityAgreesWithTheSearchAndCornersDoNotJoin) {
    app::NavGrid grid;
    auto quarters = [](Vec2 p) { return (p.x < 0) != (p.y < 0); };
    grid.build(Rect{-5, -5, 10, 10}, 0.5f, quarters);
    struct Case {
        Vec2 from, to;
        bool reachable;
    };
    const Case cases[] = {
        {{-4, -4}, {-0.2f, -0.2f}, true},      {{-4, -4}, {4, 4}, false},
        {{4, 4}, {0.3f, 4.5f}, true},          {{-4, -4}, {-3, 3.9f}, false},
        {{4.2f, 0.2f}, {-0.2f, -4.2f}, false}, {{-4.9f, -4.9f}, {-4.9f, -4.9f}, true},
    };
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
            EXPECT_EQ(grid.reachable(c.from, c.to), c.reachable);
            EXPECT_EQ(grid.findPath(c.from, c.to).has_value(), c.reachable);
        }
    // A larger grid with the quarters joined: the same searcher finds its way across.
    grid.build(Rect{-8, -8, 16, 16}, 0.5f, [](Vec2 p) { return (p.x < 0) != (p.y < 0) && p.length() > 2; });
    EXPECT_TRUE(grid.reachable({-4, -4}, {4, 4}));
    auto path = grid.findPath({-4, -4}, {4, 4});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->back(), (Vec2{4, 4}));
}

}  // namespace
