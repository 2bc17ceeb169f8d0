#pragma once
// The water pipes: a 5 x 5 grid of pieces, turned at random when the panel first opens; the
// player turns the selected piece a quarter at a time. Four coloured lines run through the
// grid; each lights (its overlay shows) once every piece on it is back in its laid-out
// orientation, and all four lit win. Each piece carries an Image and an AudioSource (its turn),
// the panel an AudioSource with the win sound.

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class OnScreenJoystick;
}

class WaterPipeController : public engine::Component {
public:
    engine::Handle<engine::Object> puzzleController;
    /// The 25 pieces in index order (row · 5 + column, row 0 at the top).
    std::vector<engine::Handle<engine::Object>> nodes;
    engine::Handle<engine::Object> arrow;
    engine::Handle<engine::Object> bluePipe;
    engine::Handle<engine::Object> redPipe;
    engine::Handle<engine::Object> greenPipe;
    engine::Handle<engine::Object> yellowPipe;
    /// The picture of the solved grid.
    engine::Handle<engine::Object> allFinish;

    void Start() override;
    void Update() override;

    static constexpr int32_t kSide = 5;
    static constexpr int32_t kNodes = kSide * kSide;
    static bool isFixed(int32_t node);
    /// The selection after a move from `from` (Up, Down, Left or Right).
    static int32_t moveUp(int32_t from);
    static int32_t moveDown(int32_t from);
    static int32_t moveLeft(int32_t from);
    static int32_t moveRight(int32_t from);
    /// The grid node of touch object k (the movable nodes in index order).
    static int32_t touchToNode(int32_t k);
    /// The four lines in the order they are checked: red, blue, green, yellow.
    static const std::vector<int32_t>& line(int32_t which);

    /// Whether a node lies in its laid-out orientation.
    bool inPlace(int32_t node) const;
    bool lineLit(int32_t which) const;
    int32_t selected() const { return currentIndex; }
    bool acceptsInput() const { return canInput; }

private:
    void shuffleNodeArray();
    void CheckLines();
    bool CheckLine(const std::vector<int32_t>& line) const;
    void buttonDown();
    void buttonMove() {}
    void buttonUp();
    void winPuzzle();
    void select(int32_t node);
    engine::Object* node(int32_t i) const;

    std::vector<int32_t> notMoveArray{0, 4, 12, 20, 24};
    int32_t stickID = 1;
    int32_t stickMappedPlayerId = 1;
    engine::Handle<engine::OnScreenJoystick> joystick;
    bool canMoveX = true;
    bool canMoveY = true;
    bool isButtonDown = false;
    int32_t currentIndex = 1;
    bool canInput = false;
};
