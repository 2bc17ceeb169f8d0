#pragma once
// The process's one 2D physics world (Box2D underneath; 1 unit = 1 metre) and
// its queries. The frame hook steps it once per fixed step; contact reports
// reach components after the step, never from inside it.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Collider2D;
class Object;

/// Every layer.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
/// Every layer but "Ignore Raycast" (layer 2): what casts and overlaps see unless told otherwise.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

/// The result of a ray or line cast; false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// World units.
    Vec2 point{};
    /// Unit surface normal at the hit, pointing back towards the ray's origin side.
    Vec2 normal{};
    /// World units from the origin to the hit.
    float distance = 0;
    /// 0..1 along the cast (0 when the cast starts inside the collider).
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
};

struct Physics2D {
    /// World units per second squared; each body scales it by its gravityScale (0 by default).
    static Vec2 gravity();
    static void setGravity(Vec2 g);
    /// Whether casts and overlap queries see trigger colliders (on by default).
    static inline bool queriesHitTriggers = true;
    /// Whether a cast starting inside a collider hits it at distance 0 (on by default).
    static inline bool queriesStartInColliders = true;
    static inline int velocityIterations = 8;
    static inline int positionIterations = 3;

    /// One step of `seconds` of simulated time: transforms moved by code teleport their bodies,
    /// effectors push, the world steps, moving bodies write their transforms, contacts are reported.
    static void simulate(float seconds);
    /// Teleports bodies whose transform was moved by code and refits changed colliders now,
    /// so queries made before the next step see them.
    static void syncTransforms();

    /// The closest collider on a ray from origin (world units) along direction for distance units.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                uint32_t layerMask = kDefaultRaycastLayers);
    /// Every collider on the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                                uint32_t layerMask = kDefaultRaycastLayers);
    /// The closest collider on the segment from `from` to `to` (world units).
    static RaycastHit2D Linecast(Vec2 from, Vec2 to, uint32_t layerMask = kDefaultRaycastLayers);
    /// A collider touching the circle (centre and radius in world units), or null.
    static Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius,
                                                     uint32_t layerMask = kDefaultRaycastLayers);
    /// A collider containing the world point, or null.
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kDefaultRaycastLayers);

    /// A grid of circle overlap tests: for each point origin + (column + ½, row + ½) × cell, row by
    /// row, whether a collider that `accept` takes touches the circle of `radius` there. The same
    /// answers as OverlapCircleAll at every point, for one walk over the colliders; the last
    /// grid is kept and given again while the colliders it saw stay where they were.
    static std::vector<uint8_t> overlapCircleGrid(Vec2 origin, float cell, int columns, int rows,
                                                  float radius,
                                                  const std::function<bool(const Collider2D&)>& accept,
                                                  uint32_t layerMask = kDefaultRaycastLayers);

    /// Objects with a collider (triggers included, any layer) touching the circle, each once.
    static std::vector<Handle<Object>> overlapObjects(Vec2 centre, float radius);
    /// The world box around an object's enabled colliders; none when it has no collider.
    static std::optional<Rect> objectBounds(const Object& object);

    /// Stops colliders of layers a and b from touching each other (new contacts only).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Number of bodies in the world (static collider bodies included).
    static int bodyCount();
    /// Drops the world and every body and contact; live components rebuild theirs in a new world.
    static void reset();
};

}  // namespace engine
