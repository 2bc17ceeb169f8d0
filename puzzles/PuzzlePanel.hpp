#pragma once
// Steps every puzzle panel shares: its pictures fading in and out on real time, its touch
// objects, and the hand-over of a win to the puzzle spot that opened it.

#include <vector>

#include "engine/core/Object.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Sprite;
namespace ui {
class Graphic;
class Image;
}  // namespace ui
}  // namespace engine

namespace puzzle_panel {

/// Seconds the panels' pictures take to fade in or out (real time).
inline constexpr float kFadeSeconds = 1;

/// Opacity of an image or text to `alpha` over `seconds` of real time; a running fade of the same
/// graphic is killed first, so two fades never fight over one colour.
engine::Tween fade(engine::ui::Graphic& graphic, float alpha, float seconds);
/// The image of each direct child turns white at opacity 0 and fades to 1.
void fadeChildrenIn(engine::Object& panel, float seconds = kFadeSeconds);
/// The image of each direct child fades to opacity 0.
void fadeChildrenOut(engine::Object& panel, float seconds = kFadeSeconds);
/// Pushes the Interact touch scheme and registers the panel's selectable objects.
void takeTouch(const std::vector<engine::Handle<engine::Object>>& objects);
/// Deactivates the panel, gives the touch back and reports the win to the spot's PuzzleController.
void finish(engine::Object& panel, engine::Object* puzzleController);

/// The image on an object, or null.
engine::ui::Image* imageOf(engine::Object* object);
/// Moves the marker onto a target: position, scale and rotation.
void placeOn(engine::Object* marker, const engine::Object* target);

}  // namespace puzzle_panel
