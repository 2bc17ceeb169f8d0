/*
 * Picks the frame straight from the level clock instead of counting frames, so slow frames skip
 * pictures but never slow the animation. Start has to sort the sprites before Update indexes them.
 */
#include "fish/FishAnimation.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace {

// Compares character by character, so "fish10" sorts before "fish2"; frame numbers need leading
// zeros.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

void FishAnimation::Start() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    // Frame files are named in play order, whatever order the scene lists them in.
    std::stable_sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) {
        return lessIgnoringCase(a ? a->name() : std::string(), b ? b->name() : std::string());
    });
    for (const auto& s : sprites) engine::log::info("obj = " + (s ? s->name() : std::string()));
}

void FishAnimation::Update() {
    engine::SpriteRenderer* r = spriteRenderer.get();
    if (!r || sprites.empty()) return;
    auto frame = static_cast<long long>(std::floor(engine::Time::timeSinceLevelLoad * framesPerSecond));
    auto count = static_cast<long long>(sprites.size());
    // At 12 frames per second, 2.5 s gives frame 30, and with 8 sprites 30 % 8 shows index 6.
    // Adding count keeps a negative frame in range.
    r->sprite = sprites[static_cast<size_t>(((frame % count) + count) % count)];
}
