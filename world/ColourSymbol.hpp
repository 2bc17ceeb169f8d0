#pragma once
// A shape drawn on a partner fish and on the flower of its colour (circle for red, triangle
// for yellow ...), so a player who cannot tell the colours apart can still match them. Shown
// while the "colour symbols" option is on; it stays upright whichever way the fish turns.

#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class SpriteRenderer;
}

class ColourSymbol : public engine::Component {
public:
    /// "red", "yellow" ...: the part of the partner's name after "#fish_".
    std::string colour;

    /// The shape of a colour: its sprite is sprites/symbols/<shape>.svg. Colours without a
    /// shape of their own share the hexagon.
    static std::string shapeFor(const std::string& colour);
    /// "#fish_red" -> "red"; empty for a name that names no partner colour.
    static std::string colourOf(const std::string& partnerName);
    /// Puts a symbol on every partner fish and flower under root (once each).
    static void attachAll(engine::Object& root);
    /// The symbol on an object, null when it has none.
    static ColourSymbol* on(const engine::Object& object);

    void LateUpdate() override;

private:
    engine::SpriteRenderer* renderer() const;
};
