#pragma once
// A material: named float and colour properties that the sprite drawer maps
// to effects. Renderers hold their own copy, so changing one object's material
// never touches another's. Unknown names are kept (scripts may read them back)
// and simply have no visible effect.
//
// Known properties:
//   "_Color", "_Color0"        tint and opacity (multiplied with the renderer's colour)
//   "_HDR" + "_ColorHDR"       additive glow of that colour, 0 dark .. 10 fully lit
//   "_FX_HDR"                  red glow, same scale
//   "_FX"                      dissolve, 1 solid .. 0 gone, with a bright burning edge
//   "_FX_open"                 petal opening, 0 closed bud .. 2 fully open
//   "_FX_purification"         0..1 fades towards white with a white glow
//   "_speed"                   time multiplier of animated effects (a swimming wave while set)

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// The float, or fallback when the material has none by that name.
    float getFloat(std::string_view property, float fallback = 0) const;
    void setFloat(std::string_view property, float value);
    /// The colour, or fallback when the material has none by that name.
    Color getColor(std::string_view property, Color fallback = Color::white()) const;
    void setColor(std::string_view property, Color value);
    bool hasProperty(std::string_view property) const { return hasFloat(property) || hasColor(property); }
    bool hasFloat(std::string_view property) const;
    bool hasColor(std::string_view property) const;

    /// The main colour ("_Color").
    Color color() const { return getColor("_Color"); }
    void setColor(Color value) { setColor("_Color", value); }

    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    /// Counts changes, so effect caches know when to look again.
    uint64_t version() const { return version_; }

private:
    std::string name_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
    uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

/// Loads a material asset: JSON {"name": "...", "floats": {"_FX": 1}, "colors": {"_Color": [r, g, b, a]}}.
MaterialPtr loadMaterialJson(std::string_view json, std::string& error);

}  // namespace engine
