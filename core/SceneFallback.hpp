#pragma once
// Where the game goes when a scene cannot be shown: a scene missing from this build or
// refused because its data is broken must not leave the player on a black screen. The
// player is taken back to the title with the reason in the log; when the title itself (or
// a scene on the way to it) cannot be shown there is nothing to play, so the game ends
// with a clear message and exit status 2.

#include <string>
#include <vector>

class SceneFallback {
public:
    /// Answers the scene manager's missing and refused scenes from now on.
    /// `bootChain` are the scenes before and including the title (boot, logo, title screens).
    static void install(const std::string& titleScene, std::vector<std::string> bootChain);
    static void uninstall();
    /// What install() answers with; `reason` is the loader's message.
    static void sceneFailed(const std::string& name, const std::string& reason);
    /// Exit status when there is nothing left to show.
    static constexpr int kNothingToShow = 2;
};
