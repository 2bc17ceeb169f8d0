#pragma once
// A talk: the toad (or, at level index 4, the white fish) speaks its lines as subtitles; the
// player steps through them by releasing the action button. Each line is held for a second of
// game time before a release counts. When the talk is over a gift may appear and fly to the
// main fish, and the spot is told of the win. The panel's AudioSource, when it has one, is the
// speaker's voice, heard with every line.

#include <string>
#include <vector>

#include "engine/core/Component.hpp"

class TalkPuzzleController : public engine::Component {
public:
    engine::Handle<engine::Object> puzzleController;
    /// Replaced at start by the save manager's zero-based level index.
    int32_t levelNumber = 0;
    engine::Handle<engine::Object> giveSomething;
    bool isToad = true;

    void Start() override;
    void Update() override;

    /// The lines (keys of the language table) a speaker says in a level.
    static std::vector<std::string> linesFor(int32_t levelNumber, bool isToad);

    int32_t nextLine() const { return nextTalk; }
    bool locked() const { return displaying; }

    static constexpr float kLineLockSeconds = 1;

private:
    bool playTalk();
    void buttonUp();

    int32_t nextTalk = 0;
    bool displaying = false;
};
