#pragma once
// The level runner (one per level scene, object "GamePlay"): starts the first
// level part, checks the running part after all per-frame work and, once its
// flowers, puzzles and triggers are done, hides it and starts the next.

#include <functional>
#include <vector>

#include "engine/core/Component.hpp"

class LevelPart;

class GamePlay : public engine::Component {
public:
    engine::Handle<engine::Object> mainCamera;
    engine::Handle<engine::Object> mainFish;
    engine::Handle<engine::Object> cameraDrager;
    std::vector<engine::Handle<LevelPart>> levelParts;
    /// Per part, an object activated when that part starts.
    std::vector<engine::Handle<engine::Object>> levelPartObject;
    /// The scene's own level number (100 and 101: the tutorial scenes).
    int32_t levelNum = 0;
    /// 1-based index of the running part.
    int32_t currentPart = 1;
    bool showStory = true;
    /// A part change has been asked for this frame; only one goes through.
    bool isStart = false;

    void Start() override;
    void LateUpdate() override;

    /// Ends the running part and starts the next one.
    void gotoNextPart();
    /// Follows the camera dragger and plays its "Play" animation (animation events call it).
    void moveCamera();

    /// The running part, or null past the last one.
    LevelPart* currentLevelPart() const;
    /// Whether the running part has everything done that the runner waits for.
    bool isPartComplete(const LevelPart& part) const;

    /// The puzzle layer answers whether a puzzle object is won; without it no puzzle counts as won.
    static inline std::function<bool(const engine::Object&)> puzzleIsWin;
    /// The "GamePlay" object's runner, or null.
    static GamePlay* find();
};
