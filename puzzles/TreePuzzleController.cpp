/*
 * Plays a random melody on the leaves and checks the player's repetition, stage by stage. Start
 * calls showPuzzle, which draws the order, plays it as a tween sequence and sets canInput only at
 * the end. Update then moves the cursor or passes presses to buttonDown and buttonUp, and it is
 * the release that is judged against puzzleArray[touchIndex]. A finished melody starts the next
 * stage or wins, and a wrong leaf returns to stage 0. While canInput is false, during playback and
 * the win sequence, Update ignores the player.
 */
#include "puzzles/TreePuzzleController.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/Device.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "input/MenuInput.hpp"
#include "puzzles/PuzzleController.hpp"
#include "puzzles/PuzzlePanel.hpp"

using engine::Handle;
using engine::Object;

namespace {

constexpr float kNoteSeconds = 1.5f;
constexpr float kWinHoldSeconds = 2;
constexpr float kWinFadeWait = 1;
// The panel sits 50 px (of a 1080 px screen) lower when it is enlarged.
constexpr float kScaledDrop = 50.0f / 1080.0f;
constexpr float kScale = 1.5f;

const char* kFirstHint = "旋律点亮树叶，记住顺序，懂了奥秘";
const char* kSecondHint = "记住亮起的顺序，然后重复它们";

}  // namespace

std::vector<std::string> TreePuzzleController::texts() { return {kFirstHint, kSecondHint}; }

void TreePuzzleController::Start() {
    if (PuzzleController::needScale) {
        engine::Vec3 p = transform().position();
        // The drop follows the screen height: 1080 px gives 50, 2160 px gives 100.
        float drop = kScaledDrop * static_cast<float>(engine::device::screenHeight());
        transform().setPosition(engine::Vec3{p.x, p.y - drop, 0});
        PuzzleController::scalePuzzle(gameObject(), kScale);
    }
    showArrow(false);
    canInput = false;
    aus = GetComponent<engine::AudioSource>();
    puzzleArray.clear();
    select(currentIndex);
    puzzle_panel::fadeChildrenIn(gameObject());
    // Without stages no melody is played and canInput stays false, so the panel takes no input.
    if (!puzzleCount.empty()) showPuzzle(puzzleCount[static_cast<size_t>(currentPuzzle)]);
    // Touch objects are handed over in leaf order, which is why buttonDown can use
    // touchObjectIndex as a leaf index.
    puzzle_panel::takeTouch(leaves);
    Const::setSubtitle(kFirstHint);
}

// Leaves rest black in stages 0 and 1 and in the normal sprite from stage 2 on, matching the
// recolouring buttonUp does when stage 1 is solved.
const std::shared_ptr<engine::Sprite>& TreePuzzleController::restSprite() const {
    return currentPuzzle <= 1 ? blackSprite : normalSprite;
}

void TreePuzzleController::showArrow(bool show) {
    if (Object* a = arrow.get()) a->SetActive(show);
}

void TreePuzzleController::setLeaf(int32_t leaf, const std::shared_ptr<engine::Sprite>& sprite) {
    if (leaf < 0 || leaf >= static_cast<int32_t>(leaves.size())) return;
    if (auto* image = puzzle_panel::imageOf(leaves[static_cast<size_t>(leaf)].get())) image->sprite = sprite;
}

void TreePuzzleController::setAllLeaves(const std::shared_ptr<engine::Sprite>& sprite) {
    for (int32_t i = 0; i < static_cast<int32_t>(leaves.size()); ++i) setLeaf(i, sprite);
}

void TreePuzzleController::select(int32_t leaf) {
    currentIndex = leaf;
    if (leaf >= 0 && leaf < static_cast<int32_t>(leaves.size()))
        puzzle_panel::placeOn(arrow.get(), leaves[static_cast<size_t>(leaf)].get());
}

void TreePuzzleController::showPuzzle(int32_t count) {
    showArrow(false);
    canInput = false;
    puzzleArray.clear();
    touchIndex = 0;
    // A melody never repeats a leaf, so it holds seven notes at most.
    count = std::clamp(count, 1, kLeaves);
    // Draws again on a duplicate. The loop ends only because count is clamped to the number of
    // leaves: there is no eighth distinct value from 0 to 6.
    while (static_cast<int32_t>(puzzleArray.size()) < count) {
        int32_t leaf = engine::Random::range(0, kLeaves);
        if (std::find(puzzleArray.begin(), puzzleArray.end(), leaf) == puzzleArray.end())
            puzzleArray.push_back(leaf);
    }
    // The cursor waits on the melody's first leaf, so that is where the arrow appears when input
    // opens.
    select(puzzleArray[0]);

    int32_t serial = ++melodySerial_;
    Handle<TreePuzzleController> self(this);
    // The serial is captured by value, so melody 3 stops as soon as melodySerial_ reads 4.
    auto alive = [self, serial] { return self && self.get()->melodySerial_ == serial; };
    engine::Sequence melody =
        engine::tween::sequence().setUpdate(true).setLink(alive).appendInterval(kNoteSeconds);
    // Each note stays lit for 1.5 seconds after a lead-in of the same length, with no gap between
    // notes. A melody of three therefore opens input after 1.5 + 3 · 1.5 = 6 seconds.
    for (int32_t leaf : puzzleArray) {
        melody.appendCallback([self, leaf] {
            TreePuzzleController* tree = self.get();
            tree->setLeaf(leaf, tree->highlightSprite);
            if (Object* o = tree->leaves[static_cast<size_t>(leaf)].get())
                if (auto* note = o->GetComponent<engine::AudioSource>()) note->Play();
        });
        melody.appendInterval(kNoteSeconds);
        melody.appendCallback([self, leaf] {
            TreePuzzleController* tree = self.get();
            tree->setLeaf(leaf, tree->restSprite());
        });
    }
    melody.appendCallback([self] {
        TreePuzzleController* tree = self.get();
        tree->canInput = true;
        tree->showArrow(true);
    });
}

void TreePuzzleController::Update() {
    if (!canInput) return;
    InputType input = MenuInput::inst().GetInput(0);
    switch (input) {
        case InputType::Up:
        case InputType::Left:
            // Adding kLeaves - 1 steps back without a negative remainder: from 0, (0 + 6) % 7 is
            // 6.
            select((currentIndex + kLeaves - 1) % kLeaves);
            break;
        case InputType::Down:
        case InputType::Right:
            select((currentIndex + 1) % kLeaves);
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

void TreePuzzleController::buttonDown() {
    int32_t touched = MenuInput::inst().touchObjectIndex;
    // An index outside the leaves keeps the leaf the arrow is on.
    if (touched >= 0 && touched < static_cast<int32_t>(leaves.size())) currentIndex = touched;
    select(currentIndex);
    setLeaf(currentIndex, highlightSprite);
    if (Object* o = currentIndex < static_cast<int32_t>(leaves.size())
                        ? leaves[static_cast<size_t>(currentIndex)].get()
                        : nullptr)
        if (auto* note = o->GetComponent<engine::AudioSource>()) note->Play();
}

void TreePuzzleController::buttonUp() {
    setLeaf(currentIndex, restSprite());
    if (puzzleArray.empty()) return;
    // touchIndex stays in range here: showPuzzle resets it for each new melody, and after the last
    // stage winPuzzle closes input.
    if (currentIndex == puzzleArray[static_cast<size_t>(touchIndex)]) {
        ++touchIndex;
        if (touchIndex < static_cast<int32_t>(puzzleArray.size())) return;
        if (currentPuzzle == 0) {
            if (auto* branch = puzzle_panel::imageOf(shuzhi.get())) branch->sprite = shuzhi_light;
        } else if (currentPuzzle == 1) {
            setAllLeaves(normalSprite);
        }
        ++currentPuzzle;
        if (currentPuzzle < static_cast<int32_t>(puzzleCount.size()))
            showPuzzle(puzzleCount[static_cast<size_t>(currentPuzzle)]);
        else
            winPuzzle();
        return;
    }
    setAllLeaves(blackSprite);
    if (auto* branch = puzzle_panel::imageOf(shuzhi.get())) branch->sprite = shuzhi_black;
    // The wrong-answer sound is the branch's own source, when it has one.
    if (Object* b = shuzhi.get())
        if (auto* thud = b->GetComponent<engine::AudioSource>()) thud->Play();
    // The stage is reset before showPuzzle because the new melody asks restSprite, which depends
    // on it, for the resting look.
    currentPuzzle = 0;
    if (!puzzleCount.empty()) showPuzzle(puzzleCount[0]);
    ++errorCount;
    // The count is not reset with the stage, so from the third mistake on the subtitle is left as
    // it is.
    if (errorCount == 1) Const::setSubtitle(kFirstHint);
    if (errorCount == 2) Const::setSubtitle(kSecondHint);
}

// Closes the panel in steps: the leaves glow for 2 seconds, the children fade out, and finish is
// called one second after the fade time has passed. Clearing canInput keeps Update from starting a
// second win meanwhile.
void TreePuzzleController::winPuzzle() {
    if (auto* win = aus.get()) win->Play();
    Const::setSubtitle("");
    showArrow(false);
    canInput = false;
    ++melodySerial_;
    Handle<TreePuzzleController> self(this);
    engine::tween::sequence()
        .setUpdate(true)
        .setLink([self] { return static_cast<bool>(self); })
        .appendCallback([self] { self.get()->setAllLeaves(self.get()->highlightSprite); })
        .appendInterval(kWinHoldSeconds)
        .appendCallback([self] { puzzle_panel::fadeChildrenOut(self.get()->gameObject()); })
        .appendInterval(puzzle_panel::kFadeSeconds + kWinFadeWait)
        .appendCallback([self] {
            TreePuzzleController* tree = self.get();
            puzzle_panel::finish(tree->gameObject(), tree->puzzleController.get());
        });
}
