#pragma once
// A sleeping flower that blossoms when the main fish brings the partner fish
// named `smallFishName` and presses the action button at its open prompt. Needs
// an Animator (bool "isBlossom", "isStay", trigger "FlowerShake", state
// "Blossom" on layer 0), a sibling "flowerWhiteLight" with an Animator (int
// "FlowerState", trigger "FlowerOpen"), the children `flowerBud` and
// `flowerPetals` (materials with "_FX_open"), and an AudioSource.

#include <memory>
#include <string>
#include <vector>

#include "world/FlowerBase.hpp"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class SpriteRenderer;
}  // namespace engine

class FishController;
class SmallFishController;

class FlowerController : public FlowerBase {
public:
    std::string smallFishName;
    int32_t flowerGroupNum = 0;
    std::shared_ptr<engine::Prefab> flowerOpenParticle;
    std::shared_ptr<engine::Prefab> openTouchButton;
    bool isBlossomForever = false;
    /// Taken from the own object when the scene leaves it unset.
    engine::Handle<engine::Animator> flowerAnim;
    std::vector<std::shared_ptr<engine::AudioClip>> flowerBlossomSound;
    engine::Handle<engine::Object> flowerBud;
    engine::Handle<engine::Object> flowerPetals;

    void Awake() override;
    void Update() override;

    /// Opens the flower now with the first usable partner fish; false (and nothing changed) without one.
    bool flowerBlossom();
    void SetFlowerMaterials() {}

    /// This flower's prompt instance, null once it is gone.
    engine::Object* openButtonObject() const { return openButton.get(); }

private:
    /// The first following partner fish that may open this flower, or null.
    SmallFishController* usablePartner() const;
    void blossomEnd();
    void greetOpenFlower();

    engine::Handle<FishController> mainFishController;
    engine::Handle<engine::Object> openButton;
    engine::Handle<engine::Animator> openTouchAnim;
    engine::Handle<engine::Animator> whiteLightAnim;
    engine::Handle<SmallFishController> smallFishController;
    engine::Handle<engine::AudioSource> audio;
    std::vector<engine::Handle<engine::SpriteRenderer>> flowerPetalsRenders;
    bool isFlowerBlossomEnd = false;
};
