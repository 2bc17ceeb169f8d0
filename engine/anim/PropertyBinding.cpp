/*
 * Maps the property names that animations use to a way of finding the target on an object and
 * writing a value to it. Aliases are expanded first; each resulting name is then looked up among
 * exact entries, then prefixes, and last through reflection, which builds a binding for a
 * registered component field on first use and keeps it. kindOf tells what value a name takes
 * without needing an object, while bind picks the first candidate the given object can satisfy.
 * Results point into the tables, so clear must not run while bound properties are in use.
 */
#include "engine/anim/PropertyBinding.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void PropertyBindings::add(PropertyBinding binding) {
    // Copied first, since the move below may empty the binding's name. Adding a name again
    // replaces its binding.
    std::string key = binding.name;
    exact_[key] = std::move(binding);
}

void PropertyBindings::addPrefix(PropertyBinding binding) {
    for (auto& p : prefixes_)
        if (p.name == binding.name) {
            // Replacing in place keeps the entry's position, which matters because candidates
            // takes the first prefix that matches, not the longest.
            p = std::move(binding);
            return;
        }
    prefixes_.push_back(std::move(binding));
}

// The order of the candidates is the order bind tries them in. An alias that ends in a dot also
// matches longer names and passes the remainder on to its targets.
void PropertyBindings::addAlias(const std::string& alias, std::vector<std::string> candidates) {
    aliases_[alias] = std::move(candidates);
}

void PropertyBindings::clear() {
    exact_.clear();
    prefixes_.clear();
    aliases_.clear();
    reflected_.clear();
}

// Splits at the first dot, so in X.a.b the type is X and the field is a.b. Failed lookups are not
// cached, so a type registered later can still be found.
const PropertyBinding* PropertyBindings::reflected(const std::string& property) const {
    if (auto it = reflected_.find(property); it != reflected_.end()) return it->second.get();
    size_t dot = property.find('.');
    if (dot == std::string::npos) return nullptr;
    const TypeInfo* info = types().find(property.substr(0, dot));
    if (!info || !info->isComponent) return nullptr;
    const FieldInfo* field = info->findField(property.substr(dot + 1));
    if (!field) return nullptr;

    auto b = std::make_unique<PropertyBinding>();
    b->name = property;
    // Numbers and bools get typed kinds; any other field takes raw JSON, which the field's own
    // reader interprets.
    b->kind = field->kind == "float" || field->kind == "int" ? AnimValueKind::Float
              : field->kind == "bool"                        ? AnimValueKind::Bool
                                                             : AnimValueKind::Json;
    bool integral = field->kind == "int";
    AnimValueKind kind = b->kind;
    // Looked up by name on every use: re-registering a type replaces its TypeInfo.
    std::string typeName = info->name, fieldName = field->name;
    // The target is the first component of the type that is not marked destroyed, so a second one
    // of the same type on the object is not animated.
    b->find = [typeName](Object& o, const std::string&) -> Entity* {
        const TypeInfo* t = types().find(typeName);
        if (!t) return nullptr;
        for (const auto& c : o.components())
            if (!c->isDestroyed() && t->cast(c.get())) return c.get();
        return nullptr;
    };
    b->set = [typeName, fieldName, kind, integral](Entity& e, const AnimValue& v, const std::string&) {
        const TypeInfo* t = types().find(typeName);
        const FieldInfo* f = t ? t->findField(fieldName) : nullptr;
        if (!f) return;
        // The cast relies on find above, which returns only components.
        auto& c = static_cast<Component&>(e);
        json value;
        switch (kind) {
            case AnimValueKind::Float:
                // Int fields get the nearest whole number, with halves rounded away from zero: 2.4
                // is written as 2 and 2.5 as 3.
                value = integral ? json(static_cast<int64_t>(std::lround(v.x()))) : json(v.x());
                break;
            case AnimValueKind::Bool:
                value = v.boolean();
                break;
            // The kind of a reflected binding is Float, Bool or Json, so the other labels only
            // complete the switch. A value without JSON writes nothing.
            case AnimValueKind::Vec2:
            case AnimValueKind::Color:
            case AnimValueKind::Asset:
            case AnimValueKind::FloatOrColor:
            case AnimValueKind::Json:
                if (!v.json) return;
                value = *v.json;
                break;
        }
        LoadContext ctx;
        ctx.file = "animation";
        f->read(t->cast(&c), value, ctx, "/" + fieldName);
        for (const auto& message : ctx.errors) log::warning("Animation of " + typeName + ": " + message);
    };
    // Taken before the move. The binding stays at the same address for as long as the cache owns
    // it.
    const PropertyBinding* raw = b.get();
    reflected_[property] = std::move(b);
    return raw;
}

// With the standard table, material.glow becomes SpriteRenderer.material.glow, which matches the
// prefix entry and carries glow as its argument. A name that nothing matches adds no candidate, so
// the result may be empty.
std::vector<PropertyBindings::Resolved> PropertyBindings::candidates(const std::string& property) const {
    std::vector<Resolved> out;
    // One name gives at most one candidate: an exact entry wins over a prefix, and a prefix over
    // reflection.
    auto direct = [&](const std::string& name) {
        if (auto it = exact_.find(name); it != exact_.end()) {
            out.push_back({&it->second, {}});
            return;
        }
        // The name has to be longer than the prefix, so the argument is never empty.
        for (const auto& p : prefixes_)
            if (name.size() > p.name.size() && name.compare(0, p.name.size(), p.name) == 0) {
                out.push_back({&p, name.substr(p.name.size())});
                return;
            }
        if (const PropertyBinding* r = reflected(name)) out.push_back({r, {}});
    };
    // An alias hides any entry registered under the same name, as only its targets are looked up.
    if (auto it = aliases_.find(property); it != aliases_.end()) {
        for (const auto& c : it->second) direct(c);
        return out;
    }
    // Prefix aliases ("material." -> "SpriteRenderer.material.") carry the rest along.
    for (const auto& [alias, targets] : aliases_)
        if (alias.back() == '.' && property.size() > alias.size() &&
            property.compare(0, alias.size(), alias) == 0) {
            for (const auto& t : targets) direct(t + property.substr(alias.size()));
            return out;
        }
    direct(property);
    return out;
}

bool PropertyBindings::kindOf(const std::string& property, AnimValueKind& kind, std::type_index& assetType,
                              std::string& error) const {
    auto found = candidates(property);
    if (found.empty()) {
        error = "unknown animated property '" + property + "'";
        return false;
    }
    // Only the first candidate is asked, so the targets of one alias need to share a value kind
    // and asset type.
    kind = found.front().binding->kind;
    assetType = found.front().binding->assetType;
    return true;
}

// Keeps a handle to the target, which may be destroyed while bound. An object that satisfies no
// candidate yields an empty BoundProperty.
BoundProperty PropertyBindings::bind(Object& object, const std::string& property) const {
    for (const auto& c : candidates(property))
        if (Entity* e = c.binding->find(object, c.arg))
            return BoundProperty{c.binding, Handle<Entity>(e), c.arg};
    return {};
}

PropertyBindings& propertyBindings() {
    static PropertyBindings table;
    return table;
}

namespace {

Entity* self(Object& o, const std::string&) { return &o; }

template <class T>
Entity* componentOf(Object& o, const std::string&) {
    return o.GetComponent<T>();
}

template <class T, class Fn>
PropertyBinding componentBinding(std::string name, AnimValueKind kind, Fn set) {
    PropertyBinding b;
    b.name = std::move(name);
    b.kind = kind;
    b.find = &componentOf<T>;
    // The cast is valid because find is componentOf for the same T, so set must be given the
    // entity that find returned.
    b.set = [set](Entity& e, const AnimValue& v, const std::string& arg) { set(static_cast<T&>(e), v, arg); };
    return b;
}

// For properties of the object itself: find returns the object, so these bind whatever components
// it has.
template <class Fn>
PropertyBinding objectBinding(std::string name, AnimValueKind kind, Fn set) {
    PropertyBinding b;
    b.name = std::move(name);
    b.kind = kind;
    b.find = &self;
    b.set = [set](Entity& e, const AnimValue& v, const std::string&) { set(static_cast<Object&>(e), v); };
    return b;
}

}  // namespace

// Running this again replaces the entries of the same names and adds no duplicates.
void registerStandardBindings() {
    PropertyBindings& t = propertyBindings();
    using K = AnimValueKind;

    // Transform values are local; z (depth) is never keyed, so sorting set in the scene stays.
    t.add(objectBinding("Transform.localPosition", K::Vec2, [](Object& o, const AnimValue& v) {
        Vec3 p = o.transform().localPosition();
        o.transform().setLocalPosition({v.f[0], v.f[1], p.z});
    }));
    t.add(objectBinding("Transform.localScale", K::Vec2, [](Object& o, const AnimValue& v) {
        Vec3 s = o.transform().localScale();
        o.transform().setLocalScale({v.f[0], v.f[1], s.z});
    }));
    t.add(objectBinding("Transform.localRotation", K::Float,
                        [](Object& o, const AnimValue& v) { o.transform().setLocalRotation(v.x()); }));
    t.add(objectBinding("GameObject.active", K::Bool, [](Object& o, const AnimValue& v) {
        // SetActive is called only when the state differs, not each time the same value is
        // written.
        if (o.activeSelf() != v.boolean()) o.SetActive(v.boolean());
    }));

    t.add(componentBinding<ui::RectTransform>("RectTransform.anchoredPosition", K::Vec2,
                                              [](ui::RectTransform& r, const AnimValue& v,
                                                 const std::string&) { r.setAnchoredPosition(v.vec2()); }));
    t.add(componentBinding<ui::RectTransform>(
        "RectTransform.sizeDelta", K::Vec2,
        [](ui::RectTransform& r, const AnimValue& v, const std::string&) { r.setSizeDelta(v.vec2()); }));

    t.add(componentBinding<SpriteRenderer>(
        "SpriteRenderer.color", K::Color,
        [](SpriteRenderer& r, const AnimValue& v, const std::string&) { r.color = v.color(); }));
    // Writes alpha only, while SpriteRenderer.color writes the whole color. If both are animated,
    // the one applied last decides alpha.
    t.add(componentBinding<SpriteRenderer>(
        "SpriteRenderer.opacity", K::Float,
        [](SpriteRenderer& r, const AnimValue& v, const std::string&) { r.color.a = v.x(); }));
    // The pointer cast is unchecked, so the value must hold an asset of the type that kindOf
    // reports, which is set to Sprite below.
    PropertyBinding sprite = componentBinding<SpriteRenderer>(
        "SpriteRenderer.sprite", K::Asset, [](SpriteRenderer& r, const AnimValue& v, const std::string&) {
            r.sprite = std::static_pointer_cast<Sprite>(v.asset);
        });
    sprite.assetType = typeid(Sprite);
    t.add(std::move(sprite));
    t.addPrefix(componentBinding<SpriteRenderer>(
        "SpriteRenderer.material.", K::FloatOrColor,
        [](SpriteRenderer& r, const AnimValue& v, const std::string& property) {
            // The value decides the call: four channels set a color, and any other count sets a
            // float.
            if (v.channels == 4)
                r.material().setColor(property, v.color());
            else
                r.material().setFloat(property, v.x());
        }));

    t.add(componentBinding<ui::Graphic>(
        "Graphic.color", K::Color,
        [](ui::Graphic& g, const AnimValue& v, const std::string&) { g.color = v.color(); }));
    t.add(componentBinding<ui::Graphic>(
        "Graphic.opacity", K::Float,
        [](ui::Graphic& g, const AnimValue& v, const std::string&) { g.color.a = v.x(); }));
    // Held between 0 and 1, so a curve that overshoots to 1.2 writes 1.
    t.add(componentBinding<ui::Image>(
        "Image.fillAmount", K::Float,
        [](ui::Image& i, const AnimValue& v, const std::string&) { i.fillAmount = math::clamp01(v.x()); }));
    PropertyBinding imageSprite = componentBinding<ui::Image>(
        "Image.sprite", K::Asset, [](ui::Image& i, const AnimValue& v, const std::string&) {
            i.sprite = std::static_pointer_cast<Sprite>(v.asset);
        });
    imageSprite.assetType = typeid(Sprite);
    t.add(std::move(imageSprite));
    t.add(componentBinding<ui::CanvasGroup>(
        "CanvasGroup.alpha", K::Float,
        [](ui::CanvasGroup& g, const AnimValue& v, const std::string&) { g.alpha = math::clamp01(v.x()); }));

    // Short names try the world component first, then the UI one: an object carries one or the other.
    t.addAlias("position", {"RectTransform.anchoredPosition", "Transform.localPosition"});
    // Scale, rotation and active have a single target on the object itself, so UI and world
    // objects share it.
    t.addAlias("scale", {"Transform.localScale"});
    t.addAlias("rotation", {"Transform.localRotation"});
    t.addAlias("active", {"GameObject.active"});
    t.addAlias("color", {"SpriteRenderer.color", "Graphic.color"});
    // An object with both a CanvasGroup and a Graphic has the group's alpha driven, and the
    // Graphic's color is left alone.
    t.addAlias("opacity", {"CanvasGroup.alpha", "SpriteRenderer.opacity", "Graphic.opacity"});
    t.addAlias("fillAmount", {"Image.fillAmount"});
    t.addAlias("sprite", {"SpriteRenderer.sprite", "Image.sprite"});
    t.addAlias("material.", {"SpriteRenderer.material."});
    // Matching is case-sensitive, so the capitalised spelling needs its own alias.
    t.addAlias("Material.", {"SpriteRenderer.material."});
}

}  // namespace engine
