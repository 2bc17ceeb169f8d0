/*
 * Gives the menus shared helpers for tweens, child lookup, item lists and screen measures. The
 * tween helpers wrap the engine's own and switch them to unscaled time; most also replace an
 * earlier tween on the same key. The lookups return null when an object or component is missing,
 * so callers can chain them and test once at the end. Nothing is stored here between calls.
 */
#include "menus/MenuTweens.hpp"

#include <cmath>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/input/Device.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

using engine::Handle;
using engine::Object;
using engine::Tween;
using engine::Vec3;

namespace menu_tweens {

namespace lt = engine::tween;

// Menus keep working while the game is paused, so their tweens run on real time; a new fade of
// a graphic and a new move of an object replace the running one.
Tween fade(engine::ui::Graphic& graphic, float alpha, float seconds) {
    return lt::replacing(&graphic, lt::fade(graphic, alpha, seconds)).setUpdate(true);
}

Tween fade(engine::SpriteRenderer& sprite, float alpha, float seconds) {
    return lt::replacing(&sprite, lt::fade(sprite, alpha, seconds)).setUpdate(true);
}

// Sets the graphic to opaque white and then fades it to the given alpha, so each flash starts at
// full strength however far an earlier fade had got.
Tween flash(engine::ui::Graphic& graphic, float alpha, float seconds) {
    engine::tween::killTarget(&graphic);
    graphic.color = engine::Color(1, 1, 1, 1);
    return fade(graphic, alpha, seconds);
}

void killFades(const void* graphicOrSprite) { engine::tween::killTarget(graphicOrSprite); }

// Shares its key with move, so either one replaces the other on the same object.
Tween moveY(Object& object, float y, float seconds, bool snap) {
    return lt::replacing(lt::positionKey(object), lt::moveY(object, y, seconds, snap)).setUpdate(true);
}

// Does not go through replacing, so by itself it leaves an earlier position tween of the object
// running.
Tween moveX(Object& object, float x, float seconds) { return lt::moveX(object, x, seconds).setUpdate(true); }

Tween move(Object& object, Vec3 end, float seconds) {
    return lt::replacing(lt::positionKey(object), lt::move(object, end, seconds)).setUpdate(true);
}

Tween scaleTo(Object& object, float s, float seconds) {
    return lt::scale(object, Vec3{s, s, s}, seconds).setUpdate(true);
}

engine::ui::Image* imageOf(const Object* object) {
    return object ? object->GetComponent<engine::ui::Image>() : nullptr;
}

// The mark is the image on the item's first child, so the order of an item's children matters.
engine::ui::Image* markOf(const Object* item) {
    if (!item || item->transform().childCount() == 0) return nullptr;
    return imageOf(&item->transform().child(0)->gameObject());
}

engine::ui::Text* firstChildText(const Object* object) {
    if (!object || object->transform().childCount() == 0) return nullptr;
    return object->transform().child(0)->gameObject().GetComponent<engine::ui::Text>();
}

// An object without a parent is looked up by name in its scene; without a scene the result is
// null.
Object* sibling(const Object& self, const char* name) {
    if (engine::Transform* parent = self.transform().parent()) {
        engine::Transform* t = parent->find(name);
        return t ? &t->gameObject() : nullptr;
    }
    return self.scene() ? self.scene()->find(name) : nullptr;
}

// Counts up from first and stops at the first missing number: Item1, Item2 and Item4 give two
// items. A missing first item gives an empty list.
std::vector<Handle<Object>> collectItems(const Object& parent, int first) {
    std::vector<Handle<Object>> out;
    for (int n = first;; ++n) {
        engine::Transform* t = parent.transform().find("Item" + std::to_string(n));
        if (!t) break;
        out.emplace_back(&t->gameObject());
    }
    return out;
}

// Skips handles whose object is gone, so an index into the result need not match the index into
// the handles.
std::vector<Object*> live(const std::vector<Handle<Object>>& handles) {
    std::vector<Object*> out;
    out.reserve(handles.size());
    for (const auto& h : handles)
        if (h) out.push_back(h.get());
    return out;
}

// Moves the selection to a tapped item without any stepping. A touched index outside the list,
// such as -1, changes nothing.
void takeTap(const std::vector<Handle<Object>>& nodes, int32_t& currentIndex, Object* focusBack,
             int touched) {
    if (touched < 0 || touched >= static_cast<int>(nodes.size())) return;
    auto at = [&nodes](int i) {
        return i >= 0 && i < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(i)].get() : nullptr;
    };
    // The old item's mark is cleared while currentIndex still points to it. Its fade is ended
    // first, or the tween would write over the cleared colour.
    if (auto* mark = markOf(at(currentIndex))) {
        killFades(mark);
        mark->color = engine::Color(0, 0, 0, 0);
    }
    currentIndex = touched;
    if (Object* item = at(currentIndex); focusBack && item)
        focusBack->transform().setPosition(item->transform().position());
}

// Fades the prompt and two levels below the holder, one tween per graphic. A null prompt is simply
// skipped.
void fadeContents(Object& holder, Object* prompt, float alpha, float seconds) {
    if (auto* image = imageOf(prompt)) fade(*image, alpha, seconds);
    if (auto* text = firstChildText(prompt)) fade(*text, alpha, seconds);
    for (engine::Transform* child : holder.transform().children()) {
        Object& c = child->gameObject();
        if (auto* sprite = c.GetComponent<engine::SpriteRenderer>()) fade(*sprite, alpha, seconds);
        if (auto* image = c.GetComponent<engine::ui::Image>()) fade(*image, alpha, seconds);
        auto* text = c.GetComponent<engine::ui::Text>();
        // Grandchildren are reached only through a child that carries a text; those under a plain
        // image or sprite keep their alpha.
        if (!text) continue;
        fade(*text, alpha, seconds);
        for (engine::Transform* grandchild : child->children()) {
            Object& g = grandchild->gameObject();
            if (auto* image = g.GetComponent<engine::ui::Image>()) fade(*image, alpha, seconds);
            if (auto* t = g.GetComponent<engine::ui::Text>()) fade(*t, alpha, seconds);
        }
    }
}

// Uses whichever canvas the search returns, and 1 when there is none, so sizes multiplied by it
// stay unscaled.
float canvasScaleFactor() {
    auto* canvas = engine::findObjectOfType<engine::ui::Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

float screenWidth() { return static_cast<float>(engine::device::screenWidth()); }
float screenHeight() { return static_cast<float>(engine::device::screenHeight()); }

}  // namespace menu_tweens
