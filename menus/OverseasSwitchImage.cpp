/*
 * Swaps the sprite once at start; other builds keep the scene's picture.
 */
#include "menus/OverseasSwitchImage.hpp"

#include "core/BuildSettingsLoader.hpp"
#include "engine/render/SpriteRenderer.hpp"

void OverseasSwitchImage::Start() {
    if (!BuildSettingsLoader::LS().overseasVersion) return;
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->sprite = OverseasSprite;
}
