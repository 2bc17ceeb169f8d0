#include "menus/MenuTweens.hpp"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Device.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

using engine::Handle;
using engine::Object;
using engine::Tween;
using engine::Vec3;

namespace menu_tweens {

namespace {

template <class T>
auto alive(const Handle<T>& h) {
    return [h] { return static_cast<bool>(h); };
}

// Position tweens are keyed by the transform and scale tweens by the object, so a new move
// replaces a running move without touching a running scale of the same object.
const void* positionKey(Object& o) { return &o.transform(); }

}  // namespace

Tween fade(engine::ui::Graphic& graphic, float alpha, float seconds) {
    engine::tween::killTarget(&graphic);
    Handle<engine::ui::Graphic> h(graphic);
    return engine::tween::to([h] { return h ? h->color.a : 0.0f; },
                             [h](float a) {
                                 if (h) h->color.a = a;
                             },
                             alpha, seconds)
        .setUpdate(true)
        .setTarget(&graphic)
        .setLink(alive(h));
}

Tween fade(engine::SpriteRenderer& sprite, float alpha, float seconds) {
    engine::tween::killTarget(&sprite);
    Handle<engine::SpriteRenderer> h(sprite);
    return engine::tween::to([h] { return h ? h->color.a : 0.0f; },
                             [h](float a) {
                                 if (h) h->color.a = a;
                             },
                             alpha, seconds)
        .setUpdate(true)
        .setTarget(&sprite)
        .setLink(alive(h));
}

Tween flash(engine::ui::Graphic& graphic, float alpha, float seconds) {
    engine::tween::killTarget(&graphic);
    graphic.color = engine::Color(1, 1, 1, 1);
    return fade(graphic, alpha, seconds);
}

void killFades(const void* graphicOrSprite) { engine::tween::killTarget(graphicOrSprite); }

Tween moveY(Object& object, float y, float seconds, bool snap) {
    engine::tween::killTarget(positionKey(object));
    Handle<Object> h(object);
    return engine::tween::to([h] { return h ? h->transform().position().y : 0.0f; },
                             [h, snap](float v) {
                                 if (!h) return;
                                 Vec3 p = h->transform().position();
                                 if (snap) {
                                     p.x = std::round(p.x);
                                     v = std::round(v);
                                 }
                                 p.y = v;
                                 h->transform().setPosition(p);
                             },
                             y, seconds)
        .setUpdate(true)
        .setTarget(positionKey(object))
        .setLink(alive(h));
}

Tween moveX(Object& object, float x, float seconds) {
    Handle<Object> h(object);
    return engine::tween::to([h] { return h ? h->transform().position().x : 0.0f; },
                             [h](float v) {
                                 if (!h) return;
                                 Vec3 p = h->transform().position();
                                 p.x = v;
                                 h->transform().setPosition(p);
                             },
                             x, seconds)
        .setUpdate(true)
        .setLink(alive(h));
}

Tween move(Object& object, Vec3 end, float seconds) {
    engine::tween::killTarget(positionKey(object));
    Handle<Object> h(object);
    return engine::tween::to([h] { return h ? h->transform().position() : Vec3{}; },
                             [h](Vec3 v) {
                                 if (h) h->transform().setPosition(v);
                             },
                             end, seconds)
        .setUpdate(true)
        .setTarget(positionKey(object))
        .setLink(alive(h));
}

Tween scaleTo(Object& object, float s, float seconds) {
    Handle<Object> h(object);
    return engine::tween::to([h] { return h ? h->transform().localScale() : Vec3{}; },
                             [h](Vec3 v) {
                                 if (h) h->transform().setLocalScale(v);
                             },
                             Vec3{s, s, s}, seconds)
        .setUpdate(true)
        .setLink(alive(h));
}

engine::ui::Image* imageOf(const Object* object) {
    return object ? object->GetComponent<engine::ui::Image>() : nullptr;
}

engine::ui::Image* markOf(const Object* item) {
    if (!item || item->transform().childCount() == 0) return nullptr;
    return imageOf(&item->transform().child(0)->gameObject());
}

engine::ui::Text* firstChildText(const Object* object) {
    if (!object || object->transform().childCount() == 0) return nullptr;
    return object->transform().child(0)->gameObject().GetComponent<engine::ui::Text>();
}

Object* sibling(const Object& self, const char* name) {
    if (engine::Transform* parent = self.transform().parent()) {
        engine::Transform* t = parent->find(name);
        return t ? &t->gameObject() : nullptr;
    }
    return self.scene() ? self.scene()->find(name) : nullptr;
}

std::vector<Handle<Object>> collectItems(const Object& parent, int first) {
    std::vector<Handle<Object>> out;
    for (int n = first;; ++n) {
        engine::Transform* t = parent.transform().find("Item" + std::to_string(n));
        if (!t) break;
        out.emplace_back(&t->gameObject());
    }
    return out;
}

std::vector<Object*> live(const std::vector<Handle<Object>>& handles) {
    std::vector<Object*> out;
    out.reserve(handles.size());
    for (const auto& h : handles)
        if (h) out.push_back(h.get());
    return out;
}

void takeTap(const std::vector<Handle<Object>>& nodes, int32_t& currentIndex, Object* focusBack,
             int touched) {
    if (touched < 0 || touched >= static_cast<int>(nodes.size())) return;
    auto at = [&nodes](int i) {
        return i >= 0 && i < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(i)].get() : nullptr;
    };
    if (auto* mark = markOf(at(currentIndex))) {
        killFades(mark);
        mark->color = engine::Color(0, 0, 0, 0);
    }
    currentIndex = touched;
    if (Object* item = at(currentIndex); focusBack && item)
        focusBack->transform().setPosition(item->transform().position());
}

void fadeContents(Object& holder, Object* prompt, float alpha, float seconds) {
    if (auto* image = imageOf(prompt)) fade(*image, alpha, seconds);
    if (auto* text = firstChildText(prompt)) fade(*text, alpha, seconds);
    for (engine::Transform* child : holder.transform().children()) {
        Object& c = child->gameObject();
        if (auto* sprite = c.GetComponent<engine::SpriteRenderer>()) fade(*sprite, alpha, seconds);
        if (auto* image = c.GetComponent<engine::ui::Image>()) fade(*image, alpha, seconds);
        auto* text = c.GetComponent<engine::ui::Text>();
        if (!text) continue;
        fade(*text, alpha, seconds);
        for (engine::Transform* grandchild : child->children()) {
            Object& g = grandchild->gameObject();
            if (auto* image = g.GetComponent<engine::ui::Image>()) fade(*image, alpha, seconds);
            if (auto* t = g.GetComponent<engine::ui::Text>()) fade(*t, alpha, seconds);
        }
    }
}

void fadeOutMusic() {
    Object* bgm = Object::Find("BGM");
    if (!bgm) return;
    Handle<Object> h(bgm);
    auto* source = bgm->GetComponent<engine::AudioSource>();
    if (!source) {
        Object::Destroy(bgm);
        return;
    }
    Handle<engine::AudioSource> s(source);
    engine::tween::to([s] { return s ? s->volume : 0.0f; },
                      [s](float v) {
                          if (s) s->volume = v;
                      },
                      0.0f, 1.0f)
        .setUpdate(true)
        .setLink(alive(s))
        .onComplete([h] {
            if (h) Object::Destroy(h.get());
        });
}

float canvasScaleFactor() {
    auto* canvas = engine::findObjectOfType<engine::ui::Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

float screenWidth() { return static_cast<float>(engine::device::screenWidth()); }
float screenHeight() { return static_cast<float>(engine::device::screenHeight()); }

}  // namespace menu_tweens
