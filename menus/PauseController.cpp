#include "menus/PauseController.hpp"

#include <array>

#include "engine/core/Time.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "input/MenuInput.hpp"
#include "input/PadloomTest.hpp"
#include "menus/LanguageManager.hpp"
#include "menus/MenuMainController.hpp"

using engine::Object;

namespace {

// The open puzzle panel is whichever of these is active; the order decides when several are.
constexpr std::array<const char*, 3> kPuzzleNames = {"TreePuzzle", "WaterPipePuzzle", "PairPuzzle"};

Object* canvasChild(const Object& self, const char* name) {
    engine::Transform* parent = self.transform().parent();
    engine::Transform* t = parent ? parent->find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void PauseController::Awake() {
    // Level scenes carry no language pass of their own; the panels' texts are source keys.
    LanguageManager& lang = LanguageManager::inst();
    for (engine::ui::Text* text : gameObject().GetComponentsInChildren<engine::ui::Text>(true)) {
        text->text = lang.GetValue(text->text);
        if (lang.currentFont) text->font = lang.currentFont;
    }
    if (engine::ui::Button* button = pauseButton.get())
        clickListener_ = button->addListener([this] { togglePause(); });
}

void PauseController::OnDestroy() {
    if (engine::ui::Button* button = pauseButton.get(); button && clickListener_ >= 0)
        button->removeListener(clickListener_);
}

bool PauseController::dialogOpen() const {
    for (const char* name : {"Exit", "Restart"}) {
        engine::Transform* t = transform().find(name);
        if (t && t->gameObject().activeSelf()) return true;
    }
    return false;
}

bool PauseController::rowHasFocus() const {
    engine::Transform* menu = transform().find("menu");
    auto* row = menu ? menu->gameObject().GetComponent<MenuMainController>() : nullptr;
    return !row || row->isMainMenu;
}

void PauseController::findOpenPuzzle() {
    // A puzzle hidden by an earlier pause has been closed since; never bring it back.
    currentPuzzle.reset();
    const std::string base = puzzleBasePath ? puzzleBasePath() : std::string("Canvas/");
    for (const char* name : kPuzzleNames)
        if (Object* o = Object::Find(base + name)) currentPuzzle = o;
}

void PauseController::togglePause() {
    if (dialogOpen()) return;
    switch (Const::gameState) {
        case gsGame:
        case gsPuzzle:
            if (Const::gameState == gsPuzzle) {
                findOpenPuzzle();
                if (Object* puzzle = currentPuzzle.get()) puzzle->SetActive(false);
            }
            currentState = Const::gameState;
            setPause(true);
            break;
        case gsPause:
            setPause(false);
            break;
        case gsTransition:
            break;
    }
}

void PauseController::setPause(bool isPause) {
    Object* subtitle = canvasChild(gameObject(), "Subtitle");
    if (isPause) {
        Const::gameState = gsPause;
        Const::pauseSlow(true);
        // Started after the pause, so this sequence is the one tween left running.
        engine::tween::sequence().setUpdate(true).appendCallback([] { Const::GoBlur(1); });
        if (subtitle) subtitle->SetActive(false);
        if (Object* panel = pauseMenu.get()) panel->SetActive(true);
        showButton(false);
        Const::setTimeScale(0);
        return;
    }
    Const::gameState = currentState;
    Const::pauseSlow(false);
    if (currentState != gsPuzzle) {
        engine::tween::sequence().setUpdate(true).appendCallback([] { Const::ExitBlur(1); });
    } else if (Object* puzzle = currentPuzzle.get()) {
        // The puzzle keeps the picture behind it blurred.
        puzzle->SetActive(true);
    }
    if (subtitle) subtitle->SetActive(true);
    if (Object* panel = pauseMenu.get()) panel->SetActive(false);
    showButton(true);
    Const::setTimeScale(1);
}

void PauseController::showButton(bool show) {
    engine::ui::Button* button = pauseButton.get();
    if (button && button->gameObject().activeSelf() != show) button->gameObject().SetActive(show);
}

void PauseController::Update() {
    showButton(Const::gameState != gsPause && Const::gameState != gsTransition);
    if (PadloomTest* pad = PadloomTest::instance.get())
        if (pad->TransformToMenuInputInputType() == InputType::Pause) {
            togglePause();
            dialogSeen_ = dialogOpen();
            return;
        }
    // Back leaves the pause row as players expect. The press that closes a dialog or a page must not also
    // resume, whichever of the two reads it first this frame.
    // A page of the row (the options) holds the focus the same way a dialog does.
    const bool dialog = dialogOpen() || (Const::gameState == gsPause && !rowHasFocus());
    if (Const::gameState == gsPause && !dialog && !dialogSeen_ &&
        MenuInput::inst().GetInput(0) == InputType::button0Down)
        setPause(false);
    dialogSeen_ = dialog;
}
