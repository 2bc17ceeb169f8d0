#pragma once
// The gecko pairs: twelve face-down cards, six pairs (faces 2k and 2k+1 share a pattern, not
// always a colour). Two cards of a pair stay up, any other two turn back; all six within 30
// seconds, or every card turns back, the panel's "Flush" plays and the try starts again. The
// level music ("BGM") fades out for the panel's own (its AudioSource) while it runs.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine

class PairPuzzleController : public engine::Component {
public:
    engine::Handle<engine::Object> puzzleController;
    /// Twelve cards in two rows of six.
    std::vector<engine::Handle<engine::Object>> nodes;
    std::shared_ptr<engine::Sprite> cardBack;
    engine::Handle<engine::Object> arrow;
    /// The faces: pair k at 2k and 2k + 1.
    std::vector<std::shared_ptr<engine::Sprite>> cards;
    engine::Handle<engine::ui::Text> TimerLabel;

    /// The subtitle keys the panel shows.
    static std::vector<std::string> texts();

    void Start() override;
    void Update() override;

    static constexpr int32_t kCards = 12;
    static constexpr int32_t kColumns = 6;
    /// Seconds the "Flush" takes before the next try begins (real time).
    static constexpr float kFlushSeconds = 1.5f;

    /// Two faces form a pair when they share a pattern.
    static bool isPair(int32_t faceA, int32_t faceB) { return faceA / 2 == faceB / 2; }

    // What the panel shows (and tests check).
    bool faceUp(int32_t node) const;
    int32_t selected() const { return currentIndex; }
    int32_t secondsLeft() const { return currentTime; }
    bool acceptsInput() const { return canInput; }
    int32_t timeOuts() const { return errorCount; }
    int32_t firstCard() const { return lastIndex; }
    /// The face behind a node; the autopilot never asks, tests may.
    int32_t faceOf(int32_t node) const { return cardsMapArray[static_cast<size_t>(node)]; }

private:
    void StartPuzzle();
    void CountDown();
    void shuffleNodeArray();
    void buttonDown();
    void buttonMove() {}
    void buttonUp();
    void winPuzzle();
    void select(int32_t node);
    void showBack(int32_t node);
    void showFace(int32_t node);
    void fadeArrow(float alpha);

    int32_t stickID = 1;
    int32_t stickMappedPlayerId = 1;
    bool canMoveX = true;
    bool canMoveY = true;
    int32_t currentIndex = 0;
    int32_t lastIndex = -1;
    bool isButtonDown = false;
    bool isOpen = false;
    std::array<int32_t, kCards> cardsMapArray{};
    int32_t startTime = 30;
    int32_t currentTime = 30;
    bool canInput = false;
    int32_t errorCount = 0;
};
