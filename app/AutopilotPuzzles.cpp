#include "app/AutopilotPuzzles.hpp"

#include <algorithm>

#include "app/Autopilot.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Inject.hpp"
#include "engine/ui/Image.hpp"
#include "puzzles/PairPuzzleController.hpp"
#include "puzzles/PuzzleController.hpp"
#include "puzzles/TalkPuzzleController.hpp"
#include "puzzles/TreePuzzleController.hpp"
#include "puzzles/WaterPipeController.hpp"

namespace app {
namespace {

using engine::Object;
using engine::Vec2;

constexpr int kFinger = 7;
// Frames a finger rests on a card or piece, and frames between two taps.
constexpr int kHoldFrames = 3;
constexpr int kGapFrames = 3;
constexpr float kTalkPause = 1.2f;  // seconds between two presses in a talk (real time)

Vec2 screenOf(const Object* o) { return o ? o->transform().position().xy() : Vec2{}; }

const engine::ui::Image* imageOf(const Object* o) {
    return o ? o->GetComponent<engine::ui::Image>() : nullptr;
}

bool showing(const Object* o, const std::shared_ptr<engine::Sprite>& sprite) {
    const engine::ui::Image* image = imageOf(o);
    return image && sprite && image->sprite == sprite;
}

template <class T>
T* openPanel() {
    for (T* panel : engine::findObjectsOfType<T>())
        if (panel->gameObject().activeInHierarchy()) return panel;
    return nullptr;
}

}  // namespace

void AutopilotPuzzles::reset() { *this = AutopilotPuzzles(); }

std::optional<Vec2> AutopilotPuzzles::nextSpot(Vec2 from) const {
    std::optional<Vec2> best;
    for (PuzzleController* spot : engine::findObjectsOfType<PuzzleController>()) {
        // A spot whose prompt is gone has been opened already.
        if (spot->isWin || !spot->openButtonObject()) continue;
        Vec2 p = spot->transform().position().xy();
        if (!best || Vec2::distance(from, p) < Vec2::distance(from, *best)) best = p;
    }
    return best;
}

void AutopilotPuzzles::tapAt(Vec2 screen) {
    tap_ = Tap{screen, 0};
    engine::input::inject::touch(kFinger, screen, engine::TouchPhase::Began);
}

void AutopilotPuzzles::stepTap() {
    if (!tap_) {
        if (wait_ > 0) --wait_;
        return;
    }
    if (++tap_->frame >= kHoldFrames) {
        engine::input::inject::touch(kFinger, tap_->at, engine::TouchPhase::Ended);
        tap_.reset();
        wait_ = kGapFrames;
    }
}

void AutopilotPuzzles::solved(const std::string& kind) { Autopilot::get().progress("solved " + kind); }

bool AutopilotPuzzles::playPanel() {
    // A panel that closed since the last frame has been won: say so once.
    std::vector<std::string> open;
    if (openPanel<TreePuzzleController>()) open.emplace_back("tree melody");
    if (openPanel<PairPuzzleController>()) open.emplace_back("gecko pairs");
    if (openPanel<WaterPipeController>()) open.emplace_back("water pipes");
    if (openPanel<TalkPuzzleController>()) open.emplace_back("talk");
    for (const std::string& was : open_)
        if (std::find(open.begin(), open.end(), was) == open.end()) solved(was);
    open_ = open;

    stepTap();
    if (auto* tree = openPanel<TreePuzzleController>()) {
        playTree(*tree);
        return true;
    }
    if (auto* pair = openPanel<PairPuzzleController>()) {
        playPair(*pair);
        return true;
    }
    if (auto* pipes = openPanel<WaterPipeController>()) {
        playPipes(*pipes);
        return true;
    }
    if (auto* talk = openPanel<TalkPuzzleController>()) {
        playTalk(*talk);
        return true;
    }
    return false;
}

void AutopilotPuzzles::playTree(TreePuzzleController& tree) {
    // The arrow shows while the tree waits for an answer; it hides while a melody plays.
    const Object* arrow = tree.arrow.get();
    bool answering = arrow && arrow->activeInHierarchy();
    if (!answering) {
        if (!listening_) {
            heard_.clear();
            played_ = 0;
            listening_ = true;
        }
        lit_.resize(tree.leaves.size(), false);
        for (size_t i = 0; i < tree.leaves.size(); ++i) {
            bool lit = showing(tree.leaves[i].get(), tree.highlightSprite);
            if (lit && !lit_[i]) heard_.push_back(static_cast<int>(i));
            lit_[i] = lit;
        }
        return;
    }
    listening_ = false;
    if (tapping() || wait_ > 0 || played_ >= heard_.size()) return;
    tapAt(screenOf(tree.leaves[static_cast<size_t>(heard_[played_])].get()));
    ++played_;
}

void AutopilotPuzzles::playPair(PairPuzzleController& pair) {
    // The pattern of a face: faces 2k and 2k + 1 of the card set share pattern k, which a
    // player sees on the card; which face lies where is only known once a card shows it.
    auto patternShown = [&pair](int node) -> int {
        const engine::ui::Image* image = imageOf(pair.nodes[static_cast<size_t>(node)].get());
        if (!image || image->sprite == pair.cardBack) return -1;
        for (size_t f = 0; f < pair.cards.size(); ++f)
            if (pair.cards[f] == image->sprite) return static_cast<int>(f / 2);
        return -1;
    };
    const int count = static_cast<int>(pair.nodes.size());
    for (int i = 0; i < count; ++i)
        if (int p = patternShown(i); p >= 0) seen_[i] = p;
    if (!pair.acceptsInput() || tapping() || wait_ > 0) {
        if (!pair.acceptsInput()) pending_ = -1;
        return;
    }
    auto down = [&](int node) { return patternShown(node) < 0; };
    if (pending_ >= 0 && !down(pending_)) {
        // The first card is up: its partner, when seen before, else a card not seen yet.
        int first = pending_;
        pending_ = -1;
        int pattern = seen_.count(first) ? seen_[first] : -1;
        for (int i = 0; i < count; ++i)
            if (i != first && down(i) && seen_.count(i) && seen_[i] == pattern) {
                tapAt(screenOf(pair.nodes[static_cast<size_t>(i)].get()));
                return;
            }
        for (int i = 0; i < count; ++i)
            if (i != first && down(i) && !seen_.count(i)) {
                tapAt(screenOf(pair.nodes[static_cast<size_t>(i)].get()));
                return;
            }
        return;
    }
    pending_ = -1;
    // A pair known from earlier looks first; otherwise a card not seen yet.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (down(i) && down(j) && seen_.count(i) && seen_.count(j) && seen_[i] == seen_[j]) {
                pending_ = i;
                tapAt(screenOf(pair.nodes[static_cast<size_t>(i)].get()));
                return;
            }
    for (int i = 0; i < count; ++i)
        if (down(i) && !seen_.count(i)) {
            pending_ = i;
            tapAt(screenOf(pair.nodes[static_cast<size_t>(i)].get()));
            return;
        }
}

void AutopilotPuzzles::playPipes(WaterPipeController& pipes) {
    if (!pipes.acceptsInput() || tapping() || wait_ > 0) return;
    // A piece lies right when its pipes point the way the grid's picture lays them out.
    for (int i = 0; i < static_cast<int>(pipes.nodes.size()); ++i) {
        if (WaterPipeController::isFixed(i) || pipes.inPlace(i)) continue;
        tapAt(screenOf(pipes.nodes[static_cast<size_t>(i)].get()));
        return;
    }
}

void AutopilotPuzzles::playTalk(TalkPuzzleController&) {
    if (talkHeld_ > 0) {
        if (--talkHeld_ == 0) engine::input::inject::keyUp("Space");
        return;
    }
    if (engine::Time::unscaledTime < nextTalkAt_) return;
    engine::input::inject::keyDown("Space");
    talkHeld_ = 2;
    nextTalkAt_ = engine::Time::unscaledTime + kTalkPause;
}

}  // namespace app
