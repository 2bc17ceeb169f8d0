#pragma once
// Immediate-mode buttons for development windows: a behaviour calls
// DebugGui::button every frame it wants the button; it is drawn over every
// canvas that frame and answers true once for a click made on it.

#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/ui/Ui.hpp"

namespace engine::ui {

struct DrawContext;

class DebugGui {
public:
    /// Off by default, so development windows cost nothing in a release run.
    static inline bool enabled = false;

    /// A button at a frame-pixel rect (origin top-left, y down), drawn this frame; true when a
    /// pointer went down and up inside it since the last frame was drawn.
    static bool button(Rect frameRect, std::string_view label);
    /// A line of text at a frame-pixel rect, drawn this frame.
    static void label(Rect frameRect, std::string_view text);

    /// Pointer input from the UI system.
    static void pointer(int pointerId, Vec2 framePoint, PointerPhase phase);
    /// Draws this frame's buttons and labels and starts the next frame.
    static void draw(DrawContext& ctx);
    static void reset();
};

}  // namespace engine::ui
