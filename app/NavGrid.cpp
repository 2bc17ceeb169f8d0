#include "app/NavGrid.hpp"

#include <algorithm>
#include <cmath>
#include <queue>

namespace app {

using engine::Vec2;

void NavGrid::build(const engine::Rect& area, float cell, const std::function<bool(Vec2)>& blocked) {
    area_ = area;
    cell_ = cell;
    cols_ = std::max(1, static_cast<int>(std::ceil(area.width / cell)));
    rows_ = std::max(1, static_cast<int>(std::ceil(area.height / cell)));
    blocked_.assign(static_cast<size_t>(cols_ * rows_), 0);
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < cols_; ++x)
            blocked_[static_cast<size_t>(index(x, y))] = blocked(centre(x, y)) ? 1 : 0;
}

Vec2 NavGrid::centre(int cx, int cy) const {
    return {area_.x + (static_cast<float>(cx) + 0.5f) * cell_,
            area_.y + (static_cast<float>(cy) + 0.5f) * cell_};
}

bool NavGrid::cellOf(Vec2 p, int& cx, int& cy) const {
    cx = static_cast<int>(std::floor((p.x - area_.x) / cell_));
    cy = static_cast<int>(std::floor((p.y - area_.y) / cell_));
    bool inside = cx >= 0 && cy >= 0 && cx < cols_ && cy < rows_;
    cx = std::clamp(cx, 0, cols_ - 1);
    cy = std::clamp(cy, 0, rows_ - 1);
    return inside;
}

bool NavGrid::blockedAt(Vec2 world) const {
    if (empty()) return false;
    int cx, cy;
    if (!cellOf(world, cx, cy)) return true;
    return blocked_[static_cast<size_t>(index(cx, cy))] != 0;
}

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
    int steps = std::max(1, static_cast<int>(len / (cell_ * 0.5f)));
    for (int i = 0; i <= steps; ++i)
        if (blockedAt(Vec2::lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)))) return false;
    return true;
}

std::optional<std::vector<Vec2>> NavGrid::findPath(Vec2 from, Vec2 to) const {
    if (empty()) return std::vector<Vec2>{to};
    int sx, sy, gx, gy;
    cellOf(from, sx, sy);
    cellOf(to, gx, gy);
    if (!nearestFree(sx, sy) || !nearestFree(gx, gy)) return std::nullopt;

    const int n = cols_ * rows_;
    std::vector<float> cost(static_cast<size_t>(n), 1e30f);
    std::vector<int> parent(static_cast<size_t>(n), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto h = [&](int x, int y) { return std::hypot(static_cast<float>(x - gx), static_cast<float>(y - gy)); };
    int start = index(sx, sy), goal = index(gx, gy);
    cost[static_cast<size_t>(start)] = 0;
    open.push({h(sx, sy), start});
    while (!open.empty()) {
        auto [f, cur] = open.top();
        open.pop();
        if (cur == goal) break;
        int cx = cur % cols_, cy = cur / cols_;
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
                float c = cost[static_cast<size_t>(cur)] + (dx && dy ? 1.4142f : 1.0f);
                if (c < cost[static_cast<size_t>(ni)]) {
                    cost[static_cast<size_t>(ni)] = c;
                    parent[static_cast<size_t>(ni)] = cur;
                    open.push({c + h(x, y), ni});
                }
            }
    }
    if (start != goal && parent[static_cast<size_t>(goal)] < 0) return std::nullopt;
    std::vector<Vec2> cells;
    for (int i = goal; i != -1 && i != start; i = parent[static_cast<size_t>(i)])
        cells.push_back(centre(i % cols_, i / cols_));
    std::reverse(cells.begin(), cells.end());
    cells.push_back(to);
    // Keep only the corners the fish cannot see past.
    std::vector<Vec2> path;
    Vec2 anchor = from;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i + 1 < cells.size() && clearLine(anchor, cells[i + 1])) continue;
        path.push_back(cells[i]);
        anchor = cells[i];
    }
    if (path.empty()) path.push_back(to);
    return path;
}

}  // namespace app
