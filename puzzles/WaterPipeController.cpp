/*
 * Runs the pipe grid: scrambles the pieces, turns the selected one on request and watches four
 * lines for completion. Start hides the overlays, shuffles and opens input at once. Update moves
 * the selection with the static move functions or goes through buttonDown, which picks a piece, to
 * buttonUp, which turns it and calls CheckLines. That refreshes the four overlays and calls
 * winPuzzle when all lines are lit. Corners and centre are fixed: they are neither shuffled nor
 * turned, and the selection steps over them.
 */
#include "puzzles/WaterPipeController.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "input/MenuInput.hpp"
#include "puzzles/PuzzleController.hpp"
#include "puzzles/PuzzlePanel.hpp"

using engine::Handle;
using engine::Object;

namespace {

constexpr float kScale = 1.5f;
constexpr float kWinShowSeconds = 1;
constexpr float kWinWaitSeconds = 2;
constexpr std::array<int32_t, 5> kFixed = {0, 4, 12, 20, 24};

// The lines share pieces: 7 and 8 lie on red, yellow and blue, so one turn can change several
// lines at once. Pieces 1, 5, 9 and 14 can be turned but lie on no line and have no effect on the
// win.
const std::vector<int32_t> kRedLine = {3, 7, 8};
const std::vector<int32_t> kYellowLine = {6, 7, 8, 10, 11, 13, 15, 16, 17, 18, 21, 22};
const std::vector<int32_t> kBlueLine = {2, 3, 6, 7, 8, 11, 13, 16, 17, 18, 21};
const std::vector<int32_t> kGreenLine = {16, 17, 18, 19, 22, 23};

void show(const Handle<Object>& o, bool visible) {
    if (Object* obj = o.get(); obj && obj->activeSelf() != visible) obj->SetActive(visible);
}

}  // namespace

bool WaterPipeController::isFixed(int32_t node) {
    return std::find(kFixed.begin(), kFixed.end(), node) != kFixed.end();
}

// Stays in the column, skips fixed pieces and wraps past the top row. From 17 it passes 12 and
// lands on 7; from 5 it meets 0, wraps to 20, which is fixed too, and ends on 15. The start must
// be a movable piece.
int32_t WaterPipeController::moveUp(int32_t i) {
    i -= kSide;
    while (isFixed(i)) i = i - kSide < 0 ? i + 20 : i - kSide;
    if (i < 0) i += kNodes;
    return i;
}

// Mirror of moveUp: 7 passes 12 to reach 17, 15 passes 20 and 0 to reach 5, and 22 becomes 27 and
// wraps to 2.
int32_t WaterPipeController::moveDown(int32_t i) {
    i += kSide;
    while (isFixed(i)) {
        int32_t j = i + kSide;
        if (j > kNodes - 1) j = i - 20;
        i = j;
    }
    if (i > kNodes - 1) i -= kNodes;
    return i;
}

// Walks in index order, so it crosses into the row above: 5 skips 4 and gives 3. From 1 it skips
// 0, wraps to 25, and the clamp turns 24, a fixed corner, into 23.
int32_t WaterPipeController::moveLeft(int32_t i) {
    while (isFixed(i - 1)) --i;
    if (i <= 0) i = kNodes;
    return std::clamp(i - 1, 1, 23);
}

// From 23 it skips 24 and restarts at -1; the resulting 0 is fixed, so the clamp gives 1.
int32_t WaterPipeController::moveRight(int32_t i) {
    while (isFixed(i + 1)) ++i;
    if (i >= kNodes - 1) i = -1;
    return std::clamp(i + 1, 1, 23);
}

// Each fixed index at or below k pushes it up by one, which works only while kFixed is in
// ascending order. Touch 3 becomes 4, then 5; touch 10 becomes 11, 12, then 13.
int32_t WaterPipeController::touchToNode(int32_t k) {
    for (int32_t f : kFixed)
        if (k >= f) ++k;
    return k;
}

const std::vector<int32_t>& WaterPipeController::line(int32_t which) {
    switch (which) {
        case 0:
            return kRedLine;
        case 1:
            return kBlueLine;
        case 2:
            return kGreenLine;
        default:
            return kYellowLine;
    }
}

Object* WaterPipeController::node(int32_t i) const {
    return i >= 0 && i < static_cast<int32_t>(nodes.size()) ? nodes[static_cast<size_t>(i)].get() : nullptr;
}

bool WaterPipeController::inPlace(int32_t i) const {
    Object* o = node(i);
    // A missing piece counts as in place, so it cannot keep a line dark.
    if (!o) return true;
    float a = std::fmod(o->transform().localRotation(), 360.0f);
    // fmod keeps the sign, so -90 becomes 270. The final % 360 is for values such as 359.7, which
    // round to 360 and must still count as home.
    if (a < 0) a += 360.0f;
    // Whole degrees, so float drift from many quarter turns never counts against the player.
    int32_t degrees = static_cast<int32_t>(std::lround(a)) % 360;
    return degrees == 0;
}

bool WaterPipeController::CheckLine(const std::vector<int32_t>& nodesOnLine) const {
    for (int32_t i : nodesOnLine)
        if (!inPlace(i)) return false;
    return true;
}

bool WaterPipeController::lineLit(int32_t which) const { return CheckLine(line(which)); }

void WaterPipeController::Start() {
    if (PuzzleController::needScale) PuzzleController::scalePuzzle(gameObject(), kScale);
    for (const Handle<Object>* overlay : {&bluePipe, &redPipe, &greenPipe, &yellowPipe, &allFinish})
        show(*overlay, false);
    shuffleNodeArray();
    select(currentIndex);
    puzzle_panel::fadeChildrenIn(gameObject());
    canInput = true;
    std::vector<Handle<Object>> movable;
    for (int32_t i = 0; i < kNodes; ++i)
        if (!isFixed(i) && i < static_cast<int32_t>(nodes.size()))
            movable.push_back(nodes[static_cast<size_t>(i)]);
    puzzle_panel::takeTouch(movable);
}

void WaterPipeController::shuffleNodeArray() {
    for (int32_t i = 0; i < kNodes; ++i) {
        Object* o = node(i);
        if (!o || isFixed(i)) continue;
        // Never three quarters: no piece starts more than a half turn from home.
        int32_t k = engine::Random::range(0, 3);
        // Adds to the current rotation, so the laid-out orientation has to be intact when this
        // runs.
        o->transform().setLocalRotation(o->transform().localRotation() + 90.0f * static_cast<float>(k));
    }
}

void WaterPipeController::select(int32_t i) {
    currentIndex = i;
    if (Object* a = arrow.get(); a && node(i)) a->transform().setPosition(node(i)->transform().position());
}

void WaterPipeController::Update() {
    if (!canInput) return;
    switch (MenuInput::inst().GetInput(0)) {
        case InputType::Up:
            select(moveUp(currentIndex));
            break;
        case InputType::Down:
            select(moveDown(currentIndex));
            break;
        case InputType::Left:
            select(moveLeft(currentIndex));
            break;
        case InputType::Right:
            select(moveRight(currentIndex));
            break;
        case InputType::button1Down:
            buttonDown();
            break;
        case InputType::button1Up:
            buttonUp();
            break;
        case InputType::buttonL2:
            winPuzzle();
            break;
        default:
            break;
    }
}

void WaterPipeController::buttonDown() {
    isButtonDown = true;
    int32_t k = MenuInput::inst().touchObjectIndex;
    if (k >= 0 && k < kNodes - static_cast<int32_t>(kFixed.size())) currentIndex = touchToNode(k);
    select(currentIndex);
}

void WaterPipeController::buttonUp() {
    // A release without its press (the panel opened under a held button) turns nothing.
    if (!isButtonDown) return;
    isButtonDown = false;
    Object* o = node(currentIndex);
    if (!o || isFixed(currentIndex)) return;
    // Turns go one way only: a piece shuffled to 90 needs three, through 180 and 270 back to 0.
    float a = std::fmod(o->transform().localRotation() + 90.0f, 360.0f);
    o->transform().setLocalRotation(a);
    if (auto* turn = o->GetComponent<engine::AudioSource>()) turn->Play();
    CheckLines();
}

void WaterPipeController::CheckLines() {
    // The order must match line(), since one index picks both the line and its overlay.
    const std::array<const Handle<Object>*, 4> overlays = {&redPipe, &bluePipe, &greenPipe, &yellowPipe};
    bool all = true;
    // There is no early exit, because a line that a turn has broken must have its overlay hidden
    // again.
    for (int32_t i = 0; i < 4; ++i) {
        bool lit = lineLit(i);
        show(*overlays[static_cast<size_t>(i)], lit);
        all = all && lit;
    }
    if (all) winPuzzle();
}

void WaterPipeController::winPuzzle() {
    // Both CheckLines and buttonL2 lead here; clearing canInput lets the win run only once.
    if (!canInput) return;
    canInput = false;
    if (Object* finish = allFinish.get()) {
        finish->SetActive(true);
        if (auto* image = puzzle_panel::imageOf(finish)) {
            image->color = engine::Color{1, 1, 1, 0};
            // Game time, as the picture of the grid comes together in the world's own pace.
            puzzle_panel::fade(*image, 1, kWinShowSeconds).setUpdate(false);
        }
    }
    if (auto* win = GetComponent<engine::AudioSource>()) win->Play();
    Handle<WaterPipeController> self(this);
    engine::tween::sequence()
        .setUpdate(true)
        .setLink([self] { return static_cast<bool>(self); })
        .appendInterval(kWinWaitSeconds)
        .appendCallback([self] { puzzle_panel::fadeChildrenOut(self.get()->gameObject()); })
        .appendInterval(puzzle_panel::kFadeSeconds + kWinWaitSeconds)
        .appendCallback([self] {
            WaterPipeController* pipes = self.get();
            puzzle_panel::finish(pipes->gameObject(), pipes->puzzleController.get());
        });
}
