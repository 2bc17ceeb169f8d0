/*
 * Drives the title prompt: Start hides it and swaps its button picture, then Update shows it once
 * the save is loaded and lets the first input open the next scene.
 */
#include "core/GameLoader.hpp"

#include "core/Const.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Assets.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"

void GameLoader::Start() {
    if (engine::Object* t = tip.get()) {
        tipPosition_ = t->transform().position();
        // Moved far away, not deactivated; Update puts it back at the position remembered above.
        t->transform().setPosition(engine::Vec3{0, -10000, 0});
    }
    if (engine::Object* imageObject = engine::Object::Find("Image"))
        if (auto* image = imageObject->GetComponent<engine::ui::Image>()) {
            std::string error;
            image->overrideSprite =
                engine::assets().resource<engine::Sprite>(Const::getPlatformString("button_o"), &error);
            if (!image->overrideSprite) engine::log::warning("title prompt button: " + error);
        }
}

void GameLoader::Update() {
    // `interacted` latches, so the sound, fade and scene change run once however much input
    // follows.
    if (!Const::isSaveLoaded || interacted) return;
    if (engine::Object* t = tip.get()) t->transform().setPosition(tipPosition_);
    if (anyInput && anyInput()) inputFlag_ = 1;
    if (inputFlag_ == 0) return;

    interacted = true;
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
    Const::fadeOutMusic();
    if (engine::Object* t = tip.get()) t->SetActive(false);
    Const::loadNextScene("LevelSelectScene2", true);
}
