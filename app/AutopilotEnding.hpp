#pragma once
// The end of the game for the autopilot: it watches the movie scenes to their
// end (no skip), watches the credits for one full pass and then confirms, and
// once the credits that follow the final movie have led back to the title menu
// it ends the run with status 0 and "autoplay: the game is finished".

#include <string>

namespace app::autopilot_ending {

/// A new run: nothing seen yet.
void reset();
/// Every scene that becomes current (the root scene aside).
void sceneLoaded(const std::string& name);
/// Once a frame; true when the current scene is a movie or the credits, which it then plays
/// (the caller leaves the stick at rest and presses nothing else).
bool play();

}  // namespace app::autopilot_ending
