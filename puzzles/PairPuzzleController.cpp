/*
 * Runs a pair-matching card game against a countdown. Start shuffles the face map and fades the
 * level music out, then StartPuzzle opens input through canInput and starts the per-second
 * CountDown. Update turns input into select, buttonDown and buttonUp: a press shows a card, and
 * the release judges it against the first card, kept in lastIndex. Once no card is face down,
 * winPuzzle fades the panel and ends in puzzle_panel::finish; a timeout covers the cards and leads
 * back to StartPuzzle.
 */
#include "puzzles/PairPuzzleController.hpp"

#include <string>

#include "core/Const.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "input/MenuInput.hpp"
#include "puzzles/PuzzleController.hpp"
#include "puzzles/PuzzlePanel.hpp"

using engine::Handle;
using engine::Object;

namespace {

constexpr float kScale = 1.5f;
constexpr float kMusicSeconds = 1;
constexpr float kArrowFadeSeconds = 0.3f;
constexpr float kWinWaitSeconds = 2;
// The label turns red on the tick that shows 4 and stays red through 3, 2 and 1.
constexpr int32_t kRedFrom = 4;
const engine::Color kLabelRed{1.0f, 0.36f, 0.3f, 1};

const char* kFirstHint = "找\"最相似\"的一对壁虎，如果失败，请\"看仔细\"点儿！";
const char* kSecondHint = "\"颜色\"很迷惑，\"花纹\"才是关键！";

// Looks the music up by name on each call. The result is null without a "BGM" object or its
// AudioSource, and Start then begins the countdown at once instead of after the fade.
engine::AudioSource* music() {
    Object* bgm = Object::Find("BGM");
    return bgm ? bgm->GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace

std::vector<std::string> PairPuzzleController::texts() { return {kFirstHint, kSecondHint}; }

// canInput stays false until StartPuzzle runs, so with level music present the cards ignore input
// for the second its fade takes. The touch setup made here is undone by puzzle_panel::finish,
// which winPuzzle reaches at its end.
void PairPuzzleController::Start() {
    if (PuzzleController::needScale) PuzzleController::scalePuzzle(gameObject(), kScale);
    for (int32_t i = 0; i < kCards; ++i) {
        cardsMapArray[static_cast<size_t>(i)] = i;
        showBack(i);
    }
    shuffleNodeArray();
    puzzle_panel::fadeChildrenIn(gameObject());
    Handle<PairPuzzleController> self(this);
    if (engine::AudioSource* bgm = music())
        engine::tween::volume(*bgm, 0, kMusicSeconds).setUpdate(true).onComplete([self] {
            if (self) self.get()->StartPuzzle();
        });
    else
        StartPuzzle();
    select(currentIndex);
    puzzle_panel::takeTouch(nodes);
    Const::setSubtitle(kFirstHint);
}

// Makes 12 * 7 = 84 random swaps. Swapping keeps the map a permutation, so each face stays behind
// exactly one card; drawing a equal to b changes nothing.
void PairPuzzleController::shuffleNodeArray() {
    for (int32_t n = 0; n < kCards * 7; ++n) {
        int32_t a = engine::Random::range(0, kCards);
        int32_t b = engine::Random::range(0, kCards);
        std::swap(cardsMapArray[static_cast<size_t>(a)], cardsMapArray[static_cast<size_t>(b)]);
    }
}

// Serves the first try and each retry. CountDown cancels its own repeat before a retry, so one
// countdown runs at a time. The colour reset keeps the label's alpha because on a retry its
// fade-in has just begun.
void PairPuzzleController::StartPuzzle() {
    currentTime = startTime;
    if (auto* label = TimerLabel.get()) label->color = engine::Color{1, 1, 1, label->color.a};
    lastIndex = -1;
    isButtonDown = false;
    Const::gameState = gsPuzzle;
    Handle<PairPuzzleController> self(this);
    InvokeRepeating(
        "CountDown",
        [self] {
            if (self) self.get()->CountDown();
        },
        1, 1);
    canInput = true;
    fadeArrow(1);
}

void PairPuzzleController::fadeArrow(float alpha) {
    if (auto* image = puzzle_panel::imageOf(arrow.get()))
        puzzle_panel::fade(*image, alpha, kArrowFadeSeconds);
}

// Writes the time first and lowers it afterwards: from 30 the first tick shows 30 and leaves 29,
// the thirtieth shows 1 and leaves 0, and the tick after that takes the timeout path.
void PairPuzzleController::CountDown() {
    engine::ui::Text* label = TimerLabel.get();
    if (currentTime > 0) {
        if (label) {
            if (currentTime <= kRedFrom)
                label->color = engine::Color{kLabelRed.r, kLabelRed.g, kLabelRed.b, label->color.a};
            label->text = std::to_string(currentTime);
        }
        --currentTime;
        return;
    }
    canInput = false;
    Const::gameState = gsTransition;
    CancelInvoke("CountDown");
    for (int32_t i = 0; i < kCards; ++i) showBack(i);
    fadeArrow(0);
    Handle<PairPuzzleController> self(this);
    if (label) {
        Handle<engine::ui::Text> text(label);
        // currentTime is back at startTime when this fade ends, so the label changes to 30 while
        // invisible. The 0.3 seconds fit inside the flush's 1.5, before the label fades in again.
        puzzle_panel::fade(*label, 0, kArrowFadeSeconds).onComplete([text, self] {
            if (text && self) text.get()->text = std::to_string(self.get()->currentTime);
        });
    }
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetTrigger("Flush");
    ++errorCount;
    // The first two timeouts set a hint; from the third on the subtitle is left as it is.
    if (errorCount == 1) Const::setSubtitle(kFirstHint);
    if (errorCount == 2) Const::setSubtitle(kSecondHint);
    currentTime = startTime;
    // The next try begins once the flush has played; the cards keep their places.
    engine::tween::sequence()
        .setUpdate(true)
        .setLink([self] { return static_cast<bool>(self); })
        .appendInterval(kFlushSeconds)
        .appendCallback([self] {
            // self is used without a test because the sequence is linked to it.
            PairPuzzleController* pair = self.get();
            if (auto* l = pair->TimerLabel.get()) puzzle_panel::fade(*l, 1, kArrowFadeSeconds);
            pair->StartPuzzle();
        });
}

// Any sprite other than cardBack counts as face up. A node out of range or without an image counts
// as face down, which keeps buttonUp from finding the board complete.
bool PairPuzzleController::faceUp(int32_t node) const {
    if (node < 0 || node >= static_cast<int32_t>(nodes.size())) return false;
    auto* image = puzzle_panel::imageOf(nodes[static_cast<size_t>(node)].get());
    return image && image->sprite != cardBack;
}

void PairPuzzleController::showBack(int32_t node) {
    if (node < 0 || node >= static_cast<int32_t>(nodes.size())) return;
    if (auto* image = puzzle_panel::imageOf(nodes[static_cast<size_t>(node)].get())) image->sprite = cardBack;
}

void PairPuzzleController::showFace(int32_t node) {
    if (node < 0 || node >= static_cast<int32_t>(nodes.size())) return;
    size_t face = static_cast<size_t>(cardsMapArray[static_cast<size_t>(node)]);
    if (auto* image = puzzle_panel::imageOf(nodes[static_cast<size_t>(node)].get()))
        image->sprite = face < cards.size() ? cards[face] : nullptr;
    if (Object* o = nodes[static_cast<size_t>(node)].get())
        if (auto* flip = o->GetComponent<engine::AudioSource>()) flip->Play();
}

void PairPuzzleController::select(int32_t node) {
    currentIndex = node;
    if (node >= 0 && node < static_cast<int32_t>(nodes.size()))
        puzzle_panel::placeOn(arrow.get(), nodes[static_cast<size_t>(node)].get());
}

void PairPuzzleController::Update() {
    if (!canInput) return;
    switch (MenuInput::inst().GetInput(0)) {
        case InputType::Up:
            // Up and Down stop at the edge: Down from 3 gives 9, but Down from 9 would give 15,
            // past the last card 11, and is dropped.
            if (!isButtonDown && currentIndex - kColumns >= 0) select(currentIndex - kColumns);
            break;
        case InputType::Down:
            if (!isButtonDown && currentIndex + kColumns <= kCards - 1) select(currentIndex + kColumns);
            break;
        case InputType::Left:
            // Left and Right run through both rows as one ring: Left from 0 gives (0 + 11) % 12 =
            // 11, and Left from 6 gives 5.
            if (!isButtonDown) select((currentIndex + kCards - 1) % kCards);
            break;
        case InputType::Right:
            if (!isButtonDown) select((currentIndex + 1) % kCards);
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

// A second press with no release between them counts as the release. A touched card replaces the
// selected one. isOpen records whether this press turned a card, so releasing on a card that was
// already up is not judged.
void PairPuzzleController::buttonDown() {
    if (isButtonDown) {
        buttonUp();
        return;
    }
    isButtonDown = true;
    int32_t touched = MenuInput::inst().touchObjectIndex;
    if (touched >= 0 && touched < kCards) currentIndex = touched;
    select(currentIndex);
    if (!faceUp(currentIndex)) {
        showFace(currentIndex);
        isOpen = true;
        if (lastIndex < 0) lastIndex = currentIndex;
    } else {
        isOpen = false;
    }
}

// Judging on release keeps both cards visible while the button is held; arrow moves are blocked
// meanwhile, so currentIndex is still the pressed card. Faces 4 and 5 both halve to 2 and stay up;
// 5 and 6 give 2 and 3, so both turn back.
void PairPuzzleController::buttonUp() {
    isButtonDown = false;
    if (currentIndex == lastIndex || !isOpen || lastIndex < 0) return;
    if (!isPair(cardsMapArray[static_cast<size_t>(currentIndex)],
                cardsMapArray[static_cast<size_t>(lastIndex)])) {
        showBack(currentIndex);
        showBack(lastIndex);
        lastIndex = -1;
        return;
    }
    lastIndex = -1;
    for (int32_t i = 0; i < kCards; ++i)
        if (!faceUp(i)) return;
    winPuzzle();
}

// The countdown is cancelled first so that no timeout can start a retry during the fade-out. The
// panel is handed over after 1 + 2 = 3 seconds, when its images and texts have long faded.
void PairPuzzleController::winPuzzle() {
    canInput = false;
    CancelInvoke("CountDown");
    Const::setSubtitle("");
    if (auto* own = GetComponent<engine::AudioSource>())
        engine::tween::volume(*own, 0, kMusicSeconds).setUpdate(true);
    if (engine::AudioSource* bgm = music()) engine::tween::volume(*bgm, 1, kMusicSeconds).setUpdate(true);
    Handle<PairPuzzleController> self(this);
    engine::tween::sequence()
        .setUpdate(true)
        .setLink([self] { return static_cast<bool>(self); })
        .appendCallback([self] {
            Object& panel = self.get()->gameObject();
            for (auto* image : panel.GetComponentsInChildren<engine::ui::Image>())
                puzzle_panel::fade(*image, 0, puzzle_panel::kFadeSeconds);
            for (auto* text : panel.GetComponentsInChildren<engine::ui::Text>())
                puzzle_panel::fade(*text, 0, puzzle_panel::kFadeSeconds);
        })
        .appendInterval(puzzle_panel::kFadeSeconds + kWinWaitSeconds)
        .appendCallback([self] {
            PairPuzzleController* pair = self.get();
            puzzle_panel::finish(pair->gameObject(), pair->puzzleController.get());
        });
}
