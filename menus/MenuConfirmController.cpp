/*
 * Runs a dialog that MenuMainController opens by calling setMenuFocus(true) a moment after its row
 * lets go of the input. While isInFocus is set, Update turns input into highlight steps, a return
 * to the row, or confirm, which closes the dialog and then either goes back or loads a scene. The
 * items and the resting height are gathered once by build.
 */
#include "menus/MenuConfirmController.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "input/MenuInput.hpp"
#include "menus/LevelScenes.hpp"
#include "menus/MenuMainController.hpp"
#include "menus/MenuTweens.hpp"

using engine::Object;

namespace {

constexpr float kMarkFade = 0.4f;  // seconds, real time
constexpr float kHighlightMove = 0.2f;
constexpr float kContentsFade = 0.5f;
// "menu/ui_o" rises by 50 of 1080 reference pixels while the dialog is open.
constexpr float kRaisedFraction = 0.046296295f;

}  // namespace

void MenuConfirmController::Awake() { build(); }

// Called from Awake and again from setMenuFocus, which covers a focus that arrives first. Running
// once matters for originY: read again while ui_o is raised, it would make the next opening climb
// higher.
void MenuConfirmController::build() {
    if (built_) return;
    built_ = true;
    nodes = menu_tweens::collectItems(gameObject());
    currentIndex = focusIndex;
    if (!focusBack)
        if (engine::Transform* t = transform().find("FocusBack")) focusBack = &t->gameObject();
    if (Object* fb = focusBack.get(); fb && node(currentIndex))
        fb->transform().setPosition(node(currentIndex)->transform().position());
    if (Object* o = parentChild("menu/ui_o")) originY = o->transform().position().y;
}

void MenuConfirmController::OnEnable() {
    touch_.activate(*this, TouchScheme::Focus, [this] { return menu_tweens::live(nodes); });
}

void MenuConfirmController::OnDisable() { touch_.deactivate(*this); }

Object* MenuConfirmController::node(int i) const {
    return i >= 0 && i < count() ? nodes[static_cast<size_t>(i)].get() : nullptr;
}

// The path starts at the dialog's parent, so it reaches the dialog's siblings. No parent or no
// match gives null, and the callers skip that step.
Object* MenuConfirmController::parentChild(const char* path) const {
    engine::Transform* parent = transform().parent();
    engine::Transform* t = parent ? parent->find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

void MenuConfirmController::Update() {
    // The row and the dialog can both be active, so without this test one press would drive both.
    if (!isInFocus) return;
    switch (MenuInput::inst().GetInput(0)) {
        case InputType::Left:
            step(-1);
            break;
        case InputType::Right:
            step(+1);
            break;
        case InputType::button0Down:
            setMenuFocus(false);
            backToRow();
            break;
        case InputType::button1Down:
            confirm();
            break;
        default:
            break;
    }
}

void MenuConfirmController::step(int delta) {
    if (count() == 0) return;
    if (auto* mark = menu_tweens::markOf(node(currentIndex))) menu_tweens::flash(*mark, 0, kMarkFade);
    // The ends do not wrap: with two answers, Right on index 1 stays on 1.
    currentIndex = std::clamp(currentIndex + delta, 0, count() - 1);
    if (Object* fb = focusBack.get(); fb && node(currentIndex))
        menu_tweens::move(*fb, node(currentIndex)->transform().position(), kHighlightMove);
}

void MenuConfirmController::backToRow() { MenuMainController::focusRow(mainMenu.get()); }

void MenuConfirmController::confirm() {
    menu_tweens::takeTap(nodes, currentIndex, focusBack.get(), MenuInput::inst().touchObjectIndex);
    // The focus goes before the answer is acted on, so further presses during the scene fade are
    // ignored.
    setMenuFocus(false);
    if (currentIndex != 0) {
        backToRow();
        return;
    }

    std::string scene;
    if (type == mtMenuRestart) {
        GameDataManager* manager = GameDataManager::scene();
        scene = manager ? levelSceneName(manager->levelNumber) : std::string();
        if (scene.empty()) {
            // Without a level number the only level we know is the one running.
            engine::Scene* active = engine::SceneManager::GetActiveScene();
            scene = active ? active->name() : std::string();
            engine::log::warning("restart: no level number for the level scene table, reloading '" + scene +
                                 "'");
        }
        // A restart begins with a new temporary record; leaving the level does not replace the old
        // one.
        GameSaveData::current.levelTempData = std::make_shared<LevelSaveData>();
    } else {
        scene = "LevelSelectScene2";
    }
    // A blossom cut short by the pause would otherwise leave flowers locked in the next scene.
    Const::canBlossomFlower = true;
    if (Object* row = mainMenu.get()) row->SetActive(false);
    // Without this the pause would carry over into the next scene.
    Const::setTimeScale(1);
    Const::fadeOutMusic();
    Const::loadNextScene(scene, true);
}

void MenuConfirmController::setMenuFocus(bool isFocus) {
    build();
    isInFocus = isFocus;
    // Both targets are counted from originY, so repeated opening does not drift. On a screen 720
    // high the rise is about 33 pixels.
    if (Object* o = parentChild("menu/ui_o"))
        menu_tweens::moveY(*o, isFocus ? originY + kRaisedFraction * menu_tweens::screenHeight() : originY,
                           kContentsFade);
    menu_tweens::fadeContents(gameObject(), parentChild("menu/ui_x"), isFocus ? 1.0f : 0.0f, kContentsFade);
}
