#pragma once
// The autopilot's puzzle hand: finds the puzzle spots still to solve and plays an open panel
// the way a player would, through the input layer only. It watches the tree's melody and
// repeats it, turns gecko cards remembering only the faces it has seen, turns pipe pieces
// until their lines light, and steps through talks with the action button.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

class TreePuzzleController;
class PairPuzzleController;
class WaterPipeController;
class TalkPuzzleController;

namespace app {

class AutopilotPuzzles {
public:
    /// Where the nearest spot still to open lies, or nothing.
    std::optional<engine::Vec2> nextSpot(engine::Vec2 from) const;
    /// Plays the open panel for one frame; false when no panel is open.
    bool playPanel();
    /// A scene change forgets everything seen.
    void reset();

private:
    struct Tap {
        engine::Vec2 at;
        int frame = 0;
    };
    void tapAt(engine::Vec2 screen);
    bool tapping() const { return tap_.has_value(); }
    void stepTap();
    void playTree(TreePuzzleController& tree);
    void playPair(PairPuzzleController& pair);
    void playPipes(WaterPipeController& pipes);
    void playTalk(TalkPuzzleController& talk);
    void solved(const std::string& kind);

    std::optional<Tap> tap_;
    int wait_ = 0;
    // Tree: the melody as it was watched, and how much of it has been played back.
    std::vector<int> heard_;
    std::vector<bool> lit_;
    bool listening_ = true;
    size_t played_ = 0;
    // Pairs: the pattern seen on each card, and the first card of the pair being turned.
    std::map<int, int> seen_;
    int pending_ = -1;
    // Talk: frames until the next press.
    int talkHeld_ = 0;
    float nextTalkAt_ = 0;
    std::vector<std::string> open_;
};

}  // namespace app
