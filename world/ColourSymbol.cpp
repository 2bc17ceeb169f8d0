/*
 * Hangs a sprite child on fish and flowers and keeps it in step with the settings. attachAll walks
 * a subtree, turns each partner name into a colour and hands it to attach, which builds the child.
 * From then on the symbol looks after itself in LateUpdate, reading the shared game settings every
 * frame. The child's name ties the two halves together: attach creates the object under it and
 * on() finds it by it.
 */
#include "world/ColourSymbol.hpp"

#include <array>
#include <utility>

#include "core/GameSettings.hpp"
#include "engine/core/Object.hpp"
#include "engine/data/Assets.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "fish/SmallFishController.hpp"
#include "world/FlowerController.hpp"

namespace {

constexpr const char* kChildName = "ColourSymbol";
constexpr const char* kPartnerPrefix = "#fish_";
// Above the fish's body and every layer of a flower.
constexpr int kSortingOrder = 40;
// The flower's symbol sits on its heart and reads from further away than the fish's.
constexpr float kFlowerScale = 1.7f;
// On the rim of the lily pad, where the open petals never cover it (world units).
constexpr engine::Vec3 kFlowerOffset{0, -0.62f, -0.05f};

// Searched in order by shapeFor. Cyan has its own row although the fallback gives the same
// hexagon.
constexpr std::array<std::pair<const char*, const char*>, 8> kShapes{{
    {"red", "circle"},
    {"yellow", "triangle"},
    {"blue", "diamond"},
    {"green", "square"},
    {"pink", "heart"},
    {"violet", "star"},
    {"orange", "cross"},
    {"cyan", "hexagon"},
}};

void attach(engine::Object& host, const std::string& colour, float scale, engine::Vec3 offset) {
    // An empty colour means the name belongs to no partner. The on() check lets attachAll run
    // again over the same subtree without stacking a second symbol.
    if (colour.empty() || ColourSymbol::on(host)) return;
    engine::Object* o = engine::Object::create(kChildName, host.scene(), &host.transform());
    o->transform().setLocalPosition(offset);
    o->transform().setLocalScale({scale, scale, 1});
    auto& r = o->AddComponent<engine::SpriteRenderer>();
    r.sprite =
        engine::assets().load<engine::Sprite>("sprites/symbols/" + ColourSymbol::shapeFor(colour) + ".svg");
    if (auto* hostRenderer = host.GetComponent<engine::SpriteRenderer>())
        r.sortingLayerName = hostRenderer->sortingLayerName;
    r.sortingOrder = kSortingOrder;
    // Set at once, so the symbol is already right before its first LateUpdate.
    r.setEnabled(GameSettings::current().colourSymbols);
    o->AddComponent<ColourSymbol>().colour = colour;
}

}  // namespace

std::string ColourSymbol::shapeFor(const std::string& colour) {
    for (const auto& [c, shape] : kShapes)
        if (colour == c) return shape;
    return "hexagon";
}

std::string ColourSymbol::colourOf(const std::string& partnerName) {
    std::string name = partnerName;
    // A path keeps only its last part: "#fish_zhuyu/#fish_red" becomes "#fish_red" and then "red".
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (!name.starts_with(kPartnerPrefix)) return {};
    std::string colour = name.substr(std::char_traits<char>::length(kPartnerPrefix));
    // The main fish and the plain white ones are not partners.
    if (colour.empty() || colour == "zhuyu" || colour == "small" || colour == "white") return {};
    return colour;
}

void ColourSymbol::attachAll(engine::Object& root) {
    for (SmallFishController* fish : root.GetComponentsInChildren<SmallFishController>(true))
        attach(fish->gameObject(), colourOf(fish->gameObject().name()), 1.0f, {0, 0, -0.01f});
    // A flower is matched by the fish it waits for, so its colour comes from smallFishName and not
    // from its own object's name.
    for (FlowerController* flower : root.GetComponentsInChildren<FlowerController>(true))
        attach(flower->gameObject(), colourOf(flower->smallFishName), kFlowerScale, kFlowerOffset);
}

ColourSymbol* ColourSymbol::on(const engine::Object& object) {
    engine::Transform* t = object.transform().find(kChildName);
    return t ? t->gameObject().GetComponent<ColourSymbol>() : nullptr;
}

engine::SpriteRenderer* ColourSymbol::renderer() const { return GetComponent<engine::SpriteRenderer>(); }

void ColourSymbol::LateUpdate() {
    bool shown = GameSettings::current().colourSymbols;
    // The setting is polled, so switching the option takes effect on symbols that already exist.
    if (auto* r = renderer(); r && r->enabled() != shown) r->setEnabled(shown);
    transform().setRotation(0);
}
