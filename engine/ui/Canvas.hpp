#pragma once
// A screen-space canvas: the root of a UI tree, drawn over the world. Its
// object is placed at the screen centre and scaled by the scale factor, so
// UI world space is screen pixels (origin bottom-left, y up) and canvas units
// are pixels of the 1920x1080 reference resolution.

#include "engine/core/Component.hpp"

namespace engine::ui {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    int sortingOrder = 0;  ///< higher draws later (on top)
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;   ///< 0 follows the width, 1 the height, between blends them
    float constantScaleFactor = 1;  ///< the scale factor in ConstantPixelSize mode

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// Size in canvas units (the screen size divided by the scale factor).
    Vec2 size() const;
    /// The canvas rect in its local space (centred on the object), canvas units.
    Rect rect() const;
    /// Not below another canvas; only root canvases draw and place themselves.
    bool isRootCanvas() const;
    /// Places and scales the object for the current screen size.
    void apply() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
};

/// Root-level screen canvases that are active and enabled, in draw order
/// (sorting order, then hierarchy order).
std::vector<Canvas*> canvasesInDrawOrder();

}  // namespace engine::ui
