#pragma once
// The UI system: lays out and draws every screen canvas over the world, and
// routes pointer input to the top-most raycast target.
//
// Spaces: frame pixels are the renderer's frame, origin top-left, y down (what
// Renderer::windowToFrame gives for a mouse position). UI world space is the
// same pixels with the origin at the bottom-left and y up; Transform positions
// of UI objects are in it.

#include "engine/core/Math.hpp"

union SDL_Event;

namespace engine::ui {

class Graphic;
class Button;

enum class PointerPhase { Down, Move, Up, Cancel };

/// The id pointerEvent and handleEvent use for the mouse; fingers use their index from 0.
inline constexpr int kMousePointer = -1;

/// Delivers pointer input at a frame-pixel point; true when a raycast target is under it.
/// A Down and an Up over the same interactable button click it.
bool pointerEvent(int pointerId, Vec2 framePoint, PointerPhase phase);
/// Mouse button/motion and touch-finger SDL events as pointer input; true when a raycast target took it.
bool handleEvent(const SDL_Event& event);
/// The top-most graphic with raycastTarget under a frame-pixel point (canvas groups that block
/// raycasts included), or null.
Graphic* raycast(Vec2 framePoint);

/// Frame size in pixels the canvases scale to: the renderer's frame, 1920x1080 without one.
Vec2 screenSize();
/// Fixes the screen size (tests without a renderer); zero follows the renderer again.
void setScreenSize(Vec2 size);
/// The one window-to-frame mapping every pointer consumer uses (the UI's buttons, the game's
/// mouse and finger input, scripted mouse input): a mouse position in window pixels (top-left,
/// as SDL reports it) in frame pixels, through the window's scaling and letterbox.
Vec2 windowToFrame(Vec2 windowPoint);
/// A finger position (0..1 across the window, as SDL reports it) in frame pixels.
Vec2 fingerToFrame(Vec2 normalizedPoint);
/// Where a frame pixel is in the window (identity without a window).
Vec2 frameToWindow(Vec2 framePoint);
/// Frame pixels (y down) to UI world space (y up) and back.
Vec2 frameToWorld(Vec2 framePoint);
Vec2 worldToFrame(Vec2 worldPoint);

/// Lays out every canvas and draws them, then the debug buttons, into the renderer's current target.
void drawCanvases();
/// Places every rect transform of the active canvases now (drawing and pointer input do it first).
void layoutCanvases();
/// Adds the Render hook (priority 100, after the world cameras) that calls drawCanvases.
void install();
/// Forgets pointer state, debug buttons and the screen-size override (between tests).
void reset();

namespace detail {
bool isPressed(const Button& button);
bool isHovered(const Button& button);
}  // namespace detail

}  // namespace engine::ui
