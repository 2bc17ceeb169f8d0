#pragma once
// A walkable grid over a rectangle of the world, for the autopilot: a cell is
// blocked when a solid obstacle lies within the swimmer's radius of its centre.
// Paths are searched with A* over the eight neighbours.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"

namespace app {

class NavGrid {
public:
    /// Samples `blocked` at every cell centre of `area` (world units), `cell` apart.
    void build(const engine::Rect& area, float cell, const std::function<bool(engine::Vec2)>& blocked);
    /// The same, with what is known by cell: `solid` (row by row, as many as the grid has cells)
    /// blocks a cell at once, `blocked` is asked for the others.
    void build(const engine::Rect& area, float cell, const std::vector<uint8_t>& solid,
               const std::function<bool(engine::Vec2)>& blocked);
    /// Columns and rows `build` gives `area` at `cell`.
    static int columnsFor(const engine::Rect& area, float cell);
    static int rowsFor(const engine::Rect& area, float cell);
    bool empty() const { return cols_ == 0; }
    const engine::Rect& area() const { return area_; }

    bool blockedAt(engine::Vec2 world) const;
    /// Waypoints from `from` to `to` (world units), smoothed by line-of-sight; none when unreachable.
    std::optional<std::vector<engine::Vec2>> findPath(engine::Vec2 from, engine::Vec2 to) const;
    /// Whether findPath finds a way, without searching for it.
    bool reachable(engine::Vec2 from, engine::Vec2 to) const;
    /// Whether the straight segment crosses no blocked cell.
    bool clearLine(engine::Vec2 a, engine::Vec2 b) const;

private:
    int index(int cx, int cy) const { return cy * cols_ + cx; }
    bool cellOf(engine::Vec2 p, int& cx, int& cy) const;
    engine::Vec2 centre(int cx, int cy) const;
    /// The nearest free cell to a blocked one (a goal inside an obstacle, a start pressed into a bank).
    bool nearestFree(int& cx, int& cy) const;
    /// Labels each free cell with its connected region, so a search for a cell in another
    /// region ends before it starts.
    void labelRegions();

    engine::Rect area_;
    float cell_ = 0.5f;
    int cols_ = 0, rows_ = 0;
    std::vector<uint8_t> blocked_;
    std::vector<int> region_;
    // Search scratch kept between searches; a cell's entries count only when its stamp is the
    // search's own.
    mutable std::vector<float> cost_;
    mutable std::vector<int> parent_;
    mutable std::vector<uint32_t> stamp_;
    mutable uint32_t search_ = 0;
};

}  // namespace app
