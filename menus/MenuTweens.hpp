#pragma once
// Tweens and look-ups the menu pieces share. Menus keep working while the game
// is paused (time scale 0), so every tween here runs on real time, and each is
// linked to its target so a destroyed menu object simply stops being animated.

#include <vector>

#include "engine/core/Object.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class SpriteRenderer;
namespace ui {
class Graphic;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace menu_tweens {

/// Opacity of an image or text to `alpha` over `seconds` (real time); a running fade of the
/// same graphic is killed first, so two fades never fight over one colour.
engine::Tween fade(engine::ui::Graphic& graphic, float alpha, float seconds);
engine::Tween fade(engine::SpriteRenderer& sprite, float alpha, float seconds);
/// The graphic turns opaque white at once, then fades to `alpha` (the menus' flash).
engine::Tween flash(engine::ui::Graphic& graphic, float alpha, float seconds);
/// Kills the fades of a graphic or sprite without completing them.
void killFades(const void* graphicOrSprite);

/// World height (screen pixels on a screen canvas) to `y`; `snap` rounds every step to whole pixels.
engine::Tween moveY(engine::Object& object, float y, float seconds, bool snap = false);
/// World x to `x`; not killed by other moves (pages slide in sequences).
engine::Tween moveX(engine::Object& object, float x, float seconds);
/// World position to `end`.
engine::Tween move(engine::Object& object, engine::Vec3 end, float seconds);
/// Uniform local scale to `s` (z included).
engine::Tween scaleTo(engine::Object& object, float s, float seconds);

/// The image on an object, or null.
engine::ui::Image* imageOf(const engine::Object* object);
/// The item mark: the image of an item's first child, or null.
engine::ui::Image* markOf(const engine::Object* item);
/// The text of an object's first child, or null.
engine::ui::Text* firstChildText(const engine::Object* object);
/// A sibling of `self` by name (a root of its scene when it has no parent), inactive ones included.
engine::Object* sibling(const engine::Object& self, const char* name);

/// The children "Item1", "Item2", ... of `parent` in order, up to the first missing number.
std::vector<engine::Handle<engine::Object>> collectItems(const engine::Object& parent, int first = 1);
std::vector<engine::Object*> live(const std::vector<engine::Handle<engine::Object>>& handles);
/// A tap chose item `touched` of a row or dialog: the highlighted item's mark goes out at once,
/// `currentIndex` takes the tap and `focusBack` jumps onto that item. A press (negative
/// index) or an index past the items changes nothing.
void takeTap(const std::vector<engine::Handle<engine::Object>>& nodes, int32_t& currentIndex,
             engine::Object* focusBack, int touched);

/// Fades a dialog or page set's contents: the image of `prompt` and the text of its first child,
/// then every direct child of `holder` (sprite, image, text) and, for a child with a text, the
/// images and texts of its own children.
void fadeContents(engine::Object& holder, engine::Object* prompt, float alpha, float seconds);

/// Scale factor of the first canvas of the loaded scenes, 1 without one.
float canvasScaleFactor();
/// Screen size in pixels.
float screenWidth();
float screenHeight();

}  // namespace menu_tweens
