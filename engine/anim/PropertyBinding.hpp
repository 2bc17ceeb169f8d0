#pragma once
// What an animation curve can drive. A curve names a property ("position",
// "SpriteRenderer.color", "material._FX_open"); the binding table says what
// kind of value it takes and, at bind time, finds the thing to write on the
// animated object. Any module adds its own bindings here from its
// registration list; a "Type.field" name that no binding claims falls back to
// the reflected field of that registered component type (stepped, or
// interpolated for numbers).

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Object;

enum class AnimValueKind {
    Float,  ///< one channel
    Vec2,   ///< x, y (a single number in data means both)
    Color,  ///< r, g, b, a
    Bool,   ///< stepped
    Asset,  ///< stepped: an asset loaded by path (sprites)
    Json,   ///< stepped: any value a reflected field reads
    /// Float or Color, decided by the first key's value (material properties).
    FloatOrColor,
};

/// A value a curve writes: up to four channels, plus the stepped payloads.
struct AnimValue {
    std::array<float, 4> f{};
    std::shared_ptr<void> asset;
    const nlohmann::json* json = nullptr;
    /// Channels the curve carries (FloatOrColor bindings tell a float from a colour by it).
    int channels = 1;

    float x() const { return f[0]; }
    Vec2 vec2() const { return {f[0], f[1]}; }
    Color color() const { return {f[0], f[1], f[2], f[3]}; }
    bool boolean() const { return f[0] != 0; }
};

struct PropertyBinding {
    std::string name;
    AnimValueKind kind = AnimValueKind::Float;
    /// The asset type loaded for Asset keys.
    std::type_index assetType{typeid(void)};
    /// The entity to write on an object (a component or the object itself); null when absent.
    /// `arg` is the part after a prefix binding's dot ("_FX_open" of "material._FX_open").
    std::function<Entity*(Object& object, const std::string& arg)> find;
    std::function<void(Entity& target, const AnimValue& value, const std::string& arg)> set;
    /// Reads the current value (crossfades blend from it); optional.
    std::function<AnimValue(Entity& target, const std::string& arg)> get;
};

/// A binding resolved on one object: writes go straight to the target while it lives.
struct BoundProperty {
    const PropertyBinding* binding = nullptr;
    Handle<Entity> target;
    std::string arg;

    bool valid() const { return binding && target.get(); }
    void set(const AnimValue& v) const {
        if (Entity* e = target.get()) binding->set(*e, v, arg);
    }
};

class PropertyBindings {
public:
    /// Adds (or replaces) a binding by its full name ("Image.fillAmount").
    void add(PropertyBinding binding);
    /// A prefix binding ("SpriteRenderer.material."): claims every name that starts with it.
    void addPrefix(PropertyBinding binding);
    /// A short name ("color") that tries full names in order and binds the first the object has.
    void addAlias(const std::string& alias, std::vector<std::string> candidates);

    /// The kind a property name takes, or false (with a message) when nothing claims it.
    bool kindOf(const std::string& property, AnimValueKind& kind, std::type_index& assetType,
                std::string& error) const;
    /// Resolves a property on an object; an invalid result when the object lacks the target.
    BoundProperty bind(Object& object, const std::string& property) const;

    void clear();

private:
    struct Resolved {
        const PropertyBinding* binding = nullptr;
        std::string arg;
    };
    std::vector<Resolved> candidates(const std::string& property) const;
    const PropertyBinding* reflected(const std::string& property) const;

    std::map<std::string, PropertyBinding> exact_;
    std::vector<PropertyBinding> prefixes_;
    std::map<std::string, std::vector<std::string>> aliases_;
    // Fallback bindings made on first use for reflected "Type.field" names.
    mutable std::map<std::string, std::unique_ptr<PropertyBinding>> reflected_;
};

/// The process-wide binding table.
PropertyBindings& propertyBindings();

/// Adds the transform, active-flag, sprite, material and UI bindings and their short names.
void registerStandardBindings();

}  // namespace engine
