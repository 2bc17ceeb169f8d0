#pragma once
// The tree melody: leaves light one after another, each with its own note, and the player
// repeats the order. Stages grow longer (`puzzleCount`); a wrong leaf sends the player back to
// the first stage; after the last the tree glows and the spot is told of the win. Sits on the
// panel the spot opens; each leaf carries an Image and an AudioSource with its note, the panel
// an AudioSource with the win sound.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class AudioSource;
class Sprite;
}  // namespace engine

class TreePuzzleController : public engine::Component {
public:
    engine::Handle<engine::Object> puzzleController;
    /// The melody length of each stage, 1 to 7.
    std::vector<int32_t> puzzleCount;
    /// Exactly seven.
    std::vector<engine::Handle<engine::Object>> leaves;
    std::shared_ptr<engine::Sprite> highlightSprite;
    std::shared_ptr<engine::Sprite> blackSprite;
    std::shared_ptr<engine::Sprite> normalSprite;
    engine::Handle<engine::Object> arrow;
    engine::Handle<engine::Object> shuzhi;
    std::shared_ptr<engine::Sprite> shuzhi_light;
    std::shared_ptr<engine::Sprite> shuzhi_black;

    /// The subtitle keys the panel shows.
    static std::vector<std::string> texts();

    void Start() override;
    void Update() override;

    // What the panel shows a player (and tests).
    const std::vector<int32_t>& melody() const { return puzzleArray; }
    int32_t stage() const { return currentPuzzle; }
    int32_t selected() const { return currentIndex; }
    int32_t repeated() const { return touchIndex; }
    bool acceptsInput() const { return canInput; }
    int32_t wrongAnswers() const { return errorCount; }

    static constexpr int32_t kLeaves = 7;

private:
    void showPuzzle(int32_t count);
    void buttonDown();
    void buttonMove() {}
    void buttonUp();
    void winPuzzle();
    void select(int32_t leaf);
    void setLeaf(int32_t leaf, const std::shared_ptr<engine::Sprite>& sprite);
    void setAllLeaves(const std::shared_ptr<engine::Sprite>& sprite);
    const std::shared_ptr<engine::Sprite>& restSprite() const;
    void showArrow(bool show);

    int32_t stickID = 1;
    int32_t stickMappedPlayerId = 1;
    std::vector<int32_t> puzzleArray;
    int32_t currentIndex = 0;
    bool canMove = true;
    bool isButtonDown = false;
    int32_t touchIndex = 0;
    int32_t currentPuzzle = 0;
    bool canInput = false;
    engine::Handle<engine::AudioSource> aus;
    int32_t errorCount = 0;
    /// Bumped by each new melody, so the steps of a melody cut short stop playing.
    int32_t melodySerial_ = 0;
};
