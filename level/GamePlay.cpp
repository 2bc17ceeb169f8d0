/*
 * Plays a level as a chain of parts, where currentPart is a 1-based index into levelParts. Start
 * wakes the first part and either opens it at once or, when a title card is up, flags it so that
 * LevelPart opens it after the card has gone. LateUpdate then tests the running part and calls
 * gotoNextPart, which hides it, advances the index and opens the next. A part without flowers,
 * puzzles and triggers is left alone here and waits for another caller, such as LevelPart's
 * charge.
 */
#include "level/GamePlay.hpp"

#include <stdexcept>
#include <string>

#include "core/Const.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"
#include "fish/FishController.hpp"
#include "level/CameraController.hpp"
#include "level/LevelPart.hpp"
#include "world/LevelTriggerController.hpp"

namespace {

// The level title card waits for the player; this line says how to go on.
constexpr const char* kTitlePrompt = "按任意键继续";

// Level 1 and the two tutorial scenes share the first level's colour.
int levelColorIndex(int32_t levelNum) {
    // Level numbers count from 1 and the colours from 0, so level 3 takes entry 2. Level 0 gives
    // -1, which the range check in Start turns into no colour change.
    return levelNum == 1 || levelNum == 100 || levelNum == 101 ? 0 : levelNum - 1;
}

void activate(const engine::Handle<engine::Object>& h, bool active) {
    if (engine::Object* o = h.get()) o->SetActive(active);
}

}  // namespace

GamePlay* GamePlay::find() {
    engine::Object* o = engine::Object::Find("GamePlay");
    return o ? o->GetComponent<GamePlay>() : nullptr;
}

// With three parts, currentPart 4 gives null. That is how LateUpdate goes quiet after the last
// part.
LevelPart* GamePlay::currentLevelPart() const {
    if (currentPart < 1 || currentPart > static_cast<int32_t>(levelParts.size())) return nullptr;
    return levelParts[currentPart - 1].get();
}

void GamePlay::Start() {
    mainCamera = engine::Object::Find("Main Camera");
    if (engine::Object* cam = mainCamera.get())
        if (auto* c = cam->GetComponent<engine::Camera>()) {
            int index = levelColorIndex(levelNum);
            if (index >= 0 && index < static_cast<int>(Const::LevelColor.size()))
                c->backgroundColor = Const::LevelColor[index];
        }
    mainFish = engine::Object::Find("#fish_zhuyu/#fish_zhuyu");

    currentPart = 1;
    if (!levelPartObject.empty()) activate(levelPartObject[0], true);
    engine::Object* story = engine::Object::Find("Canvas/Story");
    auto title = Const::GameStoryText.find(levelNum);
    const bool titled = story && title != Const::GameStoryText.end() && showStory;
    if (LevelPart* first = currentLevelPart()) {
        first->gameObject().SetActive(true);
        // Under a title card the opening is only flagged; LevelPart::closeTitle runs it later, so
        // a tour does not play behind the card.
        if (titled)
            first->openingAfterTitle = true;
        else
            first->LevelPartStart();
    }
    isStart = false;

    if (!story) return;
    if (!titled) {
        story->SetActive(false);
        return;
    }
    if (engine::Object* textObject = engine::Object::Find("Canvas/Story/Text"))
        if (auto* text = textObject->GetComponent<engine::ui::Text>())
            text->text = Const::textLookup ? Const::textLookup(title->second) : title->second;
    // The card waits for the player: say how to go on.
    if (engine::Object* promptObject = engine::Object::Find("Canvas/Story/Prompt"))
        if (auto* prompt = promptObject->GetComponent<engine::ui::Text>())
            prompt->text = Const::textLookup ? Const::textLookup(kTitlePrompt) : kTitlePrompt;
    Const::GoBlur(0);
}

// An empty list counts as done, so a part with flowers alone needs just its flowers. A flower that
// is gone, or a trigger object without its controller, counts as not done and holds the part open.
bool GamePlay::isPartComplete(const LevelPart& part) const {
    bool flowersDone = true;
    for (const auto& flower : part.flowers)
        if (!LevelPart::flowerBlossomed(flower.get())) flowersDone = false;
    bool puzzlesDone = true;
    for (const auto& puzzle : part.puzzles)
        if (!puzzle || !puzzleIsWin || !puzzleIsWin(*puzzle.get())) puzzlesDone = false;
    for (const auto& trigger : part.triggers) {
        auto* t = trigger ? trigger->GetComponent<LevelTriggerController>() : nullptr;
        if (!t || !t->hasTriggered) return false;
    }
    return flowersDone && puzzlesDone;
}

// Runs after all other per-frame work, so a flower that blossomed this frame, or a trigger
// entered in this frame's physics step, is seen in the same frame.
void GamePlay::LateUpdate() {
    LevelPart* part = currentLevelPart();
    if (!part) return;
    // A part with nothing to wait on ends through its own scripts or the level exit.
    if (part->flowers.empty() && part->puzzles.empty() && part->triggers.empty()) return;
    if (!isPartComplete(*part) || isStart) return;
    isStart = true;
    gotoNextPart();
}

void GamePlay::gotoNextPart() {
    isStart = false;
    int32_t count = static_cast<int32_t>(levelParts.size());
    if (currentPart > count) return;
    try {
        LevelPart* part = levelParts[currentPart - 1].get();
        if (!part) throw std::runtime_error("level part " + std::to_string(currentPart) + " is gone");
        // Must come before the part is hidden: flowerBlossomed wants an active animator, so
        // flowers sitting under the part would read as closed afterwards.
        part->checkFlowerGroup();
        part->gameObject().SetActive(false);
        // Advanced before the next part is looked up. Finishing part 3 of 3 leaves 4, and later
        // calls stop at the check at the top. If the next part turns out to be gone, the error is
        // logged and the runner idles on that index.
        ++currentPart;
        if (currentPart > count) return;

        if (engine::Object* fish = mainFish.get())
            if (auto* fc = fish->GetComponent<FishController>()) fc->smallFishArray.clear();
        if (currentPart - 1 < static_cast<int32_t>(levelPartObject.size()))
            activate(levelPartObject[currentPart - 1], true);
        LevelPart* next = levelParts[currentPart - 1].get();
        if (!next) throw std::runtime_error("level part " + std::to_string(currentPart) + " is gone");
        next->gameObject().SetActive(true);
        next->LevelPartStart();
    } catch (const std::exception& e) {
        engine::log::error(e.what());
    }
}

// The camera stays with the dragger until something sets Player again, as LevelPart::LookMainFish
// does.
void GamePlay::moveCamera() {
    engine::Object* cam = mainCamera.get();
    auto* controller = cam ? cam->GetComponent<CameraController>() : nullptr;
    if (controller) controller->Player = cameraDrager;
    if (engine::Object* dragger = cameraDrager.get())
        if (auto* anim = dragger->GetComponent<engine::Animator>()) anim->SetTrigger("Play");
}
