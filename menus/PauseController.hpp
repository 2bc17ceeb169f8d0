#pragma once
// The pause screen on "Canvas/PauseMenu": the on-screen pause button and the
// pause key stop game time, every running tween and an open puzzle, blur the
// picture and show the pause row; resuming gives all of it back. While one of
// the confirm dialogs "Restart" or "Exit" (children of this object) is open the
// toggle is ignored, so the dialog decides how the pause ends. Back (Escape, B)
// resumes from the pause row too.

#include <functional>
#include <string>

#include "core/Const.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Button;
}

class PauseController : public engine::Component {
public:
    /// The pause panel (the pause row).
    engine::Handle<engine::Object> pauseMenu;
    engine::Handle<engine::ui::Button> pauseButton;
    /// The state found when the game was paused, restored on resume.
    GameState currentState = gsGame;
    /// The puzzle object hidden while paused.
    engine::Handle<engine::Object> currentPuzzle;

    /// Where the open puzzle panels sit: "Canvas/" followed by the puzzle frame's wrapper and "/"
    /// when the frame scales its panels, else "Canvas/". The puzzle frame installs it; without it
    /// the panels are looked for right under the canvas.
    static inline std::function<std::string()> puzzleBasePath;

    /// Pauses (true) or resumes (false). Called by the pause row's resume item by name.
    void setPause(bool isPause);
    /// The pause button's click and the pause key: pause or resume as the game state allows.
    void togglePause();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool dialogOpen() const;
    /// The pause row itself has the focus (no page of it is open).
    bool rowHasFocus() const;
    void findOpenPuzzle();
    void showButton(bool show);

    int clickListener_ = -1;
    bool dialogSeen_ = false;  ///< a dialog was open last frame
};
