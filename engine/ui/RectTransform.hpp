#pragma once
// Places a UI object inside its parent's rect: anchors (0..1 of the parent
// rect), an anchored position of the pivot, a size delta and a pivot. It
// drives the object's Transform local position; scale and rotation stay the
// Transform's. Canvas units are screen pixels at scale factor 1, y up.

#include <array>

#include "engine/core/Component.hpp"

namespace engine::ui {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent rect, (0, 0) bottom-left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;     ///< pivot relative to the anchors' reference point, canvas units
    Vec2 sizeDelta{100, 100};  ///< size beyond the anchors' span, canvas units
    Vec2 pivot{0.5f, 0.5f};    ///< 0..1 of the own rect

    /// The rect in its own local space (origin at the pivot, y up), canvas units.
    Rect rect() const;
    /// Lays itself out at once, so behaviours that read positions in Start see real ones.
    void Awake() override { apply(); }
    /// Writes the fields into the Transform's local position now, ancestors first (drawing and hit
    /// tests do it anyway). A local position that code changed since the last write moves
    /// anchoredPosition along.
    void apply();
    void setAnchoredPosition(Vec2 position);
    void setSizeDelta(Vec2 size);
    /// Sets sizeDelta so that rect() gets this size, canvas units.
    void setSize(Vec2 size);
    /// Corners in world space (screen pixels, y up, for a screen canvas): bottom-left, top-left, top-right,
    /// bottom-right.
    std::array<Vec2, 4> worldCorners() const;
    /// Whether a world point (screen pixels, y up) lies inside the rect, rotation and scale included.
    bool containsWorldPoint(Vec2 world) const;
    /// The rect the anchors refer to, in the parent's local space.
    Rect parentRect() const;
    /// apply() without placing the ancestors first (the layout pass goes top-down anyway).
    void applySelf();

private:
    bool applied_ = false;
    Vec2 lastWritten_;
};

/// The rect of an object's UI space in its own local coordinates: its RectTransform's, a root
/// canvas's, or an empty rect at the origin for a plain object.
Rect localRectOf(const Object& object);

}  // namespace engine::ui
