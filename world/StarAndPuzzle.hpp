#pragma once
// A star or puzzle piece: flies into the main fish when it comes close and is
// recorded in the running part's record. One collected in an earlier play shows
// faded and is not recorded again. Needs a SpriteRenderer, an AudioSource and a
// first child (its glow), and "GameDataManager" in the scene.

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/data/SceneLoader.hpp"
#include "world/Bezier.hpp"

class GameDataManager;

namespace engine {
class AudioSource;
}

enum CollectType : int32_t { ctStar = 0, ctPuzzle = 1 };

class StarAndPuzzle : public engine::Component {
public:
    /// Numbered within its level; stars and puzzle pieces separately.
    int32_t id = 0;
    CollectType type = ctStar;
    std::shared_ptr<engine::Prefab> getParticle;
    /// Flying into the fish; other behaviours set it to collect the item from afar.
    bool isEat = false;
    Bezier myBezier;

    void Awake() override;
    void Update() override;

    /// Fades the item and records it once the save is loaded, if the saved level record holds it.
    void UpdateFromSave();

    bool collected() const { return isDisappear; }
    bool alreadySaved() const { return isEmpty; }

private:
    void collect();

    engine::Handle<engine::AudioSource> aus;
    engine::Handle<engine::Object> mainFish;
    bool isDisappear = false;
    bool isEmpty = false;
    engine::Handle<GameDataManager> save;
    float time = 0.9f;
    engine::Vec2 cp1, cp2;
};
