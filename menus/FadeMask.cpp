/*
 * Makes the image opaque white in Awake, so it already covers the scene when Start begins the 1.4
 * second fade; without an Image nothing happens.
 */
#include "menus/FadeMask.hpp"

#include "engine/ui/Image.hpp"
#include "menus/MenuTweens.hpp"

void FadeMask::Awake() {
    image = gameObject().GetComponent<engine::ui::Image>();
    if (engine::ui::Image* img = image.get()) img->color = engine::Color(1, 1, 1, 1);
}

void FadeMask::Start() {
    if (engine::ui::Image* img = image.get()) menu_tweens::fade(*img, 0, 1.4f);
}

void FadeMask::Fade() {
    if (engine::ui::Image* img = image.get()) menu_tweens::fade(*img, 1, 0.5f);
}
