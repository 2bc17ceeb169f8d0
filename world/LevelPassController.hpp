#pragma once
// The level exit: when every player's main fish has swum in, it folds the part
// record into the level record, saves and opens the result screen ("Canvas/
// ResultMenu"), or with `saveLevelData` false simply loads the next scene.
// Needs a trigger collider; finds "Canvas", "Canvas/PauseMenu", "guideArrow",
// "BGM" and "GameDataManager".

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/SceneLoader.hpp"

class GameDataManager;
class LevelSaveData;

class LevelPassController : public engine::Component {
public:
    std::string nextSceneName;
    bool continueBGM = false;
    bool saveLevelData = true;
    std::shared_ptr<engine::Prefab> pubuParticle;

    /// Collectable things per level, by zero-based level number.
    static constexpr std::array<int32_t, 9> collectTotals{8, 22, 17, 11, 11, 12, 13, 15, 4};

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Merges the part record into the level's; with `saveLevelData` also into the saved level record. Saves.
    void SaveLevelData();
    /// Same count and every element of a found in b (membership only).
    static bool ListEqual(const std::vector<int32_t>& a, const std::vector<int32_t>& b);

    int32_t passCount() const { return levelPassCounter; }

    /// Gives the result panel the scene to load once the player confirms (the menus layer,
    /// which owns the panel, installs it; without it the panel opens as it is).
    static inline std::function<void(engine::Object& resultMenu, const std::string& nextScene)>
        handOverToResult;

private:
    void splash(engine::Vec3 at);
    void endLevel(engine::Object& fish);

    engine::Handle<engine::Object> PauseMenu;
    engine::Handle<engine::Object> guideArrow;
    engine::Handle<engine::Object> BGM;
    engine::Handle<engine::Object> Canvas;
    engine::Handle<GameDataManager> save;
    int32_t levelPassCounter = 0;
};
