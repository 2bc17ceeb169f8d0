/*
 * Describes the puzzle spot and four panel controllers to the engine's type table, so that their
 * public members can be reached by string name. Each helper in the anonymous namespace fills the
 * builder for one class, and registerPuzzleTypes passes those helpers to the table together with
 * the enum names. The same call sets GamePlay::puzzleIsWin, a static hook that lets level code ask
 * about a win without knowing PuzzleController.
 */
#include "puzzles/Register.hpp"

#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Text.hpp"
#include "level/GamePlay.hpp"
#include "puzzles/PairPuzzleController.hpp"
#include "puzzles/PuzzleController.hpp"
#include "puzzles/TalkPuzzleController.hpp"
#include "puzzles/TreePuzzleController.hpp"
#include "puzzles/WaterPipeController.hpp"

using engine::TypeBuilder;

namespace {

// The string and the member pointer are independent. Renaming a member breaks the pointer at
// compile time, while a changed string only shows when something looks the name up.
void reflectPuzzle(TypeBuilder<PuzzleController>& t) {
    t.field("puzzleObject", &PuzzleController::puzzleObject)
        .field("openTouchButton", &PuzzleController::openTouchButton)
        .field("zhangai_shuzhi", &PuzzleController::zhangai_shuzhi)
        .field("gate", &PuzzleController::gate)
        .field("isWin", &PuzzleController::isWin)
        .field("puzzleType", &PuzzleController::puzzleType)
        .method("winPuzzle", &PuzzleController::winPuzzle);
}

// Only the set-up is bound. Stage, melody and error count are private to the controller and start
// from their in-class defaults.
void reflectTree(TypeBuilder<TreePuzzleController>& t) {
    t.field("puzzleController", &TreePuzzleController::puzzleController)
        .field("puzzleCount", &TreePuzzleController::puzzleCount)
        .field("leaves", &TreePuzzleController::leaves)
        .field("highlightSprite", &TreePuzzleController::highlightSprite)
        .field("blackSprite", &TreePuzzleController::blackSprite)
        .field("normalSprite", &TreePuzzleController::normalSprite)
        .field("arrow", &TreePuzzleController::arrow)
        .field("shuzhi", &TreePuzzleController::shuzhi)
        .field("shuzhi_light", &TreePuzzleController::shuzhi_light)
        .field("shuzhi_black", &TreePuzzleController::shuzhi_black);
}

void reflectPair(TypeBuilder<PairPuzzleController>& t) {
    t.field("puzzleController", &PairPuzzleController::puzzleController)
        .field("nodes", &PairPuzzleController::nodes)
        .field("cardBack", &PairPuzzleController::cardBack)
        .field("arrow", &PairPuzzleController::arrow)
        .field("cards", &PairPuzzleController::cards)
        .field("TimerLabel", &PairPuzzleController::TimerLabel);
}

// Whatever active state the four pipe overlays and allFinish are set up with,
// WaterPipeController::Start hides them.
void reflectPipes(TypeBuilder<WaterPipeController>& t) {
    t.field("puzzleController", &WaterPipeController::puzzleController)
        .field("nodes", &WaterPipeController::nodes)
        .field("arrow", &WaterPipeController::arrow)
        .field("bluePipe", &WaterPipeController::bluePipe)
        .field("redPipe", &WaterPipeController::redPipe)
        .field("greenPipe", &WaterPipeController::greenPipe)
        .field("yellowPipe", &WaterPipeController::yellowPipe)
        .field("allFinish", &WaterPipeController::allFinish);
}

// The bound levelNumber counts only when Start finds no GameDataManager; otherwise the saved level
// replaces it.
void reflectTalk(TypeBuilder<TalkPuzzleController>& t) {
    t.field("puzzleController", &TalkPuzzleController::puzzleController)
        .field("levelNumber", &TalkPuzzleController::levelNumber)
        .field("giveSomething", &TalkPuzzleController::giveSomething)
        .field("isToad", &TalkPuzzleController::isToad);
}

}  // namespace

void registerPuzzleTypes() {
    auto& types = engine::types();
    using K = PuzzleControllerType;
    // C++ has no enumerator names at run time, so a new PuzzleControllerType value needs its own
    // pair here to be known by name.
    types.addEnum<PuzzleControllerType>("PuzzleControllerType", {{"treePuzzle", K::treePuzzle},
                                                                 {"waterPipe", K::waterPipe},
                                                                 {"pairTheCard", K::pairTheCard},
                                                                 {"talkPuzzle", K::talkPuzzle},
                                                                 {"lightPuzzle", K::lightPuzzle},
                                                                 {"toadPuzzle", K::toadPuzzle}});
    types.add<PuzzleController>("PuzzleController", reflectPuzzle);
    types.add<TreePuzzleController>("TreePuzzleController", reflectTree);
    types.add<PairPuzzleController>("PairPuzzleController", reflectPair);
    types.add<WaterPipeController>("WaterPipeController", reflectPipes);
    types.add<TalkPuzzleController>("TalkPuzzleController", reflectTalk);
    // An object without a PuzzleController counts as not won, because && stops before isWin is
    // read. The lambda captures nothing, so it depends on no object's lifetime.
    GamePlay::puzzleIsWin = [](const engine::Object& o) {
        const auto* spot = o.GetComponent<PuzzleController>();
        return spot && spot->isWin;
    };
}
