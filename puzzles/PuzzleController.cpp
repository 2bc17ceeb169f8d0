/*
 * Ties a puzzle spot in the level to its panel, from the prompt to the reward. Awake finds the
 * fish and joystick and creates the prompt, which Update shows by the fish's distance. openPuzzle
 * starts the panel according to puzzleType; the solved panel calls winPuzzle, which restores the
 * game state, sets isWin and runs giveReward. A new kind therefore needs a case in both openPuzzle
 * and giveReward. The static scalePuzzle and puzzleBasePath share wrapperName, so the path follows
 * the wrapper's name.
 */
#include "puzzles/PuzzleController.hpp"

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/input/OnScreenJoystick.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "fish/FishController.hpp"
#include "world/BrokenFlowerController.hpp"
#include "world/OpenTouchController.hpp"

using engine::Handle;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kObstacleFadeSeconds = 1;

engine::Animator* letterbox() {
    Object* strips = Object::Find("Canvas/blackstrips");
    return strips ? strips->GetComponent<engine::Animator>() : nullptr;
}

// The "state" integer records that the strips are in; enableControl reads it to decide whether
// they need closing.
void showLetterbox() {
    if (engine::Animator* bars = letterbox()) {
        bars->SetTrigger("show");
        bars->SetInteger("state", 1);
    }
}

// Gates answer "DirectOpen" (the dissolving gate and the gecko gate alike). An obstacle without
// a gate behaviour simply gives way: its colliders stop blocking and its pictures fade.
void openObstacle(Object& obstacle) {
    // The first component that answers ends the search, and the colliders and sprites are then
    // left to it.
    for (const auto& c : obstacle.components())
        if (c && engine::types().invoke(*c, "DirectOpen")) return;
    for (auto* collider : obstacle.GetComponentsInChildren<engine::Collider2D>()) collider->setEnabled(false);
    for (auto* sprite : obstacle.GetComponentsInChildren<engine::SpriteRenderer>())
        engine::tween::fade(*sprite, 0, kObstacleFadeSeconds);
}

}  // namespace

// Fish and joystick are looked up before the prefab test, so a spot without a prompt can still
// open its panel and give control back.
void PuzzleController::Awake() {
    if (Object* j = Object::Find("MainJoystick")) joystick = j->GetComponent<engine::OnScreenJoystick>();
    mainFish = Object::Find("#fish_zhuyu/#fish_zhuyu");
    if (Object* fish = mainFish.get()) mainFishController = fish->GetComponent<FishController>();
    if (!openTouchButton) return;
    if (Object* prompt = engine::instantiate(*openTouchButton, &transform(), transform().position(), 0.0f)) {
        openButton = prompt;
        if (auto* touch = prompt->GetComponent<OpenTouchController>()) {
            touch->type = ::treePuzzle;
            touch->puzzleController = Handle<engine::Component>(this);
        }
        openTouchAnim = prompt->GetComponent<engine::Animator>();
    }
}

// The distance ignores z. Without a fish or a prompt animator nothing is updated.
void PuzzleController::Update() {
    Object* fish = mainFish.get();
    engine::Animator* prompt = openButton ? openTouchAnim.get() : nullptr;
    if (!fish || !prompt) return;
    OpenTouchController::showByDistance(
        *prompt, Vec2::distance(fish->transform().position().xy(), transform().position().xy()));
}

// Sets gsPuzzle, which winPuzzle later turns back into gsGame. The result is true for each kind,
// even when no panel is set.
bool PuzzleController::openPuzzle() {
    Const::gameState = gsPuzzle;
    Object* panel = puzzleObject.get();
    Handle<Object> panelHandle(panel);
    switch (puzzleType) {
        case PuzzleControllerType::lightPuzzle:
            if (panel) panel->SetActive(true);
            // This kind has no solving step: the spot is won in the same call that shows its
            // panel.
            winPuzzle();
            break;
        case PuzzleControllerType::talkPuzzle:
            engine::tween::sequence().appendCallback([] { showLetterbox(); });
            if (panel) panel->SetActive(true);
            break;
        case PuzzleControllerType::toadPuzzle:
            // Appending to the returned sequence makes the panel appear after the joystick is off
            // and the strips are called in. The handle is tested again because the panel may be
            // gone by then.
            disableControl().appendCallback([panelHandle] {
                if (Object* p = panelHandle.get()) p->SetActive(true);
            });
            if (GameSaveData::current.levelTempPartData)
                GameSaveData::current.levelTempPartData->talkWithToad = 1;
            break;
        case PuzzleControllerType::treePuzzle:
        case PuzzleControllerType::waterPipe:
        case PuzzleControllerType::pairTheCard:
            engine::tween::sequence().setUpdate(true).appendCallback([] { Const::GoBlur(1); });
            if (FishController* f = mainFishController.get()) f->showCircle(false);
            if (panel) panel->SetActive(true);
            break;
    }
    return true;
}

// Returns the sequence so that the caller can add its own steps behind these. enableControl is the
// reverse.
engine::Sequence PuzzleController::disableControl() {
    Handle<engine::OnScreenJoystick> stick = joystick;
    Handle<FishController> fish = mainFishController;
    return engine::tween::sequence()
        .appendCallback([stick, fish] {
            if (auto* j = stick.get()) j->enable = false;
            if (auto* f = fish.get()) f->showCircle(false);
        })
        .appendCallback([] { showLetterbox(); });
}

// The state test keeps "close" from being triggered while the strips are not in.
void PuzzleController::enableControl() {
    if (auto* j = joystick.get()) j->enable = true;
    if (engine::Animator* bars = letterbox(); bars && bars->GetInteger("state") != 0) {
        bars->SetTrigger("close");
        bars->SetInteger("state", 0);
    }
    if (auto* f = mainFishController.get()) f->showCircle(true);
}

// Runs on real time, so it still reaches giveReward, where some kinds set the time scale back to
// 1, if game time stands still. The sequence has no link to this object, so its callbacks test the
// handle themselves. The blur is ended for each kind, also for those that did not ask for it on
// opening.
void PuzzleController::winPuzzle() {
    Handle<PuzzleController> self(this);
    engine::tween::sequence()
        .setUpdate(true)
        .appendCallback([self] {
            Const::ExitBlur(1);
            if (PuzzleController* p = self.get())
                if (auto* f = p->mainFishController.get()) f->showCircle(true);
        })
        .appendCallback([self] {
            PuzzleController* p = self.get();
            if (!p) return;
            p->isWin = true;
            Const::gameState = gsGame;
            p->giveReward();
        });
}

void PuzzleController::giveReward() {
    Object* target = zhangai_shuzhi.get();
    switch (puzzleType) {
        case PuzzleControllerType::treePuzzle:
        case PuzzleControllerType::pairTheCard:
            // Comes before openObstacle because the sprite fade there is not set to real time.
            engine::Time::timeScale = 1;
            if (target) openObstacle(*target);
            break;
        case PuzzleControllerType::waterPipe:
            engine::Time::timeScale = 1;
            if (target)
                if (auto* broken = target->GetComponent<BrokenFlowerController>()) broken->openPuzzle();
            if (Object* bud = Object::Find("Part4/WhiteFlower/花苞"))
                if (auto* anim = bud->GetComponent<engine::Animator>()) anim->SetInteger("phase", 4);
            break;
        case PuzzleControllerType::toadPuzzle:
            enableControl();
            break;
        case PuzzleControllerType::talkPuzzle:
        case PuzzleControllerType::lightPuzzle:
            break;
    }
    engine::log::info("puzzle: " + gameObject().name() + " won");
}

// Sets the wrapper's scale instead of multiplying it: a second call with 1.5 finds the wrapper
// already there and leaves it at 1.5, not 2.25. Scaling the wrapper leaves the panel's own local
// scale untouched.
void PuzzleController::scalePuzzle(Object& content, float scale) {
    engine::Transform* parent = content.transform().parent();
    Object* wrapper = nullptr;
    if (parent && parent->gameObject().name() == wrapperName) {
        wrapper = &parent->gameObject();
    } else {
        // Read before the panel moves, so that the wrapper can take the panel's place among its
        // siblings and the order under the old parent is kept.
        int index = content.transform().siblingIndex();
        wrapper = Object::create(wrapperName, content.scene(), parent);
        wrapper->transform().setLocalScale({1, 1, 1});
        wrapper->transform().setLocalPosition({0, 0, 0});
        wrapper->transform().setSiblingIndex(index);
        content.transform().setParent(&wrapper->transform(), false);
    }
    Vec3 s = wrapper->transform().localScale();
    wrapper->transform().setLocalScale({scale, scale, s.z});
}

// With needScale set this gives "Canvas/PuzzleWrapper/", which fits a panel that sat directly
// under the canvas and went through scalePuzzle. Panels must test the same flag before scaling, or
// the path misses them.
std::string PuzzleController::puzzleBasePath() {
    return needScale ? "Canvas/" + wrapperName + "/" : std::string("Canvas/");
}
