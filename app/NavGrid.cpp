/*
 * Turns a rectangle of the world into cells that are free or blocked and finds ways between points
 * on it. build must come first: it samples the cells and then labels the connected free regions.
 * Queries map world points to cells and move a blocked end to a free cell nearby. findPath
 * compares the region labels, searches with A*, and thins the cells to waypoints by line of sight.
 */
#include "app/NavGrid.hpp"

#include <algorithm>
#include <cmath>
#include <queue>

namespace app {

using engine::Vec2;

// Rounds up, so the last column may reach past the area: width 10.2 at cell 0.5 gives 20.4, hence
// 21. At least one column remains even for zero width, so a grid is empty() only before build.
int NavGrid::columnsFor(const engine::Rect& area, float cell) {
    return std::max(1, static_cast<int>(std::ceil(area.width / cell)));
}

int NavGrid::rowsFor(const engine::Rect& area, float cell) {
    return std::max(1, static_cast<int>(std::ceil(area.height / cell)));
}

void NavGrid::build(const engine::Rect& area, float cell, const std::function<bool(Vec2)>& blocked) {
    build(area, cell, {}, blocked);
}

void NavGrid::build(const engine::Rect& area, float cell, const std::vector<uint8_t>& solid,
                    const std::function<bool(Vec2)>& blocked) {
    area_ = area;
    cell_ = cell;
    cols_ = columnsFor(area, cell);
    rows_ = rowsFor(area, cell);
    blocked_.assign(static_cast<size_t>(cols_ * rows_), 0);
    // A list of any other length is ignored as a whole, including the empty one the shorter
    // overload passes; then `blocked` decides every cell.
    bool known = solid.size() == blocked_.size();
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < cols_; ++x) {
            auto i = static_cast<size_t>(index(x, y));
            blocked_[i] = (known && solid[i]) || blocked(centre(x, y)) ? 1 : 0;
        }
    // Must follow the loop, since the labels are drawn from the finished blocked_.
    labelRegions();
}

void NavGrid::labelRegions() {
    // Diagonal steps need both side cells free, so the regions the search can cross are the
    // four-neighbour ones.
    region_.assign(blocked_.size(), -1);
    std::vector<int> stack;
    int next = 0;
    for (int start = 0; start < cols_ * rows_; ++start) {
        if (blocked_[static_cast<size_t>(start)] || region_[static_cast<size_t>(start)] >= 0) continue;
        // Cells are labelled when pushed, not when popped, so none enters the stack twice. Blocked
        // cells keep -1.
        region_[static_cast<size_t>(start)] = next;
        stack.push_back(start);
        while (!stack.empty()) {
            int cur = stack.back();
            stack.pop_back();
            int cx = cur % cols_, cy = cur / cols_;
            auto visit = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return;
                auto i = static_cast<size_t>(index(x, y));
                if (blocked_[i] || region_[i] >= 0) return;
                region_[i] = next;
                stack.push_back(static_cast<int>(i));
            };
            visit(cx - 1, cy);
            visit(cx + 1, cy);
            visit(cx, cy - 1);
            visit(cx, cy + 1);
        }
        ++next;
    }
}

Vec2 NavGrid::centre(int cx, int cy) const {
    return {area_.x + (static_cast<float>(cx) + 0.5f) * cell_,
            area_.y + (static_cast<float>(cy) + 0.5f) * cell_};
}

// Returns whether the point lies on the grid, but clamps the cell in either case. blockedAt needs
// the answer; reachable and findPath ignore it and go on from the edge cell.
bool NavGrid::cellOf(Vec2 p, int& cx, int& cy) const {
    // floor, not a plain cast: -0.3 must become -1 and count as outside, where a cast would give
    // column 0.
    cx = static_cast<int>(std::floor((p.x - area_.x) / cell_));
    cy = static_cast<int>(std::floor((p.y - area_.y) / cell_));
    bool inside = cx >= 0 && cy >= 0 && cx < cols_ && cy < rows_;
    cx = std::clamp(cx, 0, cols_ - 1);
    cy = std::clamp(cy, 0, rows_ - 1);
    return inside;
}

bool NavGrid::blockedAt(Vec2 world) const {
    // A grid not built yet blocks nothing, while everything outside a built one is blocked.
    if (empty()) return false;
    int cx, cy;
    if (!cellOf(world, cx, cy)) return true;
    return blocked_[static_cast<size_t>(index(cx, cy))] != 0;
}

// Looks through square rings of growing radius and takes the first free cell in scan order, so a
// corner at (-1, -1) wins over (0, -1). The rings cover the whole grid; false means no cell is
// free, and cx and cy are then unchanged.
bool NavGrid::nearestFree(int& cx, int& cy) const {
    if (!blocked_[static_cast<size_t>(index(cx, cy))]) return true;
    for (int r = 1; r < std::max(cols_, rows_); ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= cols_ || y >= rows_) continue;
                if (!blocked_[static_cast<size_t>(index(x, y))]) {
                    cx = x;
                    cy = y;
                    return true;
                }
            }
    return false;
}

bool NavGrid::clearLine(Vec2 a, Vec2 b) const {
    float len = Vec2::distance(a, b);
    // Samples about every half cell, both ends included: length 2 with cell 0.5 gives 8 steps and
    // nine points.
    int steps = std::max(1, static_cast<int>(len / (cell_ * 0.5f)));
    for (int i = 0; i <= steps; ++i)
        if (blockedAt(Vec2::lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)))) return false;
    return true;
}

bool NavGrid::reachable(Vec2 from, Vec2 to) const {
    if (empty()) return true;
    int sx, sy, gx, gy;
    cellOf(from, sx, sy);
    cellOf(to, gx, gy);
    // The ends are moved just as in findPath, so both judge the same two cells.
    if (!nearestFree(sx, sy) || !nearestFree(gx, gy)) return false;
    return region_[static_cast<size_t>(index(sx, sy))] == region_[static_cast<size_t>(index(gx, gy))];
}

std::optional<std::vector<Vec2>> NavGrid::findPath(Vec2 from, Vec2 to) const {
    if (empty()) return std::vector<Vec2>{to};
    int sx, sy, gx, gy;
    cellOf(from, sx, sy);
    cellOf(to, gx, gy);
    if (!nearestFree(sx, sy) || !nearestFree(gx, gy)) return std::nullopt;

    int start = index(sx, sy), goal = index(gx, gy);
    if (start != goal && region_.size() == blocked_.size() &&
        region_[static_cast<size_t>(start)] != region_[static_cast<size_t>(goal)])
        return std::nullopt;

    const auto n = static_cast<size_t>(cols_ * rows_);
    // The scratch arrays are rebuilt only when the cell count changes. They are written although
    // the method is const, so one grid must not run two searches at the same time.
    if (stamp_.size() != n) {
        cost_.assign(n, 1e30f);
        parent_.assign(n, -1);
        stamp_.assign(n, 0);
        search_ = 0;
    }
    // Stamp 0 means never touched. When the counter wraps round to it, old stamps could match new
    // searches, so they are all cleared.
    if (++search_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        search_ = 1;
    }
    const uint32_t stamp = search_;
    // Resets a cell the first time this search meets it, so a short search does not pay for
    // clearing the whole grid.
    auto touch = [&](size_t i) {
        if (stamp_[i] != stamp) {
            stamp_[i] = stamp;
            cost_[i] = 1e30f;
            parent_[i] = -1;
        }
    };
    auto cost = [&](int i) -> float& {
        touch(static_cast<size_t>(i));
        return cost_[static_cast<size_t>(i)];
    };
    auto parent = [&](int i) -> int& {
        touch(static_cast<size_t>(i));
        return parent_[static_cast<size_t>(i)];
    };
    using Entry = std::pair<float, int>;
    // std::greater puts the lowest estimated total on top; by default the queue would give the
    // highest.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto h = [&](int x, int y) { return std::hypot(static_cast<float>(x - gx), static_cast<float>(y - gy)); };
    cost(start) = 0;
    open.push({h(sx, sy), start});
    while (!open.empty()) {
        auto [f, cur] = open.top();
        open.pop();
        if (cur == goal) break;
        int cx = cur % cols_, cy = cur / cols_;
        // A cell reached again more cheaply was already expanded from there: nothing to improve.
        if (f > cost(cur) + h(cx, cy)) continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= cols_ || y >= rows_) continue;
                int ni = index(x, y);
                if (blocked_[static_cast<size_t>(ni)]) continue;
                // No corner cutting past a blocked cell.
                if (dx && dy &&
                    (blocked_[static_cast<size_t>(index(cx + dx, cy))] ||
                     blocked_[static_cast<size_t>(index(cx, cy + dy))]))
                    continue;
                float c = cost(cur) + (dx && dy ? 1.4142f : 1.0f);
                if (c < cost(ni)) {
                    cost(ni) = c;
                    parent(ni) = cur;
                    open.push({c + h(x, y), ni});
                }
            }
    }
    // A goal without a parent was never reached. When start and goal are the same cell it has none
    // either, which is no failure.
    if (start != goal && parent(goal) < 0) return std::nullopt;
    std::vector<Vec2> cells;
    for (int i = goal; i != -1 && i != start; i = parent(i)) cells.push_back(centre(i % cols_, i / cols_));
    std::reverse(cells.begin(), cells.end());
    // The exact target follows the goal cell's centre, because that cell may have been moved off
    // an obstacle.
    cells.push_back(to);
    // Keep only the corners the fish cannot see past.
    std::vector<Vec2> path;
    Vec2 anchor = from;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Drops a point while the next one is visible from the last kept. For cells A, B, C and
        // the target, if `from` sees C but not the target, C and the target stay. The last point
        // is always kept.
        if (i + 1 < cells.size() && clearLine(anchor, cells[i + 1])) continue;
        path.push_back(cells[i]);
        anchor = cells[i];
    }
    if (path.empty()) path.push_back(to);
    return path;
}

}  // namespace app
